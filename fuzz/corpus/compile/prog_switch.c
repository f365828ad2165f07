/* switch: cases with and without default, default first, in the middle or
   last, fall-through, negative and character cases, cases folded from
   constant expressions, nested switches, break and continue inside. */
pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

name(n) int n;
{
	switch (n) {
	case 1:
		putstr("one");
		break;
	case 2:
		putstr("two");
		break;
	case -3:
		putstr("minus three");
		break;
	case 2 * 50:
		putstr("hundred");
		break;
	default:
		putstr("many");
	}
	putchar('\n');
}

/* no default: an unmatched value runs nothing */
nodefault(n) int n;
{
	int r;
	r = 0;
	switch (n) {
	case 10:
		r = 1;
		break;
	case 20:
		r = 2;
	}
	return r;
}

/* falls through from case to case; default first */
fall(n) int n;
{
	int r;
	r = 0;
	switch (n) {
	default:
		r += 1000;
	case 1:
		r += 1;
	case 2:
		r += 10;
	case 3:
		r += 100;
	}
	return r;
}

kind(c) char c;
{
	switch (c) {
	case 'a': case 'e': case 'i': case 'o': case 'u':
		return 'v';
	case ' ':
		return '_';
	case '\n':
		return 'n';
	default:
		if (c >= '0' && c <= '9')
			return 'd';
		return 'c';
	case -1:
		return 'x';
	}
}

nested(a, b) int a, b;
{
	switch (a) {
	case 1:
		switch (b) {
		case 1:
			return 11;
		case 2:
			break;
		default:
			return 19;
		}
		return 12;
	case 2:
		switch (b) {
		case 1:
			return 21;
		}
	case 3:
		return 30;
	}
	return 0;
}

main()
{
	int i, t;
	char *s;
	name(1);
	name(2);
	name(-3);
	name(100);
	name(7);
	pr("nodefault", nodefault(10));
	pr("nodefault", nodefault(20));
	pr("nodefault", nodefault(30));
	for (i = 0; i < 5; i++)
		pr("fall", fall(i));
	s = "a1 x\ne";
	while (*s)
		putchar(kind(*s++));
	putchar(kind(-1));
	putchar('\n');
	pr("nested", nested(1, 1));
	pr("nested", nested(1, 2));
	pr("nested", nested(1, 3));
	pr("nested", nested(2, 1));
	pr("nested", nested(2, 2));
	pr("nested", nested(3, 0));
	pr("nested", nested(4, 0));
	/* continue in a switch goes to the enclosing loop, break leaves the switch */
	t = 0;
	for (i = 0; i < 8; i++) {
		switch (i % 4) {
		case 0:
			continue;
		case 1:
			t += 1;
			break;
		case 2:
			t += 10;
		case 3:
			t += 100;
			break;
		}
		t += 1000;
	}
	pr("loop", t);
	/* the switch value may be any expression */
	i = 6;
	switch (i * 2 - 1) {
	case 11:
		pr("expr", 11);
		break;
	default:
		pr("bad", 0);
	}
	return 0;
}
