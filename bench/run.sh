#!/usr/bin/env bash
# Benchmark vek against the C compilers of this host, a program that does nothing and the
# read-and-write limit.
#
#   bench/run.sh [LINES...]          default sizes: 0 2000 10000 100000 1000000 (0: an empty file)
#
# Environment:
#   KIND=dialect      the program gen_program.py makes, in the vek dialect; KIND=types: the
#                     one gen_types_program.py makes, of C's types (prototypes, typed
#                     definitions, unsigned, short, long, typedef, enum, struct, union,
#                     casts, sizeof, ?:, static, local initialisers), compiled with vek -c
#                     and gcc -std=c99, and without bcc, whose compiler stage reads K&R C
#                     only
#   RUNS=9            timed runs per tool at 1000000 lines and more; from 100000 lines four
#                     times as many, below that eight times (tools alternate within every
#                     round): on a shared host single runs swing by a third and more, and
#                     only a median of many runs holds still
#   GCC_MAX=100000    largest size on which gcc -O0 -S is timed (it is far slower); 0 = never
#   VEK=path          time this vek binary instead of building the Makefile's build/
#   BASE=path         also time this vek binary, as "base" (an earlier build, say)
#
# "vek" is the build `make build` (and so `make demo`) makes and `cmake --install` installs:
# RelWithDebInfo in build/, guided by a profile of vek's own runs trained while it is built
# (compiler/profile/). For every size it prints the median wall time (and the fastest run),
# the median processor time (user plus system, every thread), source lines per second and
# peak resident memory of each tool, and the ratios of vek to tcc, to bcc's compiler stage
# and to the read-and-write limit (a program that only reads the source and writes as many
# bytes as vek writes for it): speed above 1 means vek is the faster one, cpu below 1 that it
# uses less processor time. The empty file is also timed with "null", a statically linked
# program that does nothing: the least any process start costs. vek, base, null and limit
# are timed as copies, as cmake --install places a program (see timed_copy). Every run is
# spawned and measured by bench/measure.c, and each tool's output file of the run before is
# removed before the run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
data=$root/build-release/bench-data
runs=${RUNS:-9}
gcc_max=${GCC_MAX:-100000}
sizes=("$@")
kind=${KIND:-dialect}
case $kind in
  dialect) generator=$root/bench/gen_program.py prefix=prog vek_flags=() gcc_std=gnu89 ;;
  types) generator=$root/bench/gen_types_program.py prefix=types vek_flags=(-c) gcc_std=c99 ;;
  *) printf 'bench: KIND is dialect or types, not %s\n' "$kind" >&2; exit 1 ;;
