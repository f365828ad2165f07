/* sscanf, scanf and fscanf: numbers in each base with signs and widths,
   strings, characters, scan sets, %n, * and literal bytes, the count they
   return (EOF when the input ends before the first conversion), and the
   byte that stops a conversion left for the next one. The longs take two
   words here and a long on the host. Expected output: the host's C library
   (host_expect.sh); no value leaves 16 bits except the longs, which stay
   within 32. */
#include <stdio.h>
#include <string.h>

int a, b, c, n, r;
char s1[16], s2[16];

clear()
{
	a = b = c = n = -7;
	memset(s1, 0, 16);
	memset(s2, 0, 16);
	s1[0] = s2[0] = '-';
}

show(what)
char *what;
{
	printf("%-22s %d: %d %d %d [%s] [%s] n=%d\n", what, r, a, b, c, s1, s2, n);
	clear();
}

#ifdef __GNUC__
longs()
{
	long x, y, z;

	r = sscanf("100000 -2147483648 4294967295", "%ld %ld %lu", &x, &y, &z);
	printf("longs %d: %ld %ld %lu\n", r, x, y, z);
	r = sscanf("1234567 -0x12345", "%5ld%*d %lx", &x, &y);
	printf("longs %d: %ld %ld\n", r, x, y);
}
#else
longs()
{
	int x[2], y[2], z[2];

	r = sscanf("100000 -2147483648 4294967295", "%ld %ld %lu", x, y, z);
	printf("longs %d: %ld %ld %lu\n", r, x[1], x[0], y[1], y[0], z[1], z[0]);
	r = sscanf("1234567 -0x12345", "%5ld%*d %lx", x, y);
	printf("longs %d: %ld %ld\n", r, x[1], x[0], y[1], y[0]);
}
#endif

main()
{
	clear();
	r = sscanf("  42 -17 +5", "%d %d %d", &a, &b, &c);
	show("three ints");
	r = sscanf("12345678", "%3d%2d%d", &a, &b, &c);
	show("widths");
	r = sscanf("ff 0x1A 777", "%x %x %o", &a, &b, &c);
	show("hex and octal");
	r = sscanf("-0x1f +12 65535", "%x %u %u", &a, &b, &c);
	printf("signed hex, %%u %d: %d %u %u\n", r, a, b, c);
	clear();
	r = sscanf("0x1f 017 -9", "%i %i %i", &a, &b, &c);
	show("%i in three bases");
	r = sscanf("0x", "%i%s", &a, s1);
	show("%i of 0x alone");
	r = sscanf("hello world", "%s %s", s1, s2);
	show("strings");
	r = sscanf("abcdef", "%3s%s", s1, s2);
	show("string width");
	r = sscanf("xyz", "%2c%c", s1, s2);
	show("characters");
	r = sscanf("   q", " %c", s1);
	show("blank then %c");
	r = sscanf("a1b2", "%[a-z]%d%[^0-9]%d", s1, &a, s2, &b);
	show("scan sets");
	r = sscanf("]x]y", "%[]x]%[^]]", s1, s2);
	show("] in a set");
	r = sscanf("abc123 z", "%*[a-z]%d%n", &a, &n);
	show("%* and %n");
	r = sscanf("10:20", "%d:%d", &a, &b);
	show("literal");
	r = sscanf("10-20", "%d:%d", &a, &b);
	show("literal mismatch");
	r = sscanf("5 %", "%d %%", &a);
	show("%%");
	r = sscanf("12 34", "%*d %d", &a);
	show("suppressed");
	r = sscanf("123abc", "%2d%s", &a, s1);
	show("stop byte kept");
	r = sscanf("abc", "%d", &a);
	show("no digits");
	r = sscanf("", "%d", &a);
	show("empty");
	r = sscanf("   ", "%d", &a);
	show("blanks only");
	r = sscanf("7", "%d %d", &a, &b);
	show("ends after one");
	longs();
	/* standard input: a count, that many numbers, a word and a line */
	r = scanf("%d", &n);
	printf("count %d %d:", r, n);
	for (c = 0; c < n && scanf("%d", &a) == 1; c++)
		printf(" %d", a);
	r = fscanf(stdin, "%s %[^\n]", s1, s2);
	printf("\nword and line %d [%s] [%s]\n", r, s1, s2);
	r = scanf("%d", &a);
	printf("at the end %d\n", r);
	return 0;
}
