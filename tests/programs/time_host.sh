#!/usr/bin/env bash
# Checks that lib_time.out is what the host's C library gives for the cases
# of lib_time.in under TZ=UTC (host/time_host.c); with -w writes it instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -std=c99 -w -o "$tmp/time_host" "$here/host/time_host.c"
TZ=UTC "$tmp/time_host" < "$here/lib_time.in" > "$tmp/out"
if [ "${1:-}" = -w ]; then cp "$tmp/out" "$here/lib_time.out"; exit 0; fi
diff "$here/lib_time.out" "$tmp/out"
