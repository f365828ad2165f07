/* The routines of vek's run time that the test programs call without an
   #include and bcc's library does not have as functions, in C for bcc's
   builds of them (bench/code_cost.py). They do what vek's do: putchar and
   getchar are stdio's (bcc has them as macros only), putstr writes the
   string without a line feed and returns 0, putnum writes n in signed
   decimal and returns n. */
#include <stdio.h>

#undef putchar
#undef getchar

int putchar(c)
int c;
{
	return putc(c, stdout);
}

int getchar()
{
	return getc(stdin);
}

int putstr(s)
char *s;
{
	while (*s)
		putchar(*s++);
	return 0;
}

int putnum(n)
int n;
{
	char digits[6];
	unsigned u;
	int i;

	u = n;
	if (n < 0) {
		putchar('-');
		u = -u;
	}
	i = 0;
	do {
		digits[i++] = '0' + u % 10;
		u /= 10;
	} while (u);
	while (i)
		putchar(digits[--i]);
	return n;
}
