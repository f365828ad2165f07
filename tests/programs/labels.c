/* labels: a case, default or statement label prefixes the statement after
   it, also as the body of a switch, if, while or for written without braces;
   labels nest; a label may stand right before a closing brace. */
pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

one(x) int x;
{
	switch (x) case 1: return 5;
	return 7;
}

two(x) int x;
{
	int r;
	r = 0;
	switch (x) case 1: case 2: r = 12;
	return r;
}

dflt(x) int x;
{
	int r;
	r = 1;
	switch (x) default: r = 30;
	return r;
}

iflabel(x) int x;
{
	int y;
	y = 0;
	if (x) here: y = 9;
	return y;
}

loops(n) int n;
{
	int i, s;
	s = 0;
	for (i = 0; i < n; i++) a: b: s = s + i;
	while (n > 0) c: n--;
	return s + n;
}

back(n) int n;
{
	int k;
	k = 0;
again:
	k++;
	if (k < n) goto again;
	switch (n) {
	case 3: default:
		k = k * 10;
	case 4:
	}
	return k;
}

main()
{
	pr("one(1)", one(1));
	pr("one(2)", one(2));
	pr("two(1)", two(1));
	pr("two(2)", two(2));
	pr("two(3)", two(3));
	pr("dflt(0)", dflt(0));
	pr("iflabel(0)", iflabel(0));
	pr("iflabel(1)", iflabel(1));
	pr("loops(4)", loops(4));
	pr("back(3)", back(3));
	pr("back(4)", back(4));
	pr("back(5)", back(5));
	return 0;
}
