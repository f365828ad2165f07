/* Locals in nested blocks: inner names shadow outer locals, arguments and
   globals until their block ends; inner blocks reserve and release their
   own stack space, inside loops too. */
int v = 1;
int w = 50;

pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

shadow(v) int v;
{
	pr("arg", v);
	{
		int v;
		v = 3;
		pr("inner", v);
		{
			char v;
			v = 300;
			pr("innermost", v);
		}
		pr("inner again", v);
	}
	pr("arg again", v);
	return v;
}

main()
{
	int a, i, total;
	char b;
	a = 10;
	b = 'b';
	pr("global", v);
	{
		int v, a;
		v = 20;
		a = 30;
		pr("local v", v);
		pr("local a", a);
		{
			int c[3];
			c[0] = v;
			c[1] = a;
			c[2] = w;
			pr("c", c[0] + c[1] + c[2]);
		}
		pr("still", v + a);
	}
	pr("outer a", a);
	pr("outer b", b);
	pr("global again", v);
	pr("shadow", shadow(2));
	total = 0;
	for (i = 0; i < 5; i++) {
		int sq;
		char half;
		sq = i * i;
		half = sq / 2;
		total += sq + half;
	}
	pr("total", total);
	i = 0;
	while (i < 3) {
		int w;
		w = i * 100;
		{
			int z;
			z = w + 1;
			pr("z", z);
		}
		i++;
	}
	pr("w", w);
	pr("a", a);
	return 0;
}
