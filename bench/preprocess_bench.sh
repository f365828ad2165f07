#!/usr/bin/env bash
# Lines per second through the compiler's preprocessor: a large generated
# source of comments, macro uses, strings and conditional sections is
# compiled by the built vek with its module thrown away.
# Usage: bench/preprocess_bench.sh [build folder] [lines]
set -euo pipefail
build=${1:-build}
lines=${2:-400000}
cd "$(dirname "$0")/.."
vek="$build/compiler/vek"
[ -x "$vek" ] || { echo "no $vek: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN {
  print "#define LIMIT 100"
  print "#define NAME counter"
  for (i = 0; i < n; i += 8) {
    print "/* block " i " of the generated source */"
    print "int   NAME" i "   =   LIMIT   ;"
    print "char *s" i " = \"a string /* not a comment */ with \\\"quotes\\\"\";"
    print "#ifdef UNDEFINED"
    print "skipped line " i
    print "#endif"
    print "\tx = LIMIT + NAME + '\''c'\'' ; /* trailing */"
    print "       "
  }
}' > "$work/big.c"
count=$(wc -l < "$work/big.c")

start=$(date +%s.%N)
"$vek" "$work/big.c" > /dev/null 2> "$work/console" || true
end=$(date +%s.%N)

awk -v n="$count" -v s="$start" -v e="$end" 'BEGIN {
  t = e - s
  printf "preprocessor: %d lines in %.3f s = %.0f lines/second\n", n, t, n / t
}'
