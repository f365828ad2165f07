#!/usr/bin/env bash
# The threaded output path under ThreadSanitizer: the platform tests, then
# every end-to-end program compiled by a ThreadSanitizer vek into a file and
# into a pipe, each compared with what the plain build writes.
# Usage: tests/tsan_check.sh TSAN_BUILD_DIR PLAIN_BUILD_DIR
set -euo pipefail
tsan=$1 plain=$2
here=$(cd "$(dirname "$0")" && pwd)
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
"$tsan/tests/platform/platform_tests" --gtest_brief=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0
# A large source too: past its first 2 MiB, its output goes through the writer.
python3 "$here/../bench/gen_program.py" 40000 -o "$work/big.c"
for src in "$here"/programs/*.c "$work/big.c"; do
  set +e
  "$plain/compiler/vek" <"$src" >"$work/want" 2>"$work/want.err"; want=$?
  "$tsan/compiler/vek" <"$src" >"$work/got" 2>"$work/got.err"; got=$?
  "$tsan/compiler/vek" <"$src" 2>/dev/null | cat >"$work/piped"
  set -e
  if [ "$got" = 66 ] || grep -q ThreadSanitizer "$work/got.err"; then
    echo "ThreadSanitizer report for $src:"; cat "$work/got.err"; exit 1
  fi
  if [ "$got" != "$want" ] || ! cmp -s "$work/got" "$work/want" || ! cmp -s "$work/piped" "$work/want"; then
    echo "output differs for $src (status $got, expected $want)"; exit 1
  fi
  count=$((count + 1))
done
echo "tsan_check: $count compilations agree, no ThreadSanitizer report"
