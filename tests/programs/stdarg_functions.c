/* Functions of the program's own with a variable number of arguments,
   through stdarg.h: the named parameters are found whatever the count of
   the others, va_arg steps through ints, unsigneds, longs, pointers and
   the promoted chars and shorts, and a va_list is what vprintf and its
   kin take. Expected output from host gcc (host_expect.sh): every int
   stays within 16 bits and every long within 32. */
#include <stdio.h>
#include <stdarg.h>

/* The sum of n ints. */
int sum(int n, ...)
{
	va_list ap;
	int s = 0;

	va_start(ap, n);
	while (n-- > 0)
		s += va_arg(ap, int);
	va_end(ap);
	return s;
}

/* The largest of a list ended by a 0; -1 for an empty one. The return from
   inside the loop leaves with the copies and the locals still pushed. */
int max_of(int first, ...)
{
	va_list ap;
	int best, x;

	if (first == 0)
		return -1;
	best = first;
	va_start(ap, first);
	for (;;) {
		x = va_arg(ap, int);
		if (x == 0) {
			va_end(ap);
			return best;
		}
		if (x > best)
			best = x;
	}
}

/* A logger: a tag and a count of its own before the format, the rest
   handed on to vfprintf as a va_list. */
int lines_logged;

void log_line(const char *tag, int level, const char *fmt, ...)
{
	va_list ap;

	lines_logged++;
	fprintf(stdout, "%d %s/%d: ", lines_logged, tag, level);
	va_start(ap, fmt);
	vfprintf(stdout, fmt, ap);
	va_end(ap);
	putchar('\n');
}

/* Into a buffer through vsprintf and vsnprintf. */
char text[40];

int format_into(int size, const char *fmt, ...)
{
	va_list ap;
	int n;

	va_start(ap, fmt);
	if (size < 0)
		n = vsprintf(text, fmt, ap);
	else
		n = vsnprintf(text, size, fmt, ap);
	va_end(ap);
	return n;
}

/* Named parameters of each kind before the "...": a char, a pointer, an
   int changed in the body, read before and after va_start; then a list of
   kinds named by letters: i int, u unsigned, s string, p pointer to int,
   c a char (promoted to int). */
int describe(char mark, const char *kinds, int width, ...)
{
	va_list ap;
	int count = 0;
	int *ip;

	printf("%c%d:", mark, width);
	width = width * 2;
	va_start(ap, width);
	for (; *kinds; kinds++) {
		switch (*kinds) {
		case 'i':
			printf(" %*d", width, va_arg(ap, int));
			break;
		case 'u':
			printf(" %u", va_arg(ap, unsigned));
			break;
		case 's':
			printf(" [%s]", va_arg(ap, char *));
			break;
		case 'p':
			ip = va_arg(ap, int *);
			printf(" *p=%d", *ip);
			*ip = *ip + 1;
			break;
		case 'c':
			printf(" '%c'=%d", va_arg(ap, int), 0);
			break;
		}
		count++;
	}
	va_end(ap);
	printf(" (%c%d)\n", mark, width);
	return count;
}

/* va_copy: the list walked twice, the copy first. */
void twice(int n, ...)
{
	va_list ap, again;
	int i;

	va_start(ap, n);
	va_copy(again, ap);
	for (i = 0; i < n; i++)
		printf("%d ", va_arg(again, int));
	va_end(again);
	for (i = 0; i < n; i++)
		printf("%d ", -va_arg(ap, int));
	va_end(ap);
	putchar('\n');
}

/* One variadic function calling another, and itself. */
int nested(int depth, ...)
{
	va_list ap;
	int a, b;

	va_start(ap, depth);
	a = va_arg(ap, int);
	b = va_arg(ap, int);
	va_end(ap);
	if (depth == 0)
		return sum(3, a, b, 100);
	return nested(depth - 1, a + 1, b * 2) + sum(2, a, b);
}

/* The promoted values of signed and unsigned chars and of shorts, read back
   as ints. */
void promoted(int n, ...)
{
	va_list ap;

	va_start(ap, n);
	while (n-- > 0)
		printf("%d ", va_arg(ap, int));
	va_end(ap);
	putchar('\n');
}

/* Longs: four bytes, the high word pushed first, both as variable
   arguments and as a named parameter before them; ints between them. */
long long_sum(int n, ...)
{
	va_list ap;
	long s = 0;

	va_start(ap, n);
	while (n-- > 0)
		s += va_arg(ap, long);
	va_end(ap);
	return s;
}

void long_pairs(long base, int pairs, ...)
{
	va_list ap;
	long x;
	int k;

	va_start(ap, pairs);
	printf("%ld:", base);
	while (pairs-- > 0) {
		x = va_arg(ap, long);
		k = va_arg(ap, int);
		printf(" %ld", base + x * k);
	}
	va_end(ap);
	putchar('\n');
}

int main()
{
	char c = -5;
	unsigned char uc = 200;
	short sh = -1234;
	int k = 7;
	int (*fp)(int, ...) = sum;

	printf("%d %d %d %d\n", sum(0), sum(1, 5), sum(4, 1, 2, 3, -10),
	    sum(12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
	printf("%d %d %d %d\n", max_of(0), max_of(3, 0), max_of(3, 9, -4, 12, 2, 0),
	    max_of(-7, -2, -9, 0));
	log_line("net", 2, "no arguments");
	log_line("disk", 1, "%s is %d%% full", "C:", 93);
	log_line("cpu", 3, "%c%c%c %x %5d|%-4d|", 'a', 'b', 'c', 0x7fff, -42, 8);
	printf("%d [%s]\n", format_into(-1, "%d+%d=%d", 2, 3, 5), text);
	printf("%d [%s]\n", format_into(6, "%s-%s", "abcd", "efgh"), text);
	printf("%d\n", describe('x', "iusc", 3, -12, 40000u, "str", 'Q'));
	printf("%d\n", describe('y', "", 1));
	printf("%d\n", describe('z', "pip", 2, &k, 5, &k));
	printf("k=%d\n", k);
	twice(3, 10, 20, 30);
	twice(0);
	printf("%d\n", nested(3, 1, 1));
	promoted(4, c, uc, sh, 'z');
	printf("%d %d\n", fp(3, 1, 2, 3), (*fp)(1, -1));
	printf("%ld %ld\n", long_sum(3, 100000L, -7L, 70000L), long_sum(1, -2147483647L - 1));
	long_pairs(123456789L, 3, 5L, 1, -100000L, 2, 65536L, -3);
	log_line("long", 4, "%ld|%lu|%lx", -305419896L, 4000000000UL, 0x7fff0001L);
	return 0;
}
