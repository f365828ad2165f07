/* A date calculator: day numbers from a 2-D table of month lengths,
   mktime, strftime, gmtime and asctime on struct tm. */
#include <stdio.h>
#include <time.h>
#include <string.h>

/* Checks the C library's calendar against day counts worked out by hand. show prints both for each
   date in a table; main then tests how mktime normalises fields out of range and feeds its result
   to gmtime and asctime. The order of this table follows tm_wday, with Sunday as 0. */
static const char *const wday[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
static const int mdays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

static int leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

/* Counts days from 1970-01-01, which is day 0. For 1980-02-29: ten years with two leap days give
   3652, January adds 31, and 29 - 1 makes 3711. */
static long day_number(int y, int m, int d)
{
    long n = 0;
    int i;
    for (i = 1970; i < y; i++) n += leap(i) ? 366 : 365;
    for (i = 0; i < m - 1; i++) n += mdays[leap(y)][i];
    return n + d - 1;
}

struct date { int y, m, d; };

static void show(const struct date *dt)
{
    struct tm t;
    time_t when;
    char buf[64];
    memset(&t, 0, sizeof t);
    t.tm_year = dt->y - 1900;
    t.tm_mon = dt->m - 1;
    t.tm_mday = dt->d;
    /* Noon keeps a daylight saving shift of an hour from changing the date; -1 below leaves that
       question to mktime. */
    t.tm_hour = 12;
    t.tm_isdst = -1;
    /* Must come before the printing: mktime fills in tm_wday and tm_yday, which are still zero
       here. */
    when = mktime(&t);
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %a %j", &t);
    printf("%04d-%02d-%02d day %ld yday %d %s %s | %s\n", dt->y, dt->m, dt->d,
           day_number(dt->y, dt->m, dt->d), t.tm_yday, wday[t.tm_wday],
           when == (time_t)-1 ? "bad" : "ok", buf);
    if (when != (time_t)-1)
        printf("  seconds %ld, days %ld\n", (long)when, (long)(when / 86400L));
}

int main(void)
{
    static const struct date dates[] = {
        {1970, 1, 1}, {1980, 2, 29}, {1999, 12, 31}, {2000, 3, 1},
        {2024, 7, 15}, {2037, 12, 31},
    };
    struct tm t, *g;
    time_t x;
    int i;
    for (i = 0; i < (int)(sizeof dates / sizeof dates[0]); i++) show(&dates[i]);
    /* normalisation: 40 days after 2021-01-25, and minute overflow */
    memset(&t, 0, sizeof t);
    /* Day 65 of January becomes 6 March, and 125 minutes become 2:05. */
    t.tm_year = 121; t.tm_mon = 0; t.tm_mday = 25 + 40; t.tm_min = 125; t.tm_isdst = -1;
    x = mktime(&t);
    printf("normalised %d-%d-%d %d:%02d wday %s\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, wday[t.tm_wday]);
    g = gmtime(&x);
    printf("gmtime %d/%d/%d %02d:%02d:%02d\n", g->tm_mday, g->tm_mon + 1, g->tm_year + 1900,
           g->tm_hour, g->tm_min, g->tm_sec);
    x += 86400L * 365;
    /* gmtime may reuse its storage, so the earlier result is printed before this call. */
    g = gmtime(&x);
    /* asctime ends its text with a newline, so the format has none. */
    printf("a year on: %s", asctime(g));
    printf("difftime %ld\n", (long)difftime(x, (time_t)0));
    return 0;
}
