/* The time routines in C: time_t and clock_t are longs, which time,
   clock, mktime and difftime give and take whole, and a struct tm has
   C's members (the dialect's two-word forms and int arrays are lib_time's
   and lib_timenow's). The clock varies, so the
   program checks consistency where it reads it and values where the
   instants are fixed: 2000-01-01 00:00:00 is 946684800 seconds, one day
   86400, and times more than 68 years apart give difftime's LONG_MAX or
   LONG_MIN. Expected output worked out by hand. */
#include <stdio.h>
#include <time.h>

int main(void)
{
	time_t now, again, t;
	clock_t first, later;
	struct tm fields = {0}, *tm;
	char text[32];
	long d;

	first = clock();
	again = time(&now);
	printf("time returns what it stores: %d, from 1980: %d\n", again == now,
	       now >= 315532800L);
	tm = localtime(&now);
	printf("mktime gives it back: %d\n", mktime(tm) == now);
	d = difftime(time(NULL), now);
	printf("difftime a moment later: %d\n", d >= 0 && d <= 2);
	fields.tm_mday = 1;
	fields.tm_year = 100;
	t = mktime(&fields);
	printf("2000-01-01: %ld, %s", t, ctime(&t));
	t += 86400L * 59;
	tm = gmtime(&t);
	printf("59 days on: %d-%d, day %d of the year\n", tm->tm_mon + 1, tm->tm_mday, tm->tm_yday);
	strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %j %a", tm);
	printf("strftime: %s\n", text);
	printf("difftime: %ld %ld %ld %ld\n", difftime(t, t - 86400L), difftime(0L, 2147483647L),
	       difftime(2147483647L, -2147483647L - 1), difftime(-2147483647L - 1, 1L));
	later = clock();
	printf("clock from 0, never back: %ld %d\n", first, later >= first && later < 3000);
	printf("sizes: %d %d %d, CLOCKS_PER_SEC %d\n", (int)sizeof(time_t), (int)sizeof(clock_t),
	       (int)sizeof(struct tm), CLOCKS_PER_SEC);
	return 0;
}
