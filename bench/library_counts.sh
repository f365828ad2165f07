#!/usr/bin/env bash
# Instructions the C library spends on its hot paths, counted with vek86 -c:
# its last line gives the instructions run and the DOS bytes charged, whose
# sum is the least budget the program finishes within. Each figure is that
# sum for a program doing the work minus the same for the program with the
# work taken out, divided by the number of times it was done. DOS services
# count by the bytes they move, as vek86 charges them. Prints:
#   - memcpy and memset of 1,000 bytes, strlen of a 1,000-byte string: per call;
#   - printf("%d\n", n) over 1,000 values from -32768 up: per call;
#   - printf("%ld\n", ...) over 1,000 longs, the high word from -32768 up:
#     per call;
#   - sscanf("-12345", "%d", &c): per call;
#   - the long operations the run time's routines do (longops.asm), each
#     statement d = l OP r with l 123456789 and r a one-word (1000) or a
#     two-word (3000000) long, or a shift count: per statement, the loads,
#     the call and the store included;
#   - fgetc over a 100 KB text file (lines of 62 bytes and CR LF): per byte.
# Usage: bench/library_counts.sh [BUILD_DIR]   (default build)
set -euo pipefail
build=$(realpath "${1:-build}")
vekrun=$build/runner/vekrun
vek86=$build/runner/vek86
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The 100 KB file: 1,600 lines of 62 letters and CR LF (102,400 bytes).
python3 -c "
import sys
line = bytes(97 + (i % 26) for i in range(62)) + b'\r\n'
sys.stdout.buffer.write(line * 1600)" >"$work/TEXT.TXT"

# instructions NAME: the least budget within which NAME.COM ends by itself,
# N + M of the count line "instructions executed: N, DOS bytes: M".
instructions() {
  "$vek86" -c -d "$work" "$work/$1.COM" 2>&1 >/dev/null | tail -n 1 |
    awk -F'[:,] *' '/^instructions executed: / { print $2 + $4 }'
}

# program NAME TIMES WORK: a program that sets up, then does WORK (a
# statement using the variables below) TIMES times, built into NAME.COM.
program() {
  cat >"$work/$1.c" <<PROGRAM
#include <stdio.h>
#include <string.h>
char a[1001], b[1001];
long l = 123456789L, m = 1000L, w = 3000000L, d;
int k = 5;
main()
{
	FILE *fp;
	int i, c, n;

	memset(a, 'x', 1000);
	fp = fopen("text.txt", "r");
	n = -32768;
	for (i = 0; i < $2; i++)
		$3;
	fclose(fp);
	printf("");
	return 0;
}
PROGRAM
  (cd "$work" && "$vekrun" -o "$1.COM" "$1.c" >/dev/null)
}

# per NAME TIMES UNITS WORK: prints the instructions per unit of WORK.
per() {
  program with "$2" "$4"
  program without "$2" ""
  local with without
  with=$(instructions with)
  without=$(instructions without)
  printf '%-32s %8s instructions\n' "$1" \
    "$(awk -v w="$with" -v wo="$without" -v u="$3" 'BEGIN { printf "%.1f", (w - wo) / u }')"
}

per "memcpy, 1,000 bytes (a call)" 10 10 "memcpy(b, a, 1000)"
per "memset, 1,000 bytes (a call)" 10 10 "memset(b, i, 1000)"
per "strlen, 1,000 bytes (a call)" 10 10 "c = strlen(a)"
per 'printf("%d\n", n) (a call)' 1000 1000 'printf("%d\n", n += 65)'
per 'printf("%ld\n", l) (a call)' 1000 1000 'printf("%ld\n", n += 65, i)'
per 'sscanf("-12345", "%d") (a call)' 1000 1000 'sscanf("-12345", "%d", &c)'
per "fgetc, 100 KB text (a byte)" 1 102400 "while ((c = fgetc(fp)) != EOF) n++"
per "d = l * m (one-word m)" 1000 1000 "d = l * m"
per "d = l * w (two-word w)" 1000 1000 "d = l * w"
per "d = l / m (one-word m)" 1000 1000 "d = l / m"
per "d = l / w (two-word w)" 1000 1000 "d = l / w"
per "d = l % m (one-word m)" 1000 1000 "d = l % m"
per "d = -l % w (two-word w)" 1000 1000 "d = -l % w"
per "d = l << k (k 5)" 1000 1000 "d = l << k"
per "d = l >> 20" 1000 1000 "d = l >> 20"
