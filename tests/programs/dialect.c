/* Rules of this dialect that differ from the host's C, so the expected output
   was worked out by hand: names are significant to 8 characters, a character
   constant is built from the low bytes of its characters (the last two
   count), an octal escape keeps its low byte, a run of signs before a
   number is read as one sign, a leading zero is no octal mark and \a, \v
   and \x stand for their letters. */
int counter12;
int abcdefghij;

pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

longname1(x) int x;
{
	return x + 1;
}

main()
{
	int localvar1, localvarZ;
	char c;
	counter12 = 5;
	counter1 = counter1 + 1;
	pr("counter", counter12);
	abcdefghXYZ = 7;
	pr("abcdefgh", abcdefghij);
	localvar1 = 3;
	localvarZ = 4;
	pr("localvar", localvar1);
	pr("longname", longname2(10));
	pr("'ab'", 'ab');
	pr("'abc'", 'abc');
	pr("'\\377'", '\377');
	pr("'\\400'", '\400');
	pr("'\\0'", '\0');
	c = '\377';
	pr("c", c);
	c = 'ab';
	pr("c ab", c);
	pr("-+-5", -+-5);
	pr("2- -3", 2 - -3);
	pr("007", 007);
	pr("017", 017);
	pr("'\\x41'", '\x41');
	pr("'\\a'", '\a');
	putstr("\x41\a\v\n");
	pr("0x1F", 0x1F);
	return 0;
}
