#!/usr/bin/env bash
# demo_test.sh BUILD_DIR SOURCE_DIR: `make demo`'s script fits two screens
# (150 lines) and shows what it promises: each command, every example's
# whole output as its .out file has it (sortlines on the lines the demo
# gives it) with its exit status, a run in the dialect, the first lines of
# the programs with records, and only a few lines of a module.
set -uo pipefail
build=$1 src=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
bash "$src/examples/demo.sh" "$build" >"$out" 2>&1 || { echo "demo.sh failed"; cat "$out"; exit 1; }
fail=0
lines=$(wc -l <"$out")
[ "$lines" -le 150 ] || { echo "the demo writes $lines lines, more than 150"; fail=1; }
# shown BLOCK WHAT: the block of lines stands in the output as it is.
shown() {
  python3 -c 'import sys; sys.exit(sys.argv[2] not in open(sys.argv[1], encoding="latin-1").read())' \
    "$out" "$1" || { echo "not shown whole: $2"; fail=1; }
}
for name in hello showcase sieve strings state wc hexdump; do
  status=0
  [ -f "$src/examples/$name.status" ] && status=$(cat "$src/examples/$name.status")
  if [ "$name" = wc ]; then  # its message on standard error comes between its lines
    while IFS= read -r line; do shown "$line"$'\n' "wc: $line"; done <"$src/examples/wc.out"
    shown "$(tail -n 1 "$src/examples/wc.out")"$'\n'"[exit status $status]"$'\n' "wc, status 1"
  else
    shown "$(cat "$src/examples/$name.out")"$'\n'"[exit status $status]"$'\n' "$name, status $status"
  fi
  grep -q "^\$ .*vekrun .*examples/$name\.c" "$out" || { echo "no command for $name"; fail=1; }
done
shown $'pear\nfig\napple\n[exit status 0]\n' "sortlines -r -u"
# The programs with records: the first six lines of each one's output.
for name in listsort symtab records; do
  shown "$(head -n 6 "$src/examples/$name.out")"$'\n'"... ($(wc -l <"$src/examples/$name.out") lines in all)"$'\n[exit status 0]\n' "$name, first lines"
  grep -q "^\$ .*vekrun .*examples/$name\.c" "$out" || { echo "no command for $name"; fail=1; }
done
grep -q "^\$ .*vekrun -8 examples/showcase\.c" "$out" || { echo "no run in the dialect"; fail=1; }
module_lines=$(grep -c '^ [A-Z]' "$out")
[ "$module_lines" -le 12 ] || { echo "$module_lines lines of modules shown"; fail=1; }
[ $fail = 0 ] || { echo "--- the demo wrote:"; cat "$out"; }
exit $fail
