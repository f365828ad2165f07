#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a given time.
#   fuzz/run.sh [SECONDS_PER_TARGET] [WORKERS]
# Seeds come from fuzz/corpus/<target>/ (committed); new inputs go to a
# scratch corpus under build-fuzz/. Prints executions, coverage and findings
# per target and exits nonzero when any target found a crash, leak or hang.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
build=build-fuzz

CXX=clang++ cmake -S . -B "$build" -DVEK_FUZZ=ON -DVEK_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" >/dev/null || { cmake --build "$build" 2>&1 | tail -30; exit 1; }

status=0
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  target=${exe##*/fuzz_}
  seeds=fuzz/corpus/$target
  work=$build/corpus/$target
  artifacts=$build/artifacts/$target/
  mkdir -p "$work" "$artifacts" "$seeds"
  log=$build/$target.log
  rm -f "$build"/fuzz-*.log
  if [ "$workers" -gt 1 ]; then
    (cd "$build" && "../$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="../$artifacts" -jobs="$workers" -workers="$workers" \
        "../$work" "../$seeds" >/dev/null 2>&1)
    cat "$build"/fuzz-*.log > "$log" 2>/dev/null
  else
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$work" "$seeds" >"$log" 2>&1
  fi
  execs=$(grep -h 'stat::number_of_executed_units' "$log" | awk '{s+=$2} END {print s+0}')
  if [ "$execs" = 0 ]; then
    execs=$(grep -ohE '^#[0-9]+' "$log" | tr -d '#' | sort -n | tail -1)
  fi
  cov=$(grep -ohE 'cov: [0-9]+' "$log" | awk '{print $2}' | sort -n | tail -1)
  found=$(ls "$artifacts" 2>/dev/null | wc -l)
  printf '%-12s executions %-10s coverage %-6s findings %s\n' "$target" "${execs:-0}" "${cov:-?}" "$found"
  if [ "$found" != 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    status=1
    ls "$artifacts"
    grep -m5 -E 'ERROR|runtime error' "$log"
  fi
done
exit $status
