/* char is 8-bit signed: loads extend the sign, stores keep the low byte,
   arithmetic is done at int width. Global and local chars, char arrays. */
char gc, gd;
char garr[4];

pr(s, v) char *s; int v;
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

takes(c) char c;
{
	return c;
}

main()
{
	char c, d;
	char arr[3];
	int i;
	c = 100;
	d = 27;
	pr("sum", c + d);
	c = c + d;
	pr("c", c);
	c = c + 1;
	pr("wrap", c);
	c = 200;
	pr("200", c);
	c = 300;
	pr("300", c);
	c = -129;
	pr("-129", c);
	i = 1000;
	c = i;
	pr("trunc", c);
	c = 127;
	c++;
	pr("c++", c);
	c--;
	pr("c--", c);
	++c;
	pr("++c", c);
	/* every operator at char width */
	c = -7;
	d = 3;
	pr("+", c + d);
	pr("-", c - d);
	pr("*", c * d);
	pr("/", c / d);
	pr("%", c % d);
	pr("&", c & d);
	pr("|", c | d);
	pr("^", c ^ d);
	pr("<<", c << d);
	pr(">>", c >> 1);
	pr("==", c == d);
	pr("!=", c != d);
	pr("<", c < d);
	pr(">", c > d);
	pr("<=", c <= d);
	pr(">=", c >= d);
	pr("-c", -c);
	pr("~c", ~c);
	pr("!c", !c);
	/* compound assignment stores the low byte */
	c = 120;
	c += 10;
	pr("+=", c);
	c = 50;
	c *= 5;
	pr("*=", c);
	c = 1;
	c <<= 7;
	pr("<<=", c);
	c >>= 3;
	pr(">>=", c);
	/* globals */
	gc = 250;
	gd = gc * 2;
	pr("gc", gc);
	pr("gd", gd);
	gc -= 10;
	pr("gc-=", gc);
	/* arrays of char */
	arr[0] = 255;
	arr[1] = 128;
	arr[2] = 129;
	pr("a0", arr[0]);
	pr("a1", arr[1]);
	pr("a2", arr[2]);
	arr[1]++;
	pr("a1++", arr[1]);
	garr[3] = 1000;
	pr("g3", garr[3]);
	garr[3] += 200;
	pr("g3+=", garr[3]);
	/* a char argument sees only the low byte of the pushed word */
	pr("arg", takes(383));
	pr("arg2", takes(-1));
	/* character constants are ints; a byte over 127 in a constant */
	pr("'a'", 'a');
	c = '\377';
	pr("c377", c);
	return 0;
}
