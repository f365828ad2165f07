#!/usr/bin/env bash
# host_oracle.sh SOURCE NAME [-w]: checks that NAME.out is what the C
# program SOURCE (relative to this folder: a host/ program, or a test
# program itself) prints when the host compiles and runs it, on NAME.in
# when there is one and under TZ=UTC, for the time routines; with -w
# writes NAME.out instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$here/$1
name=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -std=c99 -w -o "$tmp/oracle" "$source"
input=/dev/null
[ -e "$here/$name.in" ] && input=$here/$name.in
(cd "$tmp" && TZ=UTC ./oracle <"$input" >out)
if [ "${3:-}" = -w ]; then cp "$tmp/out" "$here/$name.out"; exit 0; fi
diff "$here/$name.out" "$tmp/out"