esac
[ ${#sizes[@]} -gt 0 ] || sizes=(0 2000 10000 100000 1000000)

say() { printf '%s\n' "$*" >&2; }
die() { say "bench: $*"; exit 1; }

# ---- tools -------------------------------------------------------------------------------
command -v tcc >/dev/null || die "tcc is not installed (Debian package tcc)"
command -v bcc >/dev/null || die "bcc is not installed (Debian package bcc)"
# bcc is a driver; its compiler stage is a separate program, found through the driver.
mkdir -p "$data/out"
# The timed runs write into memory (tmpfs) where the host has it, their console text too:
# hundreds of megabytes written to disk in quick succession make the kernel hold writers
# back at random moments, and a file on disk truncated and written again is flushed when
# it is closed (ext4 does so to keep its data safe), which took 0.2 to 0.5 ms of a run that
# writes a banner: that times the disk, not the tools.
timed=$data/out
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  timed=$(mktemp -d /dev/shm/vekbench.XXXXXX)
  trap 'rm -rf "$timed"' EXIT
fi
echo 'int x;' >"$data/out/probe.c"
bcc_cc1=$(bcc -v -S -o "$data/out/probe.s" "$data/out/probe.c" 2>&1 | awk '/cc1/ {print $1; exit}' || true)
[ -n "$bcc_cc1" ] || bcc_cc1=/usr/lib/bcc/bcc-cc1
[ -x "$bcc_cc1" ] || die "bcc's compiler stage not found"

cc -O2 -Wall -Wextra -o "$data/measure" "$root/bench/measure.c"
cc -O2 -Wall -Wextra -o "$data/rw_limit" "$root/bench/rw_limit.c"
echo 'int main(void) { return 0; }' >"$data/null.c"
null=$data/null
gcc -static -O2 -o "$null" "$data/null.c" 2>>"$data/build.log" || {
  say "bench: no static C library to link the do-nothing program with; timing it dynamic"
  gcc -O2 -o "$null" "$data/null.c"
}

vek=${VEK:-}
if [ -z "$vek" ]; then
  say "building vek as make build does, in $root/build"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if cmake --build "$root/build" -j "$(nproc)" --target vek >"$data/build.log" 2>&1; then
    vek=$root/build/compiler/vek
  else
    say "bench: the build failed (see $data/build.log); timing the peers only"
  fi
fi
if [ -n "$vek" ] && [ ! -x "$vek" ]; then die "no vek binary at $vek"; fi
[ -n "$vek" ] || say "bench: no vek binary; timing the peers only"

# Our programs are timed as copies, as cmake --install places them: a file just written by
# the linker (or by gcc) stays in the page cache in small pieces, and the kernel started it
# 0.1 to 0.2 ms slower than a copy of it, written in one stream: a third of a run on an
# empty file.
mkdir -p "$data/timed"
timed_copy() {  # timed_copy PATH NAME: prints the copy's path
  install -m 755 "$1" "$data/timed/$2" && printf '%s\n' "$data/timed/$2"
}
[ -z "$vek" ] || vek=$(timed_copy "$vek" vek)
[ -z "${BASE:-}" ] || BASE=$(timed_copy "$BASE" base)
null=$(timed_copy "$null" null)
limit=$(timed_copy "$data/rw_limit" limit)

# ---- sources -----------------------------------------------------------------------------
# A source is generated once and cached; it is rebuilt when the generator changes. Each
# new source is checked once against every peer, so a benchmark never times a compiler
# on a file it rejects. Size 0 is an empty file.
source_for() {
  local n=$1 src=$data/$prefix$1.c
  if [ "$n" = 0 ]; then
    : >"$src"
  elif [ ! -s "$src" ] || [ "$generator" -nt "$src" ] || [ "$root/bench/gen_program.py" -nt "$src" ]; then
    say "generating $src"
    python3 "$generator" "$n" -o "$src.tmp" && mv "$src.tmp" "$src"
  fi
  if [ ! -e "$src.ok" ] || [ "$src" -nt "$src.ok" ]; then
    if [ "$kind" = dialect ]; then
      python3 "$root/bench/check_limits.py" "$src" >&2 || die "$src outgrows vek's tables"
    fi
    say "checking that gcc -std=$gcc_std, tcc and (for the dialect) bcc accept $src"
    gcc -std=$gcc_std -fsyntax-only -w "$src" || die "gcc rejects $src"
    tcc -w -c -o "$data/out/check.o" "$src" || die "tcc rejects $src"
    if [ "$kind" = dialect ]; then
      "$bcc_cc1" -0 -o "$data/out/check.s" "$src" || die "bcc rejects $src"
    fi
    touch "$src.ok"
  fi
  printf '%s\n' "$src"
}

# vek must compile the benchmark sources without a single diagnostic: the console must
# show nothing beyond what it shows for an empty source (the banner).
vek_banner=""
if [ -n "$vek" ]; then vek_banner=$("$vek" </dev/null 2>&1 >/dev/null || true); fi
check_vek() {
  local bin=$1 src=$2 out=$data/out/check.mac err=$data/out/check.err rc=0
  "$bin" "${vek_flags[@]}" <"$src" >"$out" 2>"$err" || rc=$?
  if [ "$rc" != 0 ]; then say "bench: $bin exits with status $rc on $src"; return 1; fi
  if [ "$(cat "$err")" != "$vek_banner" ]; then
    say "bench: $bin reports on $src:"; head -n 12 "$err" >&2; return 1
  fi
  if [ "$(tail -n 1 "$out")" != " END" ]; then
    say "bench: $bin's output for $src does not end with the module tail"; return 1
  fi
}

# ---- timing ------------------------------------------------------------------------------
# run_one TOOL SRC: runs one tool once; appends "TOOL wall_us cpu_us KiB" to the results.
run_one() {
  local tool=$1 src=$2 out=$timed/$1 in=- rc=0 figures
  local -a cmd
  case $tool in
    vek) cmd=("$vek" "${vek_flags[@]}") in=$src out=$out.mac ;;
    base) cmd=("$BASE" "${vek_flags[@]}") in=$src out=$out.mac ;;
    null) cmd=("$null") in=$src out=$out.out ;;
    tcc) cmd=(tcc -w -c -o "$out.o" "$src") out=/dev/null ;;
    bcc) cmd=("$bcc_cc1" -0 -o "$out.s" "$src") out=/dev/null ;;
    gcc) cmd=(gcc -std=$gcc_std -O0 -w -S -o "$out.s" "$src") out=/dev/null ;;
    limit) cmd=("$limit" "$ratio") in=$src out=$out.out ;;
  esac
  rm -f "$timed/$tool".*
  figures=$("$data/measure" "$in" "$out" "$timed/$tool.err" "${cmd[@]}") || rc=$?
  [ "$rc" = 0 ] || die "$tool fails (status $rc) on $src: $(head -c 300 "$timed/$tool.err")"
  local wall user sys kib
  read -r wall user sys kib <<<"$figures"
  echo "$tool $wall $((user + sys)) $kib" >>"$results"
}

