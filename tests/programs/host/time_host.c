/* Works out lib_time.out with the host's C library under TZ=UTC: reads the
   cases of lib_time.in and prints them the way lib_time.c does. The 8086's
   time_t is a 32-bit long, so an instant outside it is mktime's -1 (with
   the fields left as they were), and difftime, whose long cannot hold a
   difference of more than 68 years, gives LONG_MAX or LONG_MIN. */
#define _POSIX_C_SOURCE 200809L /* setenv, tzset */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void show(const struct tm *p) {
  printf("%d %d %d %d %d %d %d %d %d", p->tm_sec, p->tm_min, p->tm_hour, p->tm_mday, p->tm_mon,
         p->tm_year, p->tm_wday, p->tm_yday, p->tm_isdst);
}

static int same(const struct tm *a, const struct tm *b) {
  return a->tm_sec == b->tm_sec && a->tm_min == b->tm_min && a->tm_hour == b->tm_hour &&
         a->tm_mday == b->tm_mday && a->tm_mon == b->tm_mon && a->tm_year == b->tm_year &&
         a->tm_wday == b->tm_wday && a->tm_yday == b->tm_yday && a->tm_isdst == b->tm_isdst;
}

/* mktime with a 32-bit time_t. */
static long mktime32(struct tm *tm) {
  struct tm kept = *tm;
  time_t t = mktime(tm);
  if (t < -2147483648LL || t > 2147483647LL) {
    *tm = kept;
    return -1;
  }
  return (long)t;
}

int main(void) {
  char kind[8], fmt[64], buf[80];
  struct tm last, tm;
  setenv("TZ", "UTC", 1);
  tzset();
  memset(&last, 0, sizeof last);
  while (scanf("%7s", kind) == 1) {
    if (kind[0] == 't') {
      long v;
      time_t t;
      struct tm *p;
      scanf("%ld", &v);
      t = v;
      p = localtime(&t);
      printf("%ld: ", v);
      show(p);
      last = *p;
      strftime(buf, 80, "%a|%A|%b|%B|%c|%d|%H|%I|%j|%m|", p);
      printf("\n  %s", buf);
      strftime(buf, 80, "%M|%p|%S|%U|%w|%W|%x|%X|%y|%Y|%Z|%%", p);
      /* %Z names no zone on the 8086: the host's "UTC" is left out. */
      char *zone = strstr(buf, "|UTC|");
      if (zone) memmove(zone + 1, zone + 4, strlen(zone + 4) + 1);
      printf("%s\n  %s", buf, ctime(&t));
      p = gmtime(&t);
      printf("  gmtime the same: %d", same(p, &last));
      tm = *p;
      tm.tm_wday = tm.tm_yday = 99;
      v = mktime32(&tm);
      printf(", mktime back %ld, same fields %d\n", v, same(&tm, &last));
    } else if (kind[0] == 'm') {
      long v;
      memset(&tm, 0, sizeof tm);
      scanf("%d %d %d %d %d %d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
            &tm.tm_sec);
      tm.tm_wday = tm.tm_yday = 99;
      v = mktime32(&tm);
      printf("mktime %ld: ", v);
      show(&tm);
      printf(" %s", asctime(&tm));
    } else if (kind[0] == 'd') {
      long a, b;
      long long d;
      scanf("%ld %ld", &a, &b);
      d = (long long)a - b;
      if (d > 2147483647LL) d = 2147483647LL;
      if (d < -2147483648LL) d = -2147483648LL;
      printf("difftime %lld\n", d);
    } else if (kind[0] == 'f') {
      int max, n, i, ok = 1;
      scanf("%d %63s", &max, fmt);
      memset(buf, '#', 80);
      n = (int)strftime(buf, max, fmt, &last);
      for (i = max; i < 80; i++)
        if (buf[i] != '#') ok = 0;
      printf("strftime %d [%s]: %d", max, fmt, n);
      if (n) printf(" [%s]", buf);
      printf(", past max untouched %d\n", ok);
    }
  }
  return 0;
}
