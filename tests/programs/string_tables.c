/* Arrays of pointers with initialisers: tables of strings at file level
   (sized and unsized, partly given: the rest are null pointers), in a
   function (copied in at every call) and static in a function, a null
   constant among the strings, and tables of functions, at file level and
   in a function, called through their elements. Expected output from host
   gcc. */
char *names[] = {"zero", "one", "two"};
char *sized[4] = {"a", "b"};
static char *hidden[] = {"h1", 0, "h3"};

int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
int (*ops[])(int, int) = {add, sub, 0};

char *month(int m)
{
	static char *months[] = {"jan", "feb", "mar"};
	return months[m];
}

int main()
{
	char *local[] = {"x", "yy", "zzz"};
	int i;
	for (i = 0; i < 3; i++) {
		putstr(names[i]);
		putchar(' ');
		putstr(local[i]);
		putchar(' ');
		putstr(month(i));
		putchar('\n');
	}
	putnum(sizeof names / sizeof names[0]);
	putchar(' ');
	putnum(sized[3] == 0);
	putchar(' ');
	putnum(hidden[1] == 0);
	putchar(' ');
	putstr(hidden[2]);
	putchar('\n');
	{
		int (*backwards[2])(int, int) = {sub, add};
		for (i = 0; ops[i]; i++) {
			putnum(ops[i](7, 2) * 10 + backwards[i](7, 2));
			putchar('\n');
		}
	}
	local[0] = "changed";
	putstr(local[0]);
	putchar('\n');
	return 0;
}
