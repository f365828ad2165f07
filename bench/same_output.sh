#!/usr/bin/env bash
# Checks that two vek binaries write the same text, for work on speed.
#
#   bench/same_output.sh OLD_VEK NEW_VEK
#
# Compiles every source of a fixed corpus with both, plain and with -l1 and
# -l2: the end-to-end test programs, the examples, the fuzz seeds, 200 programs
# of the differential generator and a 10,000-line benchmark program. Compares
# standard output, standard error and exit status of each compilation, and
# with -l2 also the one file that both streams share when they are sent to
# the same place (the listing and the module interleave there as the buffers
# are written); prints the first differences and exits 1 when there are any.
# A source the old vek refuses (status other than 0) may compile now, or
# be refused in other words: such differences are counted apart and do not
# fail the check.
#
# EXTRA="-O" (or any options) is given to every compilation of both, to
# compare the optimised text the same way.
set -uo pipefail
extra=${EXTRA:-}

[ $# = 2 ] || { echo "usage: bench/same_output.sh OLD_VEK NEW_VEK" >&2; exit 2; }
old=$1 new=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src"
for seed in $(seq 1 200); do
  python3 "$root/tests/differential/gen.py" --out "$work/src/diff$seed.c" "$seed" >/dev/null ||
    { echo "same_output: the generator failed on seed $seed" >&2; exit 2; }
done
python3 "$root/bench/gen_program.py" 10000 -o "$work/src/bench10k.c" ||
  { echo "same_output: the benchmark program could not be made" >&2; exit 2; }

run() {  # run VEK SRC OPTION NAME: everything the compilation shows, in one file
  if [ "$3" = "-l2 shared" ]; then
    "$1" $extra -l2 <"$2" >"$work/out.$4" 2>&1
    echo "status $?" >>"$work/out.$4"
  else
    { "$1" $extra $3 <"$2" 2>"$work/err"; echo "status $?"; cat "$work/err"; } >"$work/out.$4" 2>&1
  fi
}

compared=0 differing=0 refused_before=0
for src in "$root"/tests/programs/*.c "$root"/examples/*.c "$root"/fuzz/corpus/compile/* \
           "$work"/src/*.c; do
  for option in "" -l1 -l2 "-l2 shared"; do
    run "$old" "$src" "$option" old
    run "$new" "$src" "$option" new
    compared=$((compared + 1))
    if ! cmp -s "$work/out.old" "$work/out.new"; then
      if [ "$option" != "-l2 shared" ] && ! grep -qx "status 0" "$work/out.old"; then
        refused_before=$((refused_before + 1))
        continue
      fi
      if [ "$option" = "-l2 shared" ] && ! tail -n 1 "$work/out.old" | grep -qx "status 0"; then
        refused_before=$((refused_before + 1))
        continue
      fi
      differing=$((differing + 1))
      if [ "$differing" -le 3 ]; then
        echo "differs: ${src#"$root"/} ${option:-(no option)}"
        diff "$work/out.old" "$work/out.new" | head -n 10
      fi
    fi
  done
done
echo "$compared compilations compared, $differing differ" \
  "($refused_before more differ where the old vek refused the source)"
[ "$differing" = 0 ]
