/* typedef names for plain, pointer and function-pointer types, at file
   level and in a block; enumerations with and without values, as case
   labels and array sizes; enum variables are ints. Expected output from
   host gcc (nothing here depends on the width of int). */
typedef int count_t;
typedef char *string;
typedef int (*binop)(int, int);
enum color { RED, GREEN = 5, BLUE };
enum { LIMIT = 3 };

int plus(int a, int b) { return a + b; }
int times(int a, int b) { return a * b; }

binop ops[2];

void say(string s, count_t n)
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

int main()
{
	count_t n = LIMIT;
	string s = "hey";
	binop f = plus;
	enum color c = BLUE;
	int table[LIMIT];
	typedef char byte;
	byte b = 'x';
	say(s, n);
	say("call", f(2, 40));
	ops[0] = plus;
	ops[1] = times;
	say("table", ops[1](6, 7) + ops[0](1, 1));
	say("blue", c);
	say("sum", RED + GREEN + BLUE);
	table[LIMIT - 1] = 9;
	say("last", table[2]);
	switch (c) {
	case RED:
		say("red", 0);
		break;
	case BLUE:
		say("is blue", 1);
		break;
	}
	putchar(b);
	putchar('\n');
	return 0;
}
