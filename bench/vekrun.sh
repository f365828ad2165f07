#!/usr/bin/env bash
# Where the time of `vekrun PROG.C` goes, stage by stage.
#
#   bench/vekrun.sh [PROG.C]          default examples/hello.c
#
# Environment: RUNS=40 timed runs of each row (the rows alternate within every round);
# BUILD=build, the build folder whose vekrun, vek, vek2nasm and vek86 are timed (as copies).
#
# Every row is one whole process, spawned and measured by bench/measure.c: vekrun end to
# end, then each stage it goes through run on its own as a separate program (the compiler,
# the translation through vek2nasm, NASM, the emulator running the .COM), the emulator on a
# four-byte program that only ends (its start and stop), and a statically linked program
# that does nothing (the least a process start costs). It prints the median wall and
# processor time (user plus system, children included) of each row, and what vekrun costs
# beyond the stages it runs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${BUILD:-$root/build}" && pwd)
prog=$(realpath "${1:-$root/examples/hello.c}")
runs=${RUNS:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in compiler/vek runner/vekrun runner/vek2nasm runner/vek86; do
  [ -x "$build/$tool" ] || { echo "bench: no $build/$tool (build first)" >&2; exit 1; }
done
command -v nasm >/dev/null || { echo "bench: nasm is not installed" >&2; exit 1; }
# The programs are timed as copies in the build's layout (vekrun finds vek in ../compiler):
# a file just written by the linker started slower than a copy of it (see bench/run.sh).
for tool in compiler/vek runner/vekrun runner/vek2nasm runner/vek86; do
  install -D -m 755 "$build/$tool" "$work/bin/$tool"
done
build=$work/bin
cc -O2 -Wall -Wextra -o "$work/measure" "$root/bench/measure.c"
echo 'int main(void) { return 0; }' >"$work/null.c"
gcc -static -O2 -o "$work/null" "$work/null.c" 2>/dev/null || gcc -O2 -o "$work/null" "$work/null.c"

# The stages' files, made once as vekrun makes them.
"$build/compiler/vek" <"$prog" >"$work/prog.MAC" 2>/dev/null
"$build/runner/vek2nasm" -o "$work/prog.asm" "$work/prog.MAC"
nasm -f bin -O0 -o "$work/prog.COM" "$work/prog.asm"
printf '\xb4\x4c\xcd\x21' >"$work/exit.COM"  # mov ah, 4Ch; int 21h

rows=(vekrun vek vek2nasm nasm vek86 exit null)
run_row() {
  local -a cmd
  local in=/dev/null
  case $1 in
    vekrun) cmd=("$build/runner/vekrun" "$prog") ;;
    vek) cmd=("$build/compiler/vek") in=$prog ;;
    vek2nasm) cmd=("$build/runner/vek2nasm" -o "$work/out.asm" "$work/prog.MAC") ;;
    nasm) cmd=(nasm -f bin -O0 -o "$work/out.COM" "$work/prog.asm") ;;
    vek86) cmd=("$build/runner/vek86" "$work/prog.COM") ;;
    exit) cmd=("$build/runner/vek86" "$work/exit.COM") ;;
    null) cmd=("$work/null") ;;
  esac
  local figures wall user sys kib
  figures=$(cd "$work" && ./measure "$in" "$work/$1.out" "$work/$1.err" "${cmd[@]}") ||
    { echo "bench: $1 fails: $(head -c 300 "$work/$1.err")" >&2; exit 1; }
  read -r wall user sys kib <<<"$figures"
  echo "$1 $wall $((user + sys))" >>"$work/results"
}
: >"$work/results"
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < ${#rows[@]}; k++)); do run_row "${rows[$(((k + r) % ${#rows[@]}))]}"; done
done

median() {
  awk -v t="$2" -v c="$1" '$1 == t {print $c}' "$work/results" | sort -n |
    awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
ms() { awk -v u="$1" 'BEGIN {printf "%.2f", u / 1000}'; }
declare -A wall cpu
printf 'vekrun %s: median of %d runs, milliseconds; host load %s\n' "${prog#"$root"/}" "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-30s %8s %8s\n' row wall cpu
for row in "${rows[@]}"; do
  wall[$row]=$(median 2 "$row")
  cpu[$row]=$(median 3 "$row")
done
label() {
  case $1 in
    vekrun) echo "vekrun end to end" ;;
    vek) echo "vek (compiler process)" ;;
    vek2nasm) echo "vek2nasm (translation process)" ;;
    nasm) echo "nasm" ;;
    vek86) echo "vek86 running the .COM" ;;
    exit) echo "vek86, 4-byte program" ;;
    null) echo "do-nothing static program" ;;
  esac
}
for row in "${rows[@]}"; do
  printf '  %-30s %8s %8s\n' "$(label "$row")" "$(ms "${wall[$row]}")" "$(ms "${cpu[$row]}")"
done
stages=$((wall[vek] + wall[vek2nasm] + wall[nasm] + wall[vek86]))
printf '  %-30s %8s\n' "the four stages, summed" "$(ms "$stages")"
printf '  %-30s %8s\n' "vekrun beyond them" "$(ms $((wall[vekrun] - stages)))"
