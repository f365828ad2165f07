/*
 * strings.c -- string functions written in the dialect vek accepts.
 *
 * Prints (the same text is in strings.out):
 *   vek compiles C
 *   14
 *   C selipmoc kev
 *   C SELIPMOC KEV
 *   -1 0 1
 *   4 -1
 *   -32768 0 1234
 */

/* Returns the number of characters before the terminating zero. */
length(s)
char *s;
{
	int n;

	n = 0;
	while (s[n])
		n++;
	return n;
}

/* Copies the string from into to, terminator included. */
copy(to, from)
char *to, *from;
{
	while (*to++ = *from++)
		;
}

/* Appends the string tail to the string s. */
append(s, tail)
char *s, *tail;
{
	copy(s + length(s), tail);
}

/* Below zero, zero or above zero as a sorts before, equal to or after b. */
compare(a, b)
char *a, *b;
{
	while (*a == *b) {
		if (*a == 0)
			return 0;
		a++;
		b++;
	}
	return *a - *b;
}

/* Reverses s in place. */
reverse(s)
char *s;
{
	int i, j;
	char c;

	i = 0;
	j = length(s) - 1;
	while (i < j) {
		c = s[i];
		s[i] = s[j];
		s[j] = c;
		i++;
		j--;
	}
}

/* Turns the lower-case letters of s into capitals. */
upcase(s)
char *s;
{
	for (; *s; s++)
		if (*s >= 'a' && *s <= 'z')
			*s = *s - 'a' + 'A';
}

/* The index of the first c in s, or -1. */
find(s, c)
char *s;
int c;
{
	int i;

	for (i = 0; s[i]; i++)
		if (s[i] == c)
			return i;
	return -1;
}

/* Writes n in decimal into buf. Division truncates toward zero, so the
 * remainder of a negative n is negative or zero: its digit is its negation.
 * That way -32768, whose negation does not fit in 16 bits, works too. */
decimal(n, buf)
int n;
char *buf;
{
	int i, d, negative;

	negative = n < 0;
	i = 0;
	do {
		d = n % 10;
		if (d < 0)
			d = -d;
		buf[i++] = '0' + d;
		n = n / 10;
	} while (n);
	if (negative)
		buf[i++] = '-';
	buf[i] = 0;
	reverse(buf);
}

/* Prints n and then the character after. */
shownum(n, after)
int n, after;
{
	putnum(n);
	putchar(after);
}

main()
{
	char line[40], word[16];

	copy(line, "vek");
	append(line, " compiles");
	append(line, " C");
	puts(line);
	shownum(length(line), '\n');

	copy(word, line);
	reverse(word);
	puts(word);
	upcase(word);
	puts(word);

	shownum(compare("abc", "abd"), ' ');
	shownum(compare("abc", "abc"), ' ');
	shownum(compare("b", "a"), '\n');

	shownum(find(line, 'c'), ' ');
	shownum(find(line, 'z'), '\n');

	decimal(-32768, word);
	putstr(word);
	decimal(0, word);
	putchar(' ');
	putstr(word);
	decimal(1234, word);
	putchar(' ');
	puts(word);
	return 0;
}
