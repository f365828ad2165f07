#!/usr/bin/env bash
# Compiles the bundled example with the built vek and shows the module.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
vek="$build/compiler/vek"
module=$(mktemp)
trap 'rm -f "$module"' EXIT
echo "== vek examples/hello.c"
# With standard output redirected the module comes back here instead of
# being written to examples/hello.MAC.
status=0
"$vek" examples/hello.c > "$module" || status=$?
echo "== the module (exit status $status)"
cat "$module"
