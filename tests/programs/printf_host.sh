#!/usr/bin/env bash
# Checks that lib_printf.out is what the host's printf writes for the cases
# of lib_printf.in (host/printf_host.c); with -w writes it instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -std=c99 -w -o "$tmp/printf_host" "$here/host/printf_host.c"
"$tmp/printf_host" < "$here/lib_printf.in" > "$tmp/out"
if [ "${1:-}" = -w ]; then cp "$tmp/out" "$here/lib_printf.out"; exit 0; fi
diff "$here/lib_printf.out" "$tmp/out"
