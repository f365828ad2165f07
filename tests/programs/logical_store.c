/* The value of || and && stored through an address: into locals, arguments
   and array elements, where the store address waits in a register while the
   operands are computed. */
int g[3];

pr(n) int n;
{
	putnum(n);
	putchar(' ');
}

arg(p) int p;
{
	p = (p + p) && p;
	return p;
}

main()
{
	int v, w;
	char c;
	v = 7;
	w = 5;
	v = (w + w) || w;
	pr(v);
	v = (w - 5) || (w * 2) && w;
	pr(v);
	c = (w << 2) && 0;
	pr(c);
	g[1] = (w % 3) || w;
	pr(g[1]);
	pr(arg(4));
	pr(w);
	putchar('\n');
	return 0;
}
