#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR: installs to a temporary prefix, then
# checks the programs and the manual pages, that the installed vek
# compiles an example, and that the installed vekrun runs one with the run
# time installed under the prefix.
set -euo pipefail
build=$1
src=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
for f in bin/vek bin/DAYTELL bin/COMPARO bin/vekrun bin/vek86 bin/vek2nasm; do
  [ -x "$prefix/$f" ] || { echo "missing program: $f"; fail=1; }
done
for f in share/man/man1/vek.1 share/man/man1/DAYTELL.1 share/man/man1/COMPARO.1 share/man/man1/vekrun.1 \
         share/man/man1/vek86.1; do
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

# A header in angle brackets is found in share/vek/include under the prefix.
mkdir -p "$prefix/share/vek/include"
printf '#asm\n FROMLIB\n#endasm\n' > "$prefix/share/vek/include/vekfixture.h"
printf '#include <vekfixture.h>\n' > "$work/LIB.C"
(cd "$work" && "$prefix/bin/vek" LIB < /dev/null > lib.txt 2> lib-console.txt) || {
  echo "installed vek did not find <vekfixture.h>"; cat "$work/lib-console.txt"; exit 1; }
grep -q '^ FROMLIB$' "$work/lib.txt" || { echo "installed vek read no library header"; exit 1; }

# The run path: the installed vekrun must take its run time from
# share/vek/runtime under the prefix, not from the source tree.
runtime=$(realpath -m "$prefix/share/vek/runtime")
for f in PROLOG.H EPILOG.H startup.asm puts.asm vekswitch.asm; do
  [ -s "$runtime/$f" ] || { echo "missing run-time file: share/vek/runtime/$f"; exit 1; }
done
cp "$src/examples/hello.c" "$work/hello.c"
status=0
(cd "$work" && TMPDIR="$work" "$prefix/bin/vekrun" -k hello.c > run.txt 2> run-err.txt) || status=$?
[ "$status" = 0 ] && [ "$(cat "$work/run.txt")" = "hello, world" ] || {
  echo "installed vekrun failed on hello.c (status $status)"; cat "$work/run.txt" "$work/run-err.txt"; exit 1; }
kept=$(sed -n 's/^vekrun: files kept in //p' "$work/run-err.txt")
[ -n "$kept" ] && [ -s "$kept/prog.asm" ] || { echo "vekrun kept no NASM source"; cat "$work/run-err.txt"; exit 1; }
grep -q "$runtime/PROLOG.H" "$kept/prog.asm" || {
  echo "installed vekrun did not use the installed run time:"; grep -i include "$kept/prog.asm" | head -3; exit 1; }
grep -q "$src/runtime" "$kept/prog.asm" && { echo "installed vekrun read the source tree's run time"; exit 1; }
# Every bundled example prints exactly what its .out file shows, with its
# arguments (.args), input (.in), a copy of its drive (.files) and exit
# status (.status); those on the C library find its headers installed.
for out in "$src"/examples/*.out; do
  name=$(basename "$out" .out)
  args=() input=/dev/null expected=0 drive="$work/drive-$name"
  [ -f "$src/examples/$name.args" ] && read -r -a args < "$src/examples/$name.args"
  [ -f "$src/examples/$name.in" ] && input="$src/examples/$name.in"
  [ -f "$src/examples/$name.status" ] && expected=$(cat "$src/examples/$name.status")
  mkdir -p "$drive"
  [ -d "$src/examples/$name.files" ] && cp -r "$src/examples/$name.files/." "$drive"
  status=0
  (cd "$work" && TMPDIR="$work" "$prefix/bin/vekrun" -d "$drive" "$src/examples/$name.c" \
    "${args[@]}" < "$input" > "$name.txt" 2> "$name-err.txt") || status=$?
  [ "$status" = "$expected" ] || {
    echo "installed vekrun on examples/$name.c: status $status, not $expected"
    cat "$work/$name-err.txt"; exit 1; }
  diff "$out" "$work/$name.txt" || { echo "examples/$name.c printed other than $name.out"; exit 1; }
done
echo "installed layout, compile and run: ok"

