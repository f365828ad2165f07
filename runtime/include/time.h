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
