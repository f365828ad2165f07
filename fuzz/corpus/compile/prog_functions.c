/* Arguments and calls: six arguments in order, char and pointer arguments,
   arguments as local copies, calls nested in arguments and expressions,
   functions called before they are defined, recursion and mutual recursion. */
pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

/* The digits run together, so 1 to 6 prints 123456 and returns 1 - 6 = -5; a wrong argument order
   shows in the output. */
six(a, b, c, d, e, f) int a, b, c, d, e, f;
{
	putnum(a);
	putnum(b);
	putnum(c);
	putnum(d);
	putnum(e);
	putnum(f);
	putchar('\n');
	return a - f;
}

mixed(n, c, s, k) int n; char c; char *s; int k;
{
	putnum(n);
	putchar(c);
	putstr(s);
	putchar(c);
	putnum(k);
	putchar('\n');
}

change(n) int n;
{
	n = n * 2;
	return n;
}

/* 7! = 5040 is the largest factorial that fits a signed 16-bit int; 8! is 40320. */
fact(n) int n;
{
	if (n <= 1)
		return 1;
	return n * fact(n - 1);
}

fib(n) int n;
{
	if (n < 2)
		return n;
	return fib(n - 1) + fib(n - 2);
}

/* Needs m and n non-negative to reach the base case. The inner call must finish before the outer
   one starts; ack(2, 3) is 9. */
ack(m, n) int m, n;
{
	if (m == 0)
		return n + 1;
	if (n == 0)
		return ack(m - 1, 1);
	return ack(m - 1, ack(m, n - 1));
}

int moves;

/* One move between two calls on n - 1 gives 15 moves for n = 4. Printing just discs 3 and up
   leaves A>B A>C B>C. */
hanoi(n, from, to, via) int n; char from, to, via;
{
	if (n == 0)
		return;
	hanoi(n - 1, from, via, to);
	moves++;
	if (n >= 3) {
		putchar(from);
		putchar('>');
		putchar(to);
		putchar(' ');
	}
	hanoi(n - 1, via, to, from);
}

main()
{
	int x;
	pr("six", six(1, 2, 3, 4, 5, 6));
	pr("six2", six(-9, 8, -7, 6, -5, 4));
	mixed(12, '-', "mid", -34);
	x = 21;
	pr("change", change(x));
	pr("x", x);
	pr("nested", change(change(change(1))));
	/* Earlier results must survive the later calls: 6 + 8 * 10 = 86. */
	pr("expr", change(3) + change(4) * change(5));
	pr("later", later(5, 3));
	pr("even10", even(10));
	pr("odd7", odd(7));
	pr("even7", even(7));
	pr("fact7", fact(7));
	pr("fib15", fib(15));
	pr("ack23", ack(2, 3));
	hanoi(4, 'A', 'C', 'B');
	putchar('\n');
	pr("moves", moves);
	pr("gcd", gcd(1071, 462));
	return 0;
}

later(a, b) int a, b;
{
	return a - b;
}

even(n) int n;
{
	if (n == 0)
		return 1;
	return odd(n - 1);
}

odd(n) int n;
{
	if (n == 0)
		return 0;
	return even(n - 1);
}

/* The remainders for 1071 and 462 are 147, 21 and 0, so 21 is returned; b = 0 at entry returns a. */
gcd(a, b) int a, b;
{
	while (b) {
		int t;
		t = a % b;
		a = b;
		b = t;
	}
	return a;
}
