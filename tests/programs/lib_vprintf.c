/* The printf family on strings and on va_lists, and the conversions the
   host's printf cannot judge. Expected output worked out by hand from C's
   rules: snprintf writes at most its size, the zero included, and returns
   the length of the whole text; %p is a near pointer in four upper-case
   hex digits; an unknown conversion is written as it stands and takes no
   argument, not even for its '*', so the next conversion gets the next; a
   conversion cut short by the end of the format writes nothing and the
   count is of the bytes written (C leaves both open; the host's printf
   returns -1 there). */
#include <stdio.h>
#include <string.h>

char buf[16];

/* Shows buf as 12 bytes, a dot for each zero: what snprintf wrote, where
   its zero went and that the bytes after it are untouched. */
show(n)
int n;
{
	int i;

	printf("%d [", n);
	for (i = 0; i < 12; i++)
		if (buf[i])
			putchar(buf[i]);
		else
			putchar('.');
	printf("]\n");
}

fill()
{
	memset(buf, '#', 15);
	buf[15] = 0;
}

/* A routine of its own with a variable number of arguments, handing them
   on as a va_list: the first argument after the format lies one word
   below the format. */
tell(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	printf("tell: ");
	return vprintf(*ap, ap - 1);
}

tellf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return vfprintf(stdout, *ap, ap - 1);
}

tells(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return vsprintf(buf, *ap, ap - 1);
}

tellsn(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return vsnprintf(buf, 6, *ap, ap - 1);
}

main()
{
	char *p;
	int n;

	fill();
	show(snprintf(buf, 6, "%d-%s", 1234, "abcdef"));
	fill();
	show(snprintf(buf, 12, "%d-%s", 1234, "abcdef"));
	fill();
	show(snprintf(buf, 11, "%d-%s", 1234, "abcdef"));
	fill();
	show(snprintf(buf, 1, "%d", 5));
	fill();
	show(snprintf(buf, 0, "%d", 5));
	show(snprintf(0, 0, "%5d", 5));
	fill();
	show(snprintf(buf, 4, "%ld", 1, 0));
	fill();
	show(sprintf(buf, "%x|%c", 0xBEEF, 'z'));
	fill();
	show(tells("%s=%d", "ab", -3));
	fill();
	show(tellsn("%s=%d", "ab", -300));
	printf("%d\n", tell("%d %s %u\n", -1, "two", -1));
	printf("%d\n", tellf("%ld|%05d\n", 2, 0, 42));
	p = 4660;
	printf("[%p] [%p] [%8p] [%-6p|]\n", p, 0, 10, 0xFFFF);
	printf("[%*y %d] [%.*y|%d] [%ly|%d] [%-5q|%s]\n", 7, 8, 9, "s");
	printf("[%c%c%c] [%5%] [%3c|%-3c|]\n", 'a', 'b', 'c', 'x', 'y');
	printf("[%*d|%-*d] [%.*d] [%*.*d]\n", 4, 1, 4, 2, 3, 7, -6, 2, 5);
	printf("[%ld %ld %s]\n", 0, 1, -1, -1, "after two longs");
	n = printf("[abc%");
	n += printf("][%l");
	n += printf("][%-5.2");
	n += printf("]");
	printf(" %d\n", n);
	return 0;
}
