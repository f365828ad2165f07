#!/usr/bin/env bash
# Benchmark vek against the C compilers of this host and against the read-and-write limit.
#
#   bench/run.sh [LINES...]          default sizes: 10000 100000 1000000
#
# Environment:
#   RUNS=5            timed runs per tool and size (tools alternate within every round)
#   GCC_MAX=100000    largest size on which gcc -O0 -S is timed (it is far slower); 0 = never
#   VEK=path          use this vek binary instead of building build-release/
#
#   PLAIN=0           do not build and time the release vek without profile guidance
#
# For every size it prints the median wall time (and the fastest run), source lines per
# second and peak resident memory of each tool, and the speed ratios of vek to tcc, to bcc's
# compiler stage and to the read-and-write limit (a program that only reads the source and writes
# as many bytes as vek writes for it). A ratio above 1 means vek is the faster one.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-release
data=$build/bench-data
runs=${RUNS:-5}
gcc_max=${GCC_MAX:-100000}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)

say() { printf '%s\n' "$*" >&2; }
die() { say "bench: $*"; exit 1; }

# ---- tools -------------------------------------------------------------------------------
if [ ! -x /usr/bin/time ]; then
  say "installing package time (GNU time, for peak resident memory)"
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y -qq time >/dev/null
fi
command -v tcc >/dev/null || die "tcc is not installed (Debian package tcc)"
command -v bcc >/dev/null || die "bcc is not installed (Debian package bcc)"
# bcc is a driver; its compiler stage is a separate program, found through the driver.
mkdir -p "$data/out"
# The timed runs write into memory (tmpfs) where the host has it: hundreds of
# megabytes written to disk in quick succession make the kernel hold writers
# back at random moments, which times the disk, not the tools.
timed=$data/out
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  timed=$(mktemp -d /dev/shm/vekbench.XXXXXX)
  trap 'rm -rf "$timed"' EXIT
fi
echo 'int x;' >"$data/out/probe.c"
bcc_cc1=$(bcc -v -S -o "$data/out/probe.s" "$data/out/probe.c" 2>&1 | awk '/cc1/ {print $1; exit}' || true)
[ -n "$bcc_cc1" ] || bcc_cc1=/usr/lib/bcc/bcc-cc1
[ -x "$bcc_cc1" ] || die "bcc's compiler stage not found"

cc -O2 -Wall -Wextra -o "$data/rw_limit" "$root/bench/rw_limit.c"

# vek is the profile-guided release build (bench/pgo_build.sh); "plain" is the
# same release build without the profile, timed alongside for comparison.
vek=${VEK:-}
plain=""
if [ -z "$vek" ]; then
  say "building a profile-guided release vek in $build"
  if vek=$(bash "$root/bench/pgo_build.sh" "$build" 2>"$data/build.log"); then
    :
  else
    vek=""
    say "bench: the release build failed (see $data/build.log); timing the peers only"
  fi
  if [ "${PLAIN:-1}" != 0 ]; then
    say "building a plain release vek in $build-plain"
    cmake -S "$root" -B "$build-plain" -DCMAKE_BUILD_TYPE=Release -DVEK_TESTS=OFF >/dev/null
    if cmake --build "$build-plain" -j "$(nproc)" --target vek >>"$data/build.log" 2>&1; then
      plain=$build-plain/compiler/vek
    fi
  fi
fi
if [ -n "$vek" ] && [ ! -x "$vek" ]; then die "no vek binary at $vek"; fi
[ -n "$vek" ] || say "bench: no vek binary; timing the peers only"

# ---- sources -----------------------------------------------------------------------------
# A source is generated once and cached; it is rebuilt when the generator changes. Each
# new source is checked once against every peer, so a benchmark never times a compiler
# on a file it rejects.
source_for() {
  local n=$1 src=$data/prog$1.c
  if [ ! -s "$src" ] || [ "$root/bench/gen_program.py" -nt "$src" ]; then
    say "generating $src"
    python3 "$root/bench/gen_program.py" "$n" -o "$src.tmp" && mv "$src.tmp" "$src"
  fi
  if [ ! -e "$src.ok" ] || [ "$src" -nt "$src.ok" ]; then
    python3 "$root/bench/check_limits.py" "$src" >&2 || die "$src outgrows vek's tables"
    say "checking that gcc -std=gnu89, tcc and bcc accept $src"
    gcc -std=gnu89 -fsyntax-only -w "$src" || die "gcc rejects $src"
    tcc -w -c -o "$data/out/check.o" "$src" || die "tcc rejects $src"
    "$bcc_cc1" -0 -o "$data/out/check.s" "$src" || die "bcc rejects $src"
    touch "$src.ok"
  fi
  printf '%s\n' "$src"
}

# vek must compile the benchmark sources without a single diagnostic: the console must
# show nothing beyond what it shows for an empty source (the banner).
vek_banner=""
if [ -n "$vek" ]; then vek_banner=$("$vek" </dev/null 2>&1 >/dev/null || true); fi
check_vek() {
  local src=$1 out=$data/out/check.mac err=$data/out/check.err rc=0
  "$vek" <"$src" >"$out" 2>"$err" || rc=$?
  if [ "$rc" != 0 ]; then say "bench: vek exits with status $rc on $src"; return 1; fi
  if [ "$(cat "$err")" != "$vek_banner" ]; then
    say "bench: vek reports on $src:"; head -n 12 "$err" >&2; return 1
  fi
  if [ "$(tail -n 1 "$out")" != " END" ]; then
    say "bench: vek's output for $src does not end with the module tail"; return 1
  fi
}

