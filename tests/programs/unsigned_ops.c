/* unsigned arithmetic with a 16-bit int: an unsigned operand makes
   division, remainder, the right shift and comparisons unsigned (DIV, SHR,
   JA/JB) and an unsigned char loads without its sign. Expected values worked by hand from C's rules: 0u - 1 is 65535;
   65535 / 2 = 32767, 65535 % 10 = 5, 65535 >> 12 = 15, 65535 > 1; the
   signed ints beside them give -1 / 2 = 0, -1 % 10 = -1, -1 >> 12 = -1.
   dev86's bcc (bcc_expected.py) agrees but for -1 / 2, which it makes -1:
   it divides by a constant power of two with a shift, which rounds down,
   and by a variable toward zero; C99 rounds toward zero, as IDIV does. */
void show(char *s, int v)
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

unsigned gu;
unsigned char gb = 200;

int main()
{
	unsigned u = 0;
	int i = -1;
	unsigned char b = 250;
	unsigned short h = 3;
	u = u - 1;
	show("u/2", u / 2);
	show("i/2", i / 2);
	show("u%10", u % 10);
	show("i%10", i % 10);
	show("u>>12", u >> 12);
	show("i>>12", i >> 12);
	show("u>1", u > 1);
	show("i>1", i > 1);
	show("i<u", i < u);
	show("b+1", b + 1);
	show("gb", gb);
	show("b>100", b > 100);
	gu = 60000;
	show("gu/1000", gu / 1000);
	show("gu>=59999", gu >= 59999);
	show("h*h", h * h);
	if (u > 0)
		show("jump", 1);
	for (unsigned k = 65530; k > 65527; k--)
		show("k", k - 65500);
	return 0;
}
