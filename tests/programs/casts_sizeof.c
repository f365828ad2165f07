/* sizeof of types and of expressions (constants, with a 16-bit int and
   2-byte pointers), casts to char and unsigned char and between pointers,
   ?: with constant and run-time conditions, nested, and the comma
   operator. Expected values worked by hand from C's rules with a 16-bit
   int: sizeof grid = 3 * 4 * 2 = 24, (char)300 = 44, (unsigned char)-1 =
   255, (unsigned)40000 / 2 = 20000 (40000 wraps to -25536 as a dialect int
   constant, and back as the unsigned 40000). dev86's bcc (bcc_expected.py)
   agrees but for (char)x, 255 there: its plain char is unsigned, which C
   leaves to the implementation; vek's char is signed, so it is -1. */
int grid[3][4];
char buf[40];
typedef int pair[2];

void show(char *s, int v)
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

int max(int a, int b) { return a > b ? a : b; }

int main()
{
	int x = 5, y;
	char *p = buf;
	int table[sizeof(pair) + 1];
	show("sizeof buf", sizeof buf);
	show("sizeof(int)", sizeof(int));
	show("sizeof grid", sizeof grid);
	show("sizeof grid[0]", sizeof grid[0]);
	show("sizeof(char *)", sizeof(char *));
	show("sizeof(pair)", sizeof(pair));
	show("sizeof x", sizeof x);
	show("sizeof table", sizeof table);
	show("sizeof *p", sizeof *p);
	show("max", max(3, 9));
	show("?: run time", x > 2 ? 10 : 20);
	show("?: constant", 1 ? 7 : 8);
	show("?: nested", x ? x < 2 ? 1 : 2 : 3);
	show("(char)300", (char)300);
	show("(unsigned char)-1", (unsigned char)-1);
	show("(char)x", (char)(x + 250));
	show("(int)'a'", (int)'a');
	y = (x = 3, x + 1);
	show("comma", y);
	show("unsigned cast", (unsigned)40000 / 2);
	grid[0][0] = 77;
	show("pointer cast", *(int *)grid);
	*(char *)&y = 1;
	show("byte store", y);
	return 0;
}
