/* time.h for C: the library's header (the one the dialect reads), whole,
   then its types and the prototypes of its routines. time_t and clock_t
   are longs; difftime gives a long count of seconds. struct tm has the
   library's nine ints as its members, in their order. */
/* time.h: the time routines. A time_t is a long (4 bytes, low word first)
   counting seconds since 1970-01-01 00:00:00 local time; DOS knows no time
   zone, so localtime and gmtime are the same. A struct tm is nine ints, in
   order tm_sec tm_min tm_hour tm_mday tm_mon tm_year tm_wday tm_yday
   tm_isdst (18 bytes; today's programs hold it as int tm[9]). Routines:
   time(tp), localtime(tp), gmtime(tp), mktime(tm), difftime(a, b) (a long
   count of seconds: there is no floating point), asctime(tm), ctime(tp),
   strftime(buf, max, fmt, tm), and clock, which counts hundredths of a
   second from the program's first call of it, in a long. */
#ifndef CLOCKS_PER_SEC
#define CLOCKS_PER_SEC 100
#endif
#ifndef NULL
#define NULL 0
#endif
#ifndef _VEK_TIME_T
#define _VEK_TIME_T
typedef long time_t;
typedef long clock_t;
#endif
#ifndef _VEK_STRUCT_TM
#define _VEK_STRUCT_TM
struct tm {
	int tm_sec;   /* 0 to 59 (60 for a leap second) */
	int tm_min;   /* 0 to 59 */
	int tm_hour;  /* 0 to 23 */
	int tm_mday;  /* 1 to 31 */
	int tm_mon;   /* 0 to 11 */
	int tm_year;  /* since 1900 */
	int tm_wday;  /* 0 to 6, 0 a Sunday */
	int tm_yday;  /* 0 to 365 */
	int tm_isdst; /* 0: DOS knows no summer time */
};
#endif
time_t time(time_t *tp);
clock_t clock(void);
long difftime(time_t a, time_t b);
time_t mktime(struct tm *tm);
struct tm *localtime(const time_t *tp);
struct tm *gmtime(const time_t *tp);
char *asctime(const struct tm *tm);
char *ctime(const time_t *tp);
unsigned strftime(char *s, unsigned max, const char *format, const struct tm *tm);
