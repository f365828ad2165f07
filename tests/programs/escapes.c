/* escapes: the value of each escape in character constants and strings,
   \r (13) among them, and a "\r\n" line end written byte for byte. */
pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

main()
{
	char *s;
	pr("n", '\n');
	pr("t", '\t');
	pr("b", '\b');
	pr("f", '\f');
	pr("r", '\r');
	pr("octal", '\101');
	pr("other", '\q');
	s = "\r\n";
	pr("string", s[0] * 100 + s[1]);
	putstr("crlf\r\n");
	return 0;
}
