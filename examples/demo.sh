#!/usr/bin/env bash
# Compiles the bundled example and shows the module that comes out.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
echo "== vek examples/hello.c"
"$build/compiler/vek" < examples/hello.c
