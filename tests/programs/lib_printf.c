/* printf against the host's printf: each line of the input is a format and
   up to two arguments (a number, or a string after a '"'), separated by
   tabs; the program prints the format applied to them, then "|" and what
   printf returned. host/printf_host.c prints the same with the host's printf
   on the same 16-bit values, which is how lib_printf.out was made. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The argument in the text at s: its address after a '"', else its value. */
arg(s)
char *s;
{
	if (!s)
		return 0;
	if (*s == '"')
		return s + 1;
	return atoi(s);
}

/* Cuts the text at the next tab; the text after it, or NULL. */
field(s)
char *s;
{
	s = strchr(s, '\t');
	if (s)
		*s++ = 0;
	return s;
}

main()
{
	char line[128], *a, *b;
	int n;

	while (fgets(line, 128, stdin)) {
		a = strchr(line, '\n');
		if (a)
			*a = 0;
		a = field(line);
		b = 0;
		if (a)
			b = field(a);
		n = printf(line, arg(a), arg(b));
		printf("|%d\n", n);
	}
	return 0;
}
