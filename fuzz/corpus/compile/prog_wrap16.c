/* 16-bit arithmetic: sums, products, shifts and negation wrap modulo 65536,
   at run time and when the compiler folds constants. Shifts right copy the
   sign. Expected output worked out by hand (the host's int is wider). */
int big, neg, one;

pr(v) int v;
{
	putnum(v);
	putchar('\n');
}

main()
{
	int x;
	big = 32767;
	neg = -32768;
	one = 1;
	pr(big + one);
	pr(neg - one);
	pr(-neg);
	pr(big * 2);
	x = 300;
	pr(x * x);
	x = 255;
	pr(x * 257);
	pr(one << 15);
	pr((one << 15) >> 15);
	pr(neg >> 1);
	pr(neg >> 15);
	pr(big >> 14);
	pr(-1 >> 7);
	x = -1;
	pr(x >> 15);
	pr(x << 15);
	x = 12345;
	pr(x * 10);
	pr(x + x + x);
	x = 40000;
	pr(x);
	x = 65535;
	pr(x);
	x = 65536;
	pr(x);
	pr(neg / 2);
	pr(neg % 7);
	pr(neg / -7);
	pr(big / -1);
	/* the same folded at compile time */
	pr(32767 + 1);
	pr(-32768 - 1);
	pr(300 * 300);
	pr(1 << 15);
	pr((1 << 15) >> 15);
	pr(-32768 >> 3);
	pr(12345 * 10);
	pr(-32768 / 2);
	pr(-32768 % 7);
	/* comparisons see the wrapped values */
	x = 32767;
	x = x + 1;
	pr(x < 0);
	big = big + one;
	pr(big == neg);
	return 0;
}