# ---- timing ------------------------------------------------------------------------------
# run_one TOOL SRC: runs one tool once; appends "TOOL seconds KiB" to the results file.
run_one() {
  local tool=$1 src=$2 out=$timed/$1 t0 t1 rc=0
  local -a cmd
  case $tool in
    vek) cmd=(sh -c 'exec "$0" <"$1" >"$2"' "$vek" "$src" "$out.mac") ;;
    plain) cmd=(sh -c 'exec "$0" <"$1" >"$2"' "$plain" "$src" "$out.mac") ;;
    tcc) cmd=(tcc -w -c -o "$out.o" "$src") ;;
    bcc) cmd=("$bcc_cc1" -0 -o "$out.s" "$src") ;;
    gcc) cmd=(gcc -std=gnu89 -O0 -w -S -o "$out.s" "$src") ;;
    limit) cmd=(sh -c 'exec "$0" "$1" <"$2" >"$3"' "$data/rw_limit" "$ratio" "$src" "$out.out") ;;
  esac
  t0=$(date +%s%N)
  /usr/bin/time -f %M -o "$data/out/mem" "${cmd[@]}" >/dev/null 2>"$data/out/$tool.err" || rc=$?
  t1=$(date +%s%N)
  [ "$rc" = 0 ] || die "$tool fails (status $rc) on $src: $(head -c 300 "$data/out/$tool.err")"
  echo "$tool $(( (t1 - t0) / 1000 )) $(tail -n 1 "$data/out/mem")" >>"$results"
}

printf 'vek benchmark: %d runs per tool, tools alternating; median wall time, peak RSS\n' "$runs"
printf 'host: %s, %s CPUs\n' "$(uname -sr)" "$(nproc)"
printf 'peers: tcc -c; bcc compiler stage (%s -0); gcc -std=gnu89 -O0 -S up to %s lines\n' \
  "$bcc_cc1" "$gcc_max"
declare -A median_us line_count
for n in "${sizes[@]}"; do
  src=$(source_for "$n")
  lines=$(wc -l <"$src")
  line_count[$n]=$lines
  bytes=$(wc -c <"$src")
  tools=()
  ratio=8
  if [ -n "$vek" ]; then
    if check_vek "$src"; then
      tools+=(vek)
      if [ -n "$plain" ]; then tools+=(plain); fi
      ratio=$(awk -v o="$(wc -c <"$data/out/check.mac")" -v i="$bytes" 'BEGIN {printf "%.3f", o / i}')
    else
      say "bench: vek is left out at $n lines"
    fi
  fi
  tools+=(tcc bcc limit)
  if [ "$gcc_max" -gt 0 ] && [ "$n" -le "$gcc_max" ]; then tools+=(gcc); fi

  results=$data/out/results.$n
  : >"$results"
  for ((r = 0; r < runs; r++)); do
    # Rotate the order every round so no tool always runs first (or right after another).
    for ((k = 0; k < ${#tools[@]}; k++)); do
      run_one "${tools[$(((k + r) % ${#tools[@]}))]}" "$src"
    done
  done

  printf '\n%d lines, %d bytes (%s); vek output/input = %s (limit writes that ratio)\n' \
    "$lines" "$bytes" "$(basename "$src")" "$ratio"
  printf '  %-6s %10s %14s %10s %10s\n' tool "median s" "lines/s" "peak KiB" "fastest s"
  for tool in "${tools[@]}"; do
    read -r med mem fastest < <(awk -v t="$tool" '$1 == t {print $2, $3}' "$results" | sort -n |
      awk '{ts[NR] = $1; if ($2 > m) m = $2}
           END {if (NR % 2) x = ts[(NR + 1) / 2]; else x = (ts[NR / 2] + ts[NR / 2 + 1]) / 2;
                printf "%d %d %d\n", x, m, ts[1]}')
    median_us[$tool.$n]=$med
    printf '  %-6s %10.4f %14.0f %10d %10.4f\n' "$tool" "$(awk -v u="$med" 'BEGIN {print u / 1e6}')" \
      "$(awk -v u="$med" -v l="$lines" 'BEGIN {print l / (u / 1e6)}')" "$mem" \
      "$(awk -v u="$fastest" 'BEGIN {print u / 1e6}')"
  done
  if [ -n "${median_us[plain.$n]:-}" ] && [ -n "${median_us[tcc.$n]:-}" ]; then
    printf '  speed plain/tcc  %6.2f\n' \
      "$(awk -v v="${median_us[plain.$n]}" -v p="${median_us[tcc.$n]}" 'BEGIN {print p / v}')"
  fi
  if [ -n "${median_us[vek.$n]:-}" ]; then
    for peer in tcc bcc limit gcc; do
      [ -n "${median_us[$peer.$n]:-}" ] || continue
      printf '  speed vek/%-6s %6.2f\n' "$peer" \
        "$(awk -v v="${median_us[vek.$n]}" -v p="${median_us[$peer.$n]}" 'BEGIN {print p / v}')"
    done
  fi
done

# Linearity: each tenfold size step should cost no more than about ten times the time.
printf '\n'
prev=""
for n in "${sizes[@]}"; do
  if [ -n "$prev" ] && [ -n "${median_us[vek.$n]:-}" ] && [ -n "${median_us[vek.$prev]:-}" ]; then
    printf 'vek time at %d lines / at %d lines = %.2f for %.2f times the lines\n' \
      "${line_count[$n]}" "${line_count[$prev]}" \
      "$(awk -v a="${median_us[vek.$n]}" -v b="${median_us[vek.$prev]}" 'BEGIN {print a / b}')" \
      "$(awk -v a="${line_count[$n]}" -v b="${line_count[$prev]}" 'BEGIN {print a / b}')"
  fi
  prev=$n
done
