#!/usr/bin/env bash
# Builds a release vek optimised with a profile of its own runs.
#
#   bench/pgo_build.sh [BUILD_DIR]        default build-release
#
# Step 1 builds an instrumented vek; step 2 compiles the training set with it
# (the end-to-end test programs, the examples, the fuzz seeds and 40 random
# programs of the differential generator: none of them is a benchmark source),
# which leaves the profiles beside the objects; step 3 rebuilds in the same
# folder with those profiles. Prints the path of the optimised vek.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-release}
mkdir -p "$build"
train=$(mktemp -d)
trap 'rm -rf "$train"' EXIT

configure() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEK_TESTS=OFF -DVEK_PGO="$1" ${PGO_CMAKE_ARGS:-} >/dev/null
  cmake --build "$build" -j "$(nproc)" --target vek >/dev/null
}

configure generate
find "$build" -name '*.gcda' -delete
vek=$build/compiler/vek
for seed in $(seq 1 40); do
  python3 "$root/tests/differential/gen.py" --out "$train/diff$seed.c" "$seed" >/dev/null
done
for f in "$root"/tests/programs/*.c "$root"/examples/*.c "$root"/fuzz/corpus/compile/* "$train"/*.c; do
  "$vek" <"$f" >/dev/null 2>&1 || true
done
[ -n "$(find "$build" -name '*.gcda' -print -quit)" ] || { echo "pgo: no profile written" >&2; exit 1; }
configure use
printf '%s\n' "$vek"
