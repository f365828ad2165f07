/* Logging with variable arguments: a logger record, vsprintf through a
   va_list, and routines that walk their own lists of ints, longs and strings. */
#include <stdio.h>
#include <stdarg.h>
#include <string.h>

/* Messages go from log_at to vlog, which drops those below the logger's minimum level and formats
   the rest into the logger's own buffer before printing. sum and join walk their lists themselves,
   one stopping at a count, the other at a null pointer. main returns 0 only if exactly three lines
   were logged. */
enum level { DEBUG, INFO, WARN, ERROR };
static const char *const names[] = {"debug", "info", "warn", "error"};

struct logger {
    enum level min;
    char prefix[12];
    unsigned long lines;
    long bytes;
    char last[96];
};

static int vlog(struct logger *lg, enum level lv, const char *fmt, va_list ap)
{
    int n;
    /* A dropped message leaves last and both totals untouched, so main's final print still shows
       the ERROR line. */
    if (lv < lg->min) return 0;
    n = sprintf(lg->last, "%s[%-5s] ", lg->prefix, names[lv]);
    n += vsprintf(lg->last + n, fmt, ap);
    lg->lines++;
    /* The newline puts adds is not counted: main's first line gives 5 + 8 + 32 = 45. */
    lg->bytes += n;
    puts(lg->last);
    return n;
}

static int log_at(struct logger *lg, enum level lv, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vlog(lg, lv, fmt, ap);
    va_end(ap);
    return n;
}

/* count is the number of kind and value pairs: main's four give 30000 + 100000 + 5 - 5 = 130000. */
static long sum(int count, ...)
{
    va_list ap;
    long total = 0;
    int i;
    va_start(ap, count);
    for (i = 0; i < count; i++) {
        int kind = va_arg(ap, int);
        if (kind == 'l') total += va_arg(ap, long);
        else if (kind == 's') total += (long)strlen(va_arg(ap, char *));
        else total += va_arg(ap, int);
    }
    va_end(ap);
    return total;
}

static char *join(char *out, const char *sep, ...)
{
    va_list ap;
    const char *s;
    int first = 1;
    *out = '\0';
    va_start(ap, sep);
    while ((s = va_arg(ap, const char *)) != NULL) {
        if (!first) strcat(out, sep);
        strcat(out, s);
        first = 0;
    }
    va_end(ap);
    return out;
}

int main(void)
{
    struct logger lg = {INFO, "app: "};
    char buf[64];
    int n;
    log_at(&lg, DEBUG, "hidden %d", 1);
    n = log_at(&lg, INFO, "started with %d args, mode '%s'", 3, "fast");
    log_at(&lg, WARN, "long value %ld, unsigned %lu, hex %lx", -123456L, 4000000000UL, 0xDEADBEEFUL);
    log_at(&lg, ERROR, "%c%c%c %5.2s| %-6d| %06d| %+d", 'a', 'b', 'c', "xyz", 42, -42, 7);
    printf("first line %d bytes; lines %lu, bytes %ld\n", n, lg.lines, lg.bytes);
    printf("sum %ld\n", sum(4, 'i', 30000, 'l', 100000L, 's', "hello", 'i', -5));
    /* The cast makes the end marker a pointer, as va_arg reads it; a bare NULL may be a plain int. */
    printf("join '%s'\n", join(buf, ", ", "one", "two", "three", (char *)NULL));
    lg.min = ERROR;
    log_at(&lg, WARN, "dropped");
    printf("last '%s'\n", lg.last);
    return lg.lines == 3 ? 0 : 1;
}
