#!/usr/bin/env bash
# Figures for the host layer and COMPARO: poll, write and read costs, and
# COMPARO's speed on a large generated pair of files.
# Usage: bench/platform.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target dosplat_bench COMPARO >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The poll only watches a terminal when there is one; `script` gives it one.
if command -v script >/dev/null; then
  script -qc "$build/platform/dosplat_bench $work/scratch" /dev/null </dev/null | tr -d '\r'
else
  "$build/platform/dosplat_bench" "$work/scratch"
fi

# 2,000,000 lines each, one in every thousand differs.
awk 'BEGIN { for (i = 1; i <= 2000000; i++) print "line number " i " of the first file" }' \
  >"$work/a.txt"
awk 'BEGIN { for (i = 1; i <= 2000000; i++)
  if (i % 1000 == 0) print "changed " i; else print "line number " i " of the first file" }' \
  >"$work/b.txt"
bytes=$(($(stat -c %s "$work/a.txt") + $(stat -c %s "$work/b.txt")))
start=$(date +%s.%N)
"$build/comparo/COMPARO" "$work/a.txt" "$work/b.txt" >"$work/report"
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v b="$bytes" -v r="$(wc -l <"$work/report")" \
  'BEGIN { printf "COMPARO: 2 x 2,000,000 lines in %.3f s, %.0f MB/s, %d report lines\n", e - s, b / (e - s) / 1e6, r }'
