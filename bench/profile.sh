#!/usr/bin/env bash
# Profile vek on a generated benchmark source and print where its instructions go.
#
#   bench/profile.sh [LINES]        default 100000
#
# Uses perf when the host has hardware counters (perf stat -e instructions works), else
# valgrind's callgrind. Builds an optimised vek with debug information in build-profile/,
# and reuses the sources cached by run.sh in build-release/bench-data/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-profile
data=$root/build-release/bench-data
lines=${1:-100000}
src=$data/prog$lines.c
mkdir -p "$data" "$build"

if [ ! -s "$src" ] || [ "$root/bench/gen_program.py" -nt "$src" ]; then
  python3 "$root/bench/gen_program.py" "$lines" -o "$src"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
vek=$(find "$build" -type f -name vek -perm -u+x | head -n 1)
[ -n "$vek" ] || { echo "profile: no vek built in $build" >&2; exit 1; }

if perf stat -e instructions true 2>&1 | grep -q '[0-9] *instructions'; then
  perf record -q -g -o "$build/perf.data" -- sh -c 'exec "$0" <"$1" >/dev/null' "$vek" "$src"
  perf report -i "$build/perf.data" --no-children --stdio 2>/dev/null | head -n 60
  exit 0
fi

out=$build/callgrind.out
valgrind --tool=callgrind --callgrind-out-file="$out" --log-file="$build/callgrind.log" \
  "$vek" <"$src" >/dev/null 2>&1 || true
grep -E '^==[0-9]+== (Collected|I   refs)' "$build/callgrind.log" || tail -n 3 "$build/callgrind.log"
callgrind_annotate "$out" >"$build/by_function.txt" 2>/dev/null || true
callgrind_annotate --inclusive=yes "$out" >"$build/inclusive.txt" 2>/dev/null || true
echo "--- exclusive cost by function"
grep -E '^ *[0-9,]+ \(' "$build/by_function.txt" | sed -n '2,31p' || true
echo "--- inclusive cost by function"
grep -E '^ *[0-9,]+ \(' "$build/inclusive.txt" | grep -v ' /' | sed -n '2,41p' || true
echo "--- hottest source lines (own cost)"
python3 "$root/bench/callgrind_lines.py" "$out" 30 "$root/"
echo "(callgrind data: $out; line by line: callgrind_annotate --auto=yes $out)"
