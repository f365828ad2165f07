/* Structs and unions as values: assignment (a block copy, chained, of
   nested records and of array elements), a local initialised with a
   struct value, records passed by value among other arguments (odd-sized
   ones too, to prototyped and old-style definitions and through a
   function pointer), changed by the callee without touching the caller's,
   returned by value and used at once (make(1, 2).y), long members, a
   linked list built with malloc, and an array of records sorted by qsort
   with a comparator.
   Expected output from host gcc: nothing printed depends on the width of
   int or on the layout. */
#include <stdio.h>
#include <stdlib.h>

struct point {
	int x, y;
};

struct name {
	char text[5];
};

struct rect {
	struct point low, high;
	char label;
};

union cell {
	int number;
	char letters[4];
};

struct point make(int x, int y)
{
	struct point p;
	p.x = x;
	p.y = y;
	return p;
}

struct point add(struct point a, struct point b)
{
	struct point sum;
	sum.x = a.x + b.x;
	sum.y = a.y + b.y;
	return sum;
}

int area(int scale, struct rect r, int bias)
{
	r.high.x -= r.low.x; /* the callee's copy only */
	return scale * r.high.x * (r.high.y - r.low.y) + bias;
}

int spell(struct name n, char c)
{
	n.text[0] = c;
	return printf("%s %s\n", n.text, n.text + 1);
}

int old_style(k, p, q)
int k;
struct point p;
struct name q;
{
	return printf("old %d %d %d %s\n", k, p.x, p.y, q.text);
}

struct rect grow(struct rect r, int by)
{
	r.low = add(r.low, make(-by, -by));
	r.high = add(r.high, make(by, by));
	return r;
}

struct account {
	char tag;
	long total;
	unsigned long hits;
};

long with_extra(struct account a, long extra)
{
	return a.total + extra;
}

struct item {
	char key[8];
	int weight;
	struct item *next;
};

int by_weight(const void *a, const void *b)
{
	const struct item *p = a, *q = b;
	return p->weight - q->weight;
}

int main()
{
	struct point a, b, c;
	struct rect r, s;
	struct name n;
	union cell u, v;
	struct item table[5], *list, *it;
	int (*through)(int, struct rect, int) = area;
	struct account acc, copy, *ap = &acc;
	int i;

	a = make(3, 4);
	b = a;
	a.x = 30;
	printf("copy %d %d %d %d\n", a.x, a.y, b.x, b.y);
	c = b = a;
	printf("chained %d %d %d\n", c.x, c.y, b.x);
	{
		struct point d = c, e = make(7, 8);
		d.y++;
		printf("initialised %d %d %d %d %d\n", d.x, d.y, c.y, e.x, e.y);
	}
	printf("returned %d %d\n", make(1, 2).y, add(make(1, 2), make(10, 20)).x);

	r.low = make(1, 2);
	r.high = make(5, 9);
	r.label = 'r';
	s = r;
	printf("rect %d %d %d %d %c\n", s.low.x, s.low.y, s.high.x, s.high.y, s.label);
	printf("area %d %d\n", area(2, r, 1), r.high.x);
	printf("through %d\n", through(1, s, 0));
	s = grow(r, 1);
	printf("grown %d %d %d %d %c\n", s.low.x, s.low.y, s.high.x, s.high.y, s.label);

	n.text[0] = 'a';
	n.text[1] = 'b';
	n.text[2] = 'c';
	n.text[3] = 0;
	spell(n, 'z');
	printf("kept %s\n", n.text);
	old_style(5, a, n);

	acc.tag = 'a';
	acc.total = 100000L;
	ap->total += 70000L;
	ap->hits = 4000000000UL;
	copy = acc;
	copy.total++;
	printf("long members %c %ld %lu %ld\n", copy.tag, copy.total, copy.hits,
	       with_extra(acc, -1L));

	u.letters[0] = 'h';
	u.letters[1] = 'i';
	u.letters[2] = 0;
	v = u;
	printf("union %s\n", v.letters);
	v.number = 77;
	u = v;
	printf("union %d\n", u.number);

	for (i = 0; i < 5; i++) {
		table[i].key[0] = 'a' + i;
		table[i].key[1] = 0;
		table[i].weight = (i * 7) % 5 - 2;
	}
	table[4] = table[0];
	table[4].key[0] = 'q';
	table[4].weight = 5;
	qsort(table, 5, sizeof table[0], by_weight);
	for (i = 0; i < 5; i++)
		printf("%s%d ", table[i].key, table[i].weight);
	printf("\n");

	list = NULL;
	for (i = 1; i <= 4; i++) {
		it = malloc(sizeof *it);
		it->weight = i * i;
		sprintf(it->key, "k%d", i);
		it->next = list;
		list = it;
	}
	for (it = list; it != NULL; it = it->next)
		printf("%s=%d ", it->key, it->weight);
	printf("\n");
	while (list != NULL) {
		it = list->next;
		free(list);
		list = it;
	}
	return 0;
}
