#!/usr/bin/env bash
# time() at fixed instants: vek86 reads the host's clock in local time
# (TZ=UTC here), which faketime sets and holds still (-f: a clock left
# running may pass a second while vek86 starts). The expected count of
# seconds is the host's `date +%s` for the same instant; a clock past
# 2038-01-19 03:14:07 gives -1, as no time_t holds it.
#     time_faketime.sh VEKRUN VEK86
set -euo pipefail
vekrun=$1
vek86=$2
command -v faketime > /dev/null || { echo "faketime is not installed"; exit 77; }
# faketime is preloaded ahead of a sanitizer build's runtime: let it be.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/now.c" << 'SRC'
#include <stdio.h>
#include <time.h>
#include "high_word.h"
int t[2], lo, hi;
main()
{
	lo = time(t);
	hi = high();
	printf("%ld %ld %s", hi, lo, t[1], t[0], ctime(t));
	return 0;
}
SRC
here=$(cd "$(dirname "$0")" && pwd)
cp "$here/high_word.h" "$tmp/"
(cd "$tmp" && "$vekrun" -o NOW.COM now.c)
failed=0
for instant in "1980-01-01 00:00:00" "1999-12-31 23:59:59" "2000-02-29 12:34:56" \
               "2024-02-29 13:45:07" "2038-01-19 03:14:07" "2038-01-19 03:14:08" \
               "2099-12-31 23:59:59"; do
  seconds=$(TZ=UTC date -d "$instant" +%s)
  if [ "$seconds" -gt 2147483647 ]; then
    expected="-1 -1 Wed Dec 31 23:59:59 1969"
  else
    expected="$seconds $seconds $(TZ=UTC LC_ALL=C date -d "$instant" '+%a %b %e %H:%M:%S %Y')"
  fi
  got=$(cd "$tmp" && TZ=UTC faketime -f "$instant" "$vek86" NOW.COM)
  if [ "$got" != "$expected" ]; then
    echo "at $instant: expected [$expected], got [$got]"
    failed=1
  fi
done
exit $failed
