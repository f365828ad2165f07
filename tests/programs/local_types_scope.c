/* The types of locals end with their block and their function: a later
   local that takes the same place in the local table has the type it is
   declared with, and an outer local keeps its own. Each line shows whether
   1 - 2 > 0, which holds for an unsigned (the difference wraps round) and
   not for an int; expected text worked by hand from C's rules. */
void show(int holds)
{
	putchar(holds ? 'u' : 's');
}

void first()
{
	{
		unsigned u = 1;
		char **pp = 0;
		show(u - 2 > 0);	/* u */
		show(pp == 0);		/* u: the test holds */
	}
	{
		int i = 1;
		int j = 0;
		show(i - 2 > 0);	/* s: i stands where u stood */
		show(j - 2 > 0);	/* s */
	}
}

void second()
{
	int k = 1;
	show(k - 2 > 0);		/* s: first's unsigned is gone */
}

int main()
{
	unsigned big = 1;
	first();
	putchar('\n');
	second();
	{
		int small = 1;
		show(small - 2 > 0);	/* s */
	}
	show(big - 2 > 0);		/* u: the outer local keeps its type */
	putchar('\n');
	return 0;
}
