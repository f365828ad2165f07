/* String literals and escapes, and the usual string routines written in the
   language itself: length, copy, compare, concatenate, srev, search,
   number to text and text to number. */
char buf[40];
char tmp[40];

slen(s) char *s;
{
	int n;
	n = 0;
	while (*s++)
		n++;
	return n;
}

scopy(d, s) char *d, *s;
{
	char *r;
	r = d;
	/* The loop tests the character just copied, so the terminator is copied before it ends. */
	while (*d++ = *s++)
		;
	return r;
}

scmp(a, b) char *a, *b;
{
	while (*a == *b) {
		if (*a == 0)
			return 0;
		a++;
		b++;
	}
	/* Where one string is a prefix of the other, its terminator is compared: "ab" against "abc"
	   gives 0 - 'c', below zero. */
	return *a - *b;
}

scat(d, s) char *d, *s;
{
	/* The caller's buffer must have room for both strings and one terminator. */
	scopy(d + slen(d), s);
	return d;
}

srev(s) char *s;
{
	char *e;
	char c;
	e = s + slen(s) - 1;
	while (s < e) {
		c = *s;
		*s++ = *e;
		*e-- = c;
	}
}

sfind(s, c) char *s; char c;
{
	int i;
	for (i = 0; s[i]; i++)
		if (s[i] == c)
			return i;
	return -1;
}

numtos(n, s) int n; char *s;
{
	int i, neg;
	neg = n < 0;
	i = 0;
	/* The body runs once even for 0, which gives "0" and not an empty string. */
	do {
		/* n is never negated, because 32768 does not fit a 16-bit int. For negative n the
		   remainder is zero or negative and the factor is -1: -907 yields 7, 0, 9, then the sign,
		   and srev turns "709-" into "-907". */
		s[i++] = '0' + (neg * -2 + 1) * (n % 10);
		n = n / 10;
	} while (n);
	if (neg)
		s[i++] = '-';
	s[i] = 0;
	srev(s);
	return s;
}

stonum(s) char *s;
{
	int n, neg;
	n = 0;
	neg = 0;
	while (*s == ' ')
		s++;
	if (*s == '-') {
		neg = 1;
		s++;
	}
	/* Stops at the first character that is not a digit, so "-250x" gives -250; no digits at all
	   give 0. */
	while (*s >= '0' && *s <= '9')
		n = n * 10 + *s++ - '0';
	if (neg)
		return -n;
	return n;
}

pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

main()
{
	char *p;
	char local[12];
	puts("tab:\there");
	puts("quote:\" apostrophe:\' backslash:\\");
	puts("octal:\101\102\103 \60\061");
	puts("controls:\b\f.");
	puts("unknown escape:\q\z");
	putstr("no newline;");
	putstr(" then one\n");
	puts("");
	p = "ab\0cd";
	pr("embedded zero", slen(p));
	/* The literal goes on past its embedded zero: slen stops at 2, while p[3] is 'c'. */
	pr("after zero", p[3]);
	pr("len", slen("hello, world"));
	pr("len0", slen(""));
	scopy(buf, "abc");
	scat(buf, "defg");
	puts(buf);
	pr("cat len", slen(buf));
	srev(buf);
	puts(buf);
	pr("cmp eq", scmp("same", "same"));
	pr("cmp lt", scmp("abc", "abd") < 0);
	pr("cmp gt", scmp("abcd", "abc") > 0);
	pr("cmp prefix", scmp("ab", "abc") < 0);
	pr("sfind", sfind("hello", 'l'));
	pr("sfind none", sfind("hello", 'z'));
	puts(numtos(12345, tmp));
	puts(numtos(-907, tmp));
	puts(numtos(0, tmp));
	puts(numtos(-32768, tmp));
	pr("stonum", stonum("  4711"));
	pr("stonum neg", stonum("-250x"));
	pr("stonum sum", stonum("12") + stonum("30"));
	scopy(local, "local copy");
	puts(local);
	local[5] = 0;
	puts(local);
	pr("chars", 'A' + '\n' + '\t' + '\\' + '\'');
	return 0;
}
