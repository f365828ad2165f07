/* Structs and unions in the vek dialect, written in its K&R style:
   records passed to and returned from functions declared the old way, a
   linked table of records with function pointers, a union, and member
   names told apart by their first 8 characters, as every name of the
   dialect is (position1 and position2 are one member). The
   expected output is worked by hand: each line is what the statements
   above it print, with the dialect's 16-bit int (30000 + 30000 wraps to
   -5536). */
struct entry {
	char *label;
	int count;
	int (*fn)();
	struct entry *next;
};

struct pair {
	int first, second;
};

struct place {
	int position1;
};

union bits {
	int word;
	char bytes[2];
};

struct entry table[3];
struct entry *head;

pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

twice(x) int x;
{
	return 2 * x;
}

square(x) int x;
{
	return x * x;
}

struct pair swap(p) struct pair p;
{
	struct pair q;
	q.first = p.second;
	q.second = p.first;
	return q;
}

total(p, k) struct pair p; int k;
{
	return p.first + p.second + k;
}

main()
{
	struct pair a, b;
	union bits u;
	struct place where;
	struct entry *e;
	int i;

	table[0].label = "twice";
	table[0].fn = twice;
	table[1].label = "square";
	table[1].fn = square;
	table[2].label = "again";
	table[2].fn = twice;
	head = 0;
	for (i = 0; i < 3; i++) {
		table[i].count = i + 3;
		table[i].next = head;
		head = &table[i];
	}
	for (e = head; e; e = e->next)
		pr(e->label, e->fn(e->count));
	pr("call", (*table[1].fn)(table[0].count));

	a.first = 30000;
	a.second = 7;
	b = swap(a);
	pr("swapped", b.first);
	pr("swapped", b.second);
	pr("total", total(a, 30000));
	pr("sizeof", sizeof(struct entry));

	u.word = 0x4142;
	pr("low", u.bytes[0]);
	pr("high", u.bytes[1]);

	where.position2 = 12;
	pr("position", where.position1);
	return 0;
}
