#!/usr/bin/env bash
# Works out a program's expected output on the host, independently of vek:
# compiles NAME.c (and the extra sources listed in NAME.parts) with gcc in
# K&R mode and runs it with NAME.in as standard input. Prints the output and
# the exit status; with -w writes NAME.out and NAME.status instead. -no-pie
# keeps code addresses within an int, for programs that hold function
# addresses in int values.
# Only for programs whose values stay within 16 bits: the others have their
# expected output worked out by hand (they say so in their first comment).
set -euo pipefail
write=0
if [ "${1:-}" = -w ]; then write=1; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
for name in "$@"; do
  name=${name%.c}
  srcs=("$here/$name.c")
  if [ -f "$here/$name.parts" ]; then
    while read -r part; do [ -n "$part" ] && srcs+=("$here/$part"); done < "$here/$name.parts"
  fi
  tmp=$(mktemp -d)
  # One translation unit, in command-line order, like vek's one module.
  cat "${srcs[@]}" > "$tmp/all.c"
  (cd "$here" && gcc -std=gnu89 -w -O0 -fno-builtin -no-pie -include "$here/host_prelude.h" \
      -I "$here" -o "$tmp/prog" "$tmp/all.c")
  input=/dev/null
  [ -f "$here/$name.in" ] && input="$here/$name.in"
  set +e
  "$tmp/prog" < "$input" > "$tmp/out"
  status=$?
  set -e
  if [ $write = 1 ]; then
    cp "$tmp/out" "$here/$name.out"
    if [ $status -ne 0 ]; then echo $status > "$here/$name.status"; else rm -f "$here/$name.status"; fi
    echo "$name: status $status, $(wc -c < "$tmp/out") bytes"
  else
    cat "$tmp/out"; echo "[status $status]"
  fi
  rm -rf "$tmp"
done
