/* Functions with their types written: prototypes, definitions in the
   prototype style and in the old style with a return type, void functions,
   an undeclared old-style argument (an int), pointers to pointers and arrays
   of pointers, arrays of arrays, initialised locals, declarations after
   statements and in a for, return values converted to a char function's
   type, and an int main that ends without a return.
   Expected output from host gcc (nothing here depends on the width of int). */
int add(int a, int b);
char *pick(int i);
void show(char *s, int v);
int total(int n, char **words);

int grid[3][4];
char *names[3];

int add(int a, int b) { return a + b; }

char *pick(int i)
{
	if (i)
		return "yes";
	return "no";
}

void show(char *s, int v)
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

char low(int n) { return n; }
unsigned char byte(int n) { return n; }

int old(a, b, c) char *b;
{
	return a + c + *b;
}

int total(int n, char **words)
{
	int sum = 0;
	for (int i = 0; i < n; i++)
		sum += words[i][0] - 'a';
	return sum;
}

int main()
{
	int n = 5;
	char *w[3];
	char **pp;
	show("add", add(2, 3));
	putstr(pick(1));
	putchar(' ');
	putstr(pick(0));
	putchar('\n');
	n = n * 2;
	int m = n + 1;
	show("m", m);
	for (int i = 0; i < 3; i++) {
		int square = i * i;
		show("square", square);
	}
	show("old", old(1, "A", 3));
	w[0] = "apple";
	w[1] = "banana";
	w[2] = "cherry";
	show("total", total(3, w));
	pp = w;
	pp++;
	putstr(*pp);
	putchar(' ');
	putchar(pp[1][2]);
	putchar('\n');
	for (int r = 0; r < 3; r++)
		for (int k = 0; k < 4; k++)
			grid[r][k] = r * 10 + k;
	show("grid", grid[2][3] + grid[1][0]);
	names[1] = "two";
	show("names", names[1][0]);
	show("low", low(300));
	show("byte", byte(-1));
}
