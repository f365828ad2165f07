/* The vek dialect's own functions with "..." and stdarg.h: named
   parameters before the list, and a list handed on to vsprintf. Expected
   output from host gcc (host_expect.sh). */
#include <stdio.h>
#include <stdarg.h>

char line[60];

int total(int n, ...)
{
	va_list ap;
	int s;

	s = 0;
	va_start(ap, n);
	while (n > 0) {
		s = s * 10 + va_arg(ap, int);
		n--;
	}
	va_end(ap);
	return s;
}

int say(char *who, char *format, ...)
{
	va_list ap;
	int n;

	va_start(ap, format);
	n = sprintf(line, "%s: ", who);
	n += vsprintf(line + n, format, ap);
	va_end(ap);
	return n;
}

main()
{
	printf("%d %d\n", total(3, 100, 20, 3), total(0));
	printf("%d [%s]\n", say("to", "%d-%c-%s", 12, 'q', "end"), line);
	printf("%d [%s]\n", say("x", "none"), line);
	return 0;
}
