/* Calls through pointers: a global function pointer, a local one, a pointer
   passed as an argument and called with and without the star, a function
   name used as a value, and a call through a pointer chosen at run time. */
int (*op)();

add(a, b) int a, b;
{
	return a + b;
}

sub(a, b) int a, b;
{
	return a - b;
}

mul(a, b) int a, b;
{
	return a * b;
}

apply(f, a, b) int (*f)(); int a, b;
{
	return (*f)(a, b);
}

apply2(f, x) int (*f)(); int x;
{
	return f(x, x);
}

pick(c) char c;
{
	if (c == '+')
		return add;
	if (c == '-')
		return sub;
	return mul;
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
	int (*fp)();
	char *s;
	op = add;
	pr("op", op(2, 3));
	pr("(*op)", (*op)(7, 8));
	op = mul;
	pr("op mul", op(6, 7));
	fp = sub;
	pr("fp", fp(10, 4));
	pr("(*fp)", (*fp)(4, 10));
	pr("apply", apply(add, 40, 2));
	pr("apply sub", apply(sub, 40, 2));
	pr("apply2", apply2(mul, 9));
	pr("same", fp == sub);
	pr("differ", fp == add);
	s = "+-*";
	while (*s) {
		fp = pick(*s);
		pr("pick", fp(12, 3));
		s++;
	}
	fp = putnum;
	fp(-77);
	putchar('\n');
	return 0;
}
