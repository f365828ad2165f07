#!/usr/bin/env bash
# Compiles the bundled examples with the built vek, shows each module, and
# runs the first program on the emulated machine.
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

echo "== vekrun examples/hello.c"
status=0
"$vekrun" examples/hello.c || status=$?
echo "== the program ended (exit status $status)"

if [[ -f examples/showcase.c ]]; then
  show_module examples/showcase.c
fi
