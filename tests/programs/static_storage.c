/* static at file level (not public) and in functions: a static local keeps
   its value from call to call, with its initialiser given once; strings of
   the function around it stay intact. Expected output from host gcc. */
static int hidden = 4;
static char greeting[] = "hi";
static int twice(int x) { return 2 * x; }

int counter()
{
	static int n = 10;
	static char name[] = "abc";
	static int *last;
	int local = 1;
	n++;
	name[0]++;
	last = &n;
	return *last * 100 + name[0] + local - 1;
}

int main()
{
	char *s = "keep";
	show(counter());
	show(counter());
	show(twice(hidden));
	putstr(s);
	putchar(' ');
	putstr(greeting);
	putchar('\n');
	for (int i = 0; i < 3; i++) {
		static int calls;
		calls += i;
		show(calls);
	}
	return 0;
}

show(v)
{
	putnum(v);
	putchar('\n');
}
