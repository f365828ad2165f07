/* The time routines with struct tm by its members: gmtime and localtime of
   fixed instants (the same, with no time zone), the fields set by hand and
   normalised by mktime (a 32nd of December, a 13th month, negative
   minutes), which also fills in the weekday and the day of the year,
   asctime and ctime, and strftime's common conversions into a record of a
   program's own. The members lie as nine ints in C's order, as the library
   writes them: the record read as an array of ints has the same values.
   Expected output: its own source on the host under TZ=UTC
   (host_oracle.sh); every instant fits a 32-bit time_t. */
#include <stdio.h>
#include <stddef.h>
#include <string.h>
#include <time.h>

static const long instants[] = {0L, 951782400L, 1000000000L, 2147483647L, -86400L};

static void show(const struct tm *t)
{
	char text[100];

	strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %a %b, day %j, %A %B, %I %p, week %U/%W, %y %w",
	    t);
	printf("  %s\n", text);
}

int main(void)
{
	struct tm fields, *t;
	time_t when;
	int i, same;

	for (i = 0; i < (int)(sizeof instants / sizeof instants[0]); i++) {
		when = instants[i];
		t = gmtime(&when);
		printf("%ld: %d-%d-%d %d:%d:%d wday %d yday %d isdst %d\n", instants[i],
		    t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec,
		    t->tm_wday, t->tm_yday, t->tm_isdst);
		show(t);
		printf("  asctime %s", asctime(t));
		t = localtime(&when);
		printf("  localtime the same %d, ctime %s", mktime(t) == when, ctime(&when));
	}

	memset(&fields, 0, sizeof fields);
	fields.tm_year = 99;
	fields.tm_mon = 11;
	fields.tm_mday = 32; /* the first of January 2000 */
	fields.tm_hour = 12;
	fields.tm_min = -30; /* half past eleven */
	when = mktime(&fields);
	printf("mktime %ld: %d-%d-%d %d:%d wday %d yday %d\n", (long)when, fields.tm_year + 1900,
	    fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_wday,
	    fields.tm_yday);
	fields.tm_mon = 13; /* February of the next year */
	fields.tm_mday = 29;
	when = mktime(&fields);
	printf("mktime %ld: %d-%d-%d\n", (long)when, fields.tm_year + 1900, fields.tm_mon + 1,
	    fields.tm_mday);
	show(&fields);

	same = 1;
	t = gmtime(&when);
	for (i = 0; i < 9; i++) {
		const int *member[9];

		member[0] = &t->tm_sec, member[1] = &t->tm_min, member[2] = &t->tm_hour;
		member[3] = &t->tm_mday, member[4] = &t->tm_mon, member[5] = &t->tm_year;
		member[6] = &t->tm_wday, member[7] = &t->tm_yday, member[8] = &t->tm_isdst;
		if (member[i] != (const int *)t + i || *member[i] != ((const int *)t)[i])
			same = 0;
	}
	printf("nine ints in order: %d, tm_isdst after eight: %d\n", same,
	    offsetof(struct tm, tm_isdst) == 8 * sizeof(int));
	return 0;
}