# median COLUMN TOOL: the median of a column of the results (2 wall, 3 cpu), in microseconds.
median() {
  awk -v t="$2" -v c="$1" '$1 == t {print $c}' "$results" | sort -n |
    awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
seconds() { awk -v u="$1" 'BEGIN {printf "%.4f", u / 1e6}'; }
quotient() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

printf 'vek benchmark: %d runs per tool from 1000000 lines, %d from 100000, %d below; tools alternating\n' \
  "$runs" "$((runs * 4))" "$((runs * 8))"
printf 'median wall and cpu (user + system, all threads) time, peak RSS; outputs in %s\n' "$timed"
printf 'host: %s, %s CPUs, load %s\n' "$(uname -sr)" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'program: %s (%s); vek: %s %s\n' "$kind" "$(basename "$generator")" "${vek:-none}" \
  "${vek_flags[*]}"
[ -z "${BASE:-}" ] || printf 'base: %s\n' "$BASE"
if [ "$kind" = dialect ]; then
  printf 'peers: tcc -c; bcc compiler stage (%s -0); gcc -std=gnu89 -O0 -S up to %s lines\n' \
    "$bcc_cc1" "$gcc_max"
else
  printf 'peers: tcc -c; gcc -std=%s -O0 -S up to %s lines\n' "$gcc_std" "$gcc_max"
fi
declare -A median_us cpu_us line_count
for n in "${sizes[@]}"; do
  src=$(source_for "$n")
  lines=$(wc -l <"$src")
  line_count[$n]=$lines
  bytes=$(wc -c <"$src")
  tools=()
  ratio=8
  if [ -n "$vek" ]; then
    if check_vek "$vek" "$src"; then
      tools+=(vek)
      [ "$bytes" = 0 ] ||
        ratio=$(awk -v o="$(wc -c <"$data/out/check.mac")" -v i="$bytes" 'BEGIN {printf "%.3f", o / i}')
    else
      say "bench: vek is left out at $n lines"
    fi
  fi
  if [ -n "${BASE:-}" ] && check_vek "$BASE" "$src"; then tools+=(base); fi
  tools+=(tcc)
  [ "$kind" != dialect ] || tools+=(bcc)
  if [ "$bytes" = 0 ]; then tools+=(null); else tools+=(limit); fi
  if [ "$gcc_max" -gt 0 ] && [ "$n" -le "$gcc_max" ]; then tools+=(gcc); fi
  rounds=$runs
  [ "$n" -ge 1000000 ] || rounds=$((runs * 4))
  [ "$n" -ge 100000 ] || rounds=$((runs * 8))

  results=$data/out/results.$n
  : >"$results"
  for ((r = 0; r < rounds; r++)); do
    # Rotate the order every round so no tool always runs first (or right after another).
    for ((k = 0; k < ${#tools[@]}; k++)); do
      run_one "${tools[$(((k + r) % ${#tools[@]}))]}" "$src"
    done
  done

  printf '\n%d lines, %d bytes (%s), %d runs' "$lines" "$bytes" "$(basename "$src")" "$rounds"
  [ "$bytes" = 0 ] || printf '; vek output/input = %s (limit writes that ratio)' "$ratio"
  printf '\n'
  printf '  %-6s %10s %10s %14s %10s %10s\n' tool "median s" "cpu s" "lines/s" "peak KiB" "fastest s"
  for tool in "${tools[@]}"; do
    med=$(median 2 "$tool")
    cpu=$(median 3 "$tool")
    fastest=$(awk -v t="$tool" '$1 == t {print $2}' "$results" | sort -n | head -n 1)
    mem=$(awk -v t="$tool" '$1 == t && $4 > m {m = $4} END {print m}' "$results")
    median_us[$tool.$n]=$med
    cpu_us[$tool.$n]=$cpu
    printf '  %-6s %10s %10s %14s %10d %10s\n' "$tool" "$(seconds "$med")" "$(seconds "$cpu")" \
      "$(awk -v u="$med" -v l="$lines" 'BEGIN {if (l) printf "%.0f", l / (u / 1e6); else print "-"}')" \
      "$mem" "$(seconds "$fastest")"
  done
  for mine in vek base; do
    [ -n "${median_us[$mine.$n]:-}" ] || continue
    for peer in tcc bcc limit gcc; do
      [ -n "${median_us[$peer.$n]:-}" ] || continue
      printf '  %-10s speed %6.2f   cpu %6.2f\n' "$mine/$peer" \
        "$(quotient "${median_us[$peer.$n]}" "${median_us[$mine.$n]}")" \
        "$(quotient "${cpu_us[$mine.$n]}" "${cpu_us[$peer.$n]}")"
    done
    if [ -n "${median_us[null.$n]:-}" ]; then
      printf '  %-10s time  %6.2f\n' "$mine/null" \
        "$(quotient "${median_us[$mine.$n]}" "${median_us[null.$n]}")"
    fi
  done
done

# Linearity: each size step should cost no more than its factor of lines in time.
printf '\n'
prev=""
for n in "${sizes[@]}"; do
  if [ -n "$prev" ] && [ "$prev" != 0 ] && [ -n "${median_us[vek.$n]:-}" ] &&
     [ -n "${median_us[vek.$prev]:-}" ]; then
    printf 'vek time at %d lines / at %d lines = %.2f for %.2f times the lines\n' \
      "${line_count[$n]}" "${line_count[$prev]}" \
      "$(quotient "${median_us[vek.$n]}" "${median_us[vek.$prev]}")" \
      "$(quotient "${line_count[$n]}" "${line_count[$prev]}")"
  fi
  prev=$n
done
