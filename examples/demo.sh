#!/usr/bin/env bash
# A short tour of the built tools, in a screen or two: the start of one
# module, then every bundled example run on the emulated 8086 (in C, as
# vekrun compiles by default, and one in the vek dialect), each command as
# it is typed, the program's output and its exit status.
#   usage: examples/demo.sh [build-folder]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
vek="$build/compiler/vek"
vekrun="$build/runner/vekrun"
module=$(mktemp)
drive=$(mktemp -d)
trap 'rm -rf "$module" "$drive"' EXIT
shown_lines=10 # of the module

# Shows a command as it would be typed, runs it and shows its exit status.
run() {
  local status=0
  echo "\$ $*"
  "$@" || status=$?
  echo "[exit status $status]"
  echo
}

echo "vek compiles C for the 8086 into assembly text; vekrun compiles, assembles and runs it."
echo
echo "\$ $vek -q examples/hello.c | head -n $shown_lines"
"$vek" -q examples/hello.c >"$module"
head -n "$shown_lines" "$module"
echo "... ($(wc -l <"$module") lines in all; the whole module: $vek examples/hello.c)"
echo

run "$vekrun" examples/hello.c
for example in showcase sieve strings state; do
  run "$vekrun" "examples/$example.c"
done
echo "The same source in the vek dialect (vekrun -8), as the first vek had it:"
run "$vekrun" -8 examples/showcase.c

# Programs built on the C library. Those that read files get a copy of
# their folder as drive C: (-d), so the examples' own files stay as they are.
echo "Programs on the C library; -d DIR makes DIR the program's drive C:"
cp -r examples/wc.files/. "$drive"
run "$vekrun" -d "$drive" examples/wc.c poem.txt notes.txt missing.txt
echo "\$ printf 'pear\napple\nfig\napple\n' | $vekrun examples/sortlines.c -r -u"
status=0
printf 'pear\napple\nfig\napple\n' | "$vekrun" examples/sortlines.c -r -u || status=$?
echo "[exit status $status]"
echo
rm -rf "${drive:?}"/* && cp -r examples/hexdump.files/. "$drive"
run "$vekrun" -d "$drive" examples/hexdump.c sample.bin

# Programs with records: a linked list of lines sorted with qsort, a symbol
# table of hashed chains, and a file of fixed-size records. Each shows the
# first lines of what it prints.
echo "Programs with records (struct), the first lines of each one's output:"
for example in listsort symtab records; do
  input=/dev/null
  shown=$example.c
  if [ -e "examples/$example.in" ]; then
    input=examples/$example.in
    shown="$shown < $input"
  fi
  rm -rf "${drive:?}"/*
  echo "\$ $vekrun -d DRIVE examples/$shown"
  status=0
  "$vekrun" -d "$drive" "examples/$example.c" <"$input" >"$module" || status=$?
  head -n 6 "$module"
  echo "... ($(wc -l <"$module") lines in all)"
  echo "[exit status $status]"
  echo
done
echo "More: man -l man/vekrun.1, README.md, and 'make test'."
