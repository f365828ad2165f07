#!/usr/bin/env bash
# Compiles the bundled examples with the built vek, shows each module, and
# runs each program on the emulated machine.
#   usage: examples/demo.sh [build-folder]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
vek="$build/compiler/vek"
vekrun="$build/runner/vekrun"
module=$(mktemp)
trap 'rm -f "$module"' EXIT

# Compiles one source and shows its module. With standard output redirected
# the module comes back here instead of being written beside the source.
show_module() {
  local source=$1 status=0
  echo "== vek $source"
  "$vek" "$source" >"$module" || status=$?
  echo "== the module (exit status $status)"
  cat "$module"
}

show_module examples/hello.c

# Runs one source on the emulated 8086 and shows what it prints.
run_program() {
  local source=$1 status=0
  echo "== vekrun $source"
  "$vekrun" "$source" || status=$?
  echo "== the program ended (exit status $status)"
}

run_program examples/hello.c

show_module examples/showcase.c
run_program examples/showcase.c

for example in sieve strings state; do
  run_program "examples/$example.c"
done

# Three programs built on the C library (#include <stdio.h> and the others).
# Those that read files get a fresh copy of their folder as drive C:.
run_on_drive() {
  local name=$1 drive status=0
  shift
  drive=$(mktemp -d)
  cp -r "examples/$name.files/." "$drive"
  echo "== vekrun -d (a copy of examples/$name.files) examples/$name.c $*"
  "$vekrun" -d "$drive" "examples/$name.c" "$@" || status=$?
  echo "== the program ended (exit status $status)"
  rm -rf "$drive"
}

run_on_drive wc poem.txt notes.txt missing.txt
echo "== vekrun examples/sortlines.c -r -u < examples/sortlines.in"
"$vekrun" examples/sortlines.c -r -u <examples/sortlines.in
run_on_drive hexdump sample.bin
