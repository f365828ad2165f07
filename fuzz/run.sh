#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a given time.
#   fuzz/run.sh [SECONDS_PER_TARGET] [WORKERS_PER_TARGET] [TARGET...]
# FUZZ_WORKERS_<target> overrides the workers of one target, and
# FUZZ_MAX_LEN (default 1024) bounds the length of generated inputs (longer
# seeds are cut to it).
# All targets run at the same time, each with its own workers (libFuzzer's
# fork mode when WORKERS > 1, which keeps going after a finding and collects
# every one). Seeds come from fuzz/corpus/<target>/ (committed); new inputs go
# to a scratch corpus under build-fuzz/. Prints executions, coverage and
# findings per target and exits nonzero when any target found a crash, leak,
# hang (an input running longer than 10 s) or sanitizer report.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
shift $(($# < 2 ? $# : 2))
build=build-fuzz

CXX=clang++ cmake -S . -B "$build" -DVEK_FUZZ=ON -DVEK_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" >/dev/null || { cmake --build "$build" 2>&1 | tail -30; exit 1; }

# A report of undefined behaviour stops the input like a crash, so it is kept
# as an artifact instead of scrolling past in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("${exe##*/fuzz_}")
  done
fi

run_target() {
  local target=$1 exe=$build/fuzz/fuzz_$1
  local override=FUZZ_WORKERS_$1
  local workers=${!override:-$workers}
  local seeds=fuzz/corpus/$target work=$build/corpus/$target
  local artifacts=$build/artifacts/$target/ log=$build/$target.log
  mkdir -p "$work" "$artifacts" "$seeds"
  # The compiler's seeds also include every test program and example, read
  # where they stand rather than copied into the corpus.
  local more=()
  [ "$target" = compile ] && more=(tests/programs examples)
  # The CPU emulator library leaks a block whenever a program writes over
  # translated code; its suppression keeps that out of the reports, but
  # libFuzzer would still scan the whole heap after every such input, at a
  # quarter of the speed. Leaks of the runner are caught by the sanitizer
  # build's tests.
  local extra=()
  [ "$target" = vek86 ] && extra=(-detect_leaks=0)
  local common=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                -max_len="${FUZZ_MAX_LEN:-1024}"
                -artifact_prefix="$artifacts" "${extra[@]}")
  if [ "$workers" -gt 1 ]; then
    "$exe" "${common[@]}" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        "$work" "$seeds" "${more[@]}" >"$log" 2>&1
  else
    "$exe" "${common[@]}" "$work" "$seeds" "${more[@]}" >"$log" 2>&1
  fi
}

for target in "${targets[@]}"; do
  run_target "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  log=$build/$target.log
  artifacts=$build/artifacts/$target/
  # Fork mode prints "#<executions>: cov: ..." lines; a single process ends
  # with its final statistics.
  execs=$(grep -ohE '^#[0-9]+' "$log" | tr -d '#' | sort -n | tail -1)
  single=$(grep -h 'stat::number_of_executed_units' "$log" | awk '{s+=$2} END {print s+0}')
  [ "${single:-0}" -gt "${execs:-0}" ] && execs=$single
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
