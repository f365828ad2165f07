#!/usr/bin/env bash
# host_oracle.sh HOST NAME [-w]: checks that NAME.out is what the host
# program host/HOST.c prints for the cases of NAME.in (under TZ=UTC, for the
# time routines); with -w writes NAME.out instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1
name=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -std=c99 -w -o "$tmp/$host" "$here/host/$host.c"
TZ=UTC "$tmp/$host" < "$here/$name.in" > "$tmp/out"
if [ "${3:-}" = -w ]; then cp "$tmp/out" "$here/$name.out"; exit 0; fi
diff "$here/$name.out" "$tmp/out"
