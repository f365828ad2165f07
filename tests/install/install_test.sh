#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR: installs to a temporary prefix, then
# checks the three programs and three manual pages and that the installed
# vek compiles an example.
set -euo pipefail
build=$1
src=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
for f in bin/vek bin/DAYTELL bin/COMPARO; do
  [ -x "$prefix/$f" ] || { echo "missing program: $f"; fail=1; }
done
for f in share/man/man1/vek.1 share/man/man1/DAYTELL.1 share/man/man1/COMPARO.1; do
  [ -s "$prefix/$f" ] || { echo "missing manual page: $f"; fail=1; }
done
[ $fail = 0 ] || exit 1
work=$(mktemp -d -p "$prefix")
cp "$src/examples/sieve.c" "$work/SIEVE.C"
(cd "$work" && "$prefix/bin/vek" SIEVE < /dev/null > out.txt 2> console.txt) || {
  echo "installed vek failed on the example"; cat "$work/console.txt"; exit 1; }
# Standard output is not a terminal here, so the module comes out on it.
grep -q '^ INCLUDE PROLOG.H$' "$work/out.txt" && grep -q '^ END$' "$work/out.txt" || {
  echo "installed vek wrote no module"; head "$work/out.txt"; exit 1; }
echo "installed layout and compile: ok"
