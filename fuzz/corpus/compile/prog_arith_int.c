/* Every operator on int operands, computed at run time (through variables)
   and folded at compile time (constants), with negative operands. */
int a, b;

pr(s, v) char *s; int v;
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

binops(x, y) int x, y;
{
	pr("+", x + y);
	pr("-", x - y);
	pr("*", x * y);
	pr("/", x / y);
	pr("%", x % y);
	pr("&", x & y);
	pr("|", x | y);
	pr("^", x ^ y);
	pr("==", x == y);
	pr("!=", x != y);
	pr("<", x < y);
	pr("<=", x <= y);
	pr(">", x > y);
	pr(">=", x >= y);
	pr("&&", x && y);
	pr("||", x || y);
}

main()
{
	int x, y, z;
	binops(17, 5);
	binops(-17, 5);
	binops(17, -5);
	binops(-17, -5);
	binops(5, 5);
	binops(0, 7);
	binops(-1, 0 - 1);
	/* the same with constants, folded by the compiler */
	pr("c+", 17 + -5);
	pr("c-", -17 - 5);
	pr("c*", -17 * 5);
	pr("c/", -17 / 5);
	pr("c%", -17 % 5);
	pr("c/2", 17 / -5);
	pr("c%2", 17 % -5);
	pr("c&", -17 & 5);
	pr("c|", -17 | 5);
	pr("c^", -17 ^ 5);
	pr("c<", -17 < 5);
	pr("c>=", -17 >= 5);
	pr("prec", 2 + 3 * 4 - 10 / 3 % 2);
	pr("prec2", 1 | 6 & 3 ^ 4);
	pr("prec3", 1 + 2 == 3 && 4 < 5 || 0);
	/* unary operators */
	x = 12;
	pr("-x", -x);
	pr("~x", ~x);
	pr("!x", !x);
	pr("!!x", !!x);
	pr("!0", !0);
	pr("~0", ~0);
	pr("--5", - -5);
	/* increments and decrements */
	y = x++;
	pr("x++", y);
	pr("x", x);
	y = x--;
	pr("x--", y);
	y = ++x;
	pr("++x", y);
	y = --x;
	pr("--x", y);
	a = 3;
	b = a++ + 10;
	pr("a", a);
	pr("b", b);
	b = --a * 2;
	pr("b2", b);
	/* compound assignments */
	z = 100;
	z += 7;
	pr("+=", z);
	z -= 20;
	pr("-=", z);
	z *= 3;
	pr("*=", z);
	z /= 4;
	pr("/=", z);
	z %= 7;
	pr("%=", z);
	z = 12;
	z |= 3;
	pr("|=", z);
	z ^= 5;
	pr("^=", z);
	z &= 6;
	pr("&=", z);
	z = -40;
	z >>= 2;
	pr(">>=", z);
	z <<= 3;
	pr("<<=", z);
	a = b = 9;
	pr("a=b=", a + b);
	a += b -= 4;
	pr("chain", a * 100 + b);
	/* comma operator in parentheses keeps the last value */
	z = (x = 3, x + 4);
	pr("comma", z);
	return 0;
}
