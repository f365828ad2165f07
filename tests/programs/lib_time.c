/* localtime, gmtime, mktime, difftime, asctime, ctime and strftime on
   fixed instants, read from lib_time.in, one case a line:
     t SECONDS      the time_t broken down, every strftime conversion, the
                    ctime text and mktime of the fields back
     m Y M D h m s  mktime of tm_year Y, tm_mon M, tm_mday D, tm_hour h,
                    tm_min m, tm_sec s: the time_t and the fields after it
     d A B          difftime(A, B)
     f MAX FMT      strftime into MAX bytes of the last 't' case's fields,
                    and whether the bytes past MAX were left alone
   A struct tm is held as nine ints, a time_t as two (low word first).
   The expected output comes from the host's C library under TZ=UTC
   (host/time_host.c, checked by host_oracle.sh), with a 32-bit time_t: an
   instant outside it is mktime's -1. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include "high_word.h"

int hi, lo;
int t[2], u[2], tm[9], last[9];
char kind[8], fmt[64], buf[80];

showtm(p)
int *p;
{
	printf("%d %d %d %d %d %d %d %d %d", p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
	return 0;
}

main()
{
	int *p, i, n, max, ok;

	while (scanf("%7s", kind) == 1) {
		if (kind[0] == 't') {
			scanf("%ld", t);
			p = localtime(t);
			printf("%ld: ", t[1], t[0]);
			showtm(p);
			memcpy(last, p, 18);
			strftime(buf, 80, "%a|%A|%b|%B|%c|%d|%H|%I|%j|%m|", p);
			printf("\n  %s", buf);
			strftime(buf, 80, "%M|%p|%S|%U|%w|%W|%x|%X|%y|%Y|%Z|%%", p);
			printf("%s\n  %s", buf, ctime(t));
			p = gmtime(t);
			printf("  gmtime the same: %d", memcmp(p, last, 18) == 0);
			memcpy(tm, p, 18);
			tm[6] = tm[7] = 99;
			lo = mktime(tm);
			hi = high();
			printf(", mktime back %ld, same fields %d\n", hi, lo, memcmp(tm, last, 18) == 0);
		} else if (kind[0] == 'm') {
			for (i = 0; i < 6; i++)
				scanf("%d", &tm[5 - i]);
			tm[6] = tm[7] = 99;
			tm[8] = 0;
			lo = mktime(tm);
			hi = high();
			printf("mktime %ld: ", hi, lo);
			showtm(tm);
			printf(" %s", asctime(tm));
		} else if (kind[0] == 'd') {
			scanf("%ld %ld", t, u);
			lo = difftime(t[1], t[0], u[1], u[0]);
			hi = high();
			printf("difftime %ld\n", hi, lo);
		} else if (kind[0] == 'f') {
			scanf("%d %63s", &max, fmt);
			memset(buf, '#', 80);
			n = strftime(buf, max, fmt, last);
			ok = 1;
			for (i = max; i < 80; i++)
				if (buf[i] != '#')
					ok = 0;
			printf("strftime %d [%s]: %d", max, fmt, n);
			if (n)
				printf(" [%s]", buf);
			printf(", past max untouched %d\n", ok);
		}
	}
	return 0;
}
