/* Member access on structs and unions: "." and "->", chained through
   pointers, arrays and nested records (a->b.c[2]->d), &s.m and &s, member
   arrays decaying to pointers, members of every scalar type, a struct
   that points at itself, a tag used before its definition and completed
   later, typedef'd records, arrays of structs, a block's own tag hiding
   the file's (declared by "struct point;" before its definition), and
   function pointers as members and in a table of structs, called as
   s->fn(x) and (*s->fn)(x). Expected output from host gcc: no value
   printed depends on the width of int or on the layout. */
#include <stdio.h>

struct node;
typedef struct node Node;

struct leaf {
	int d;
	char name[6];
};

struct inner {
	struct leaf *c[3];
	struct leaf here;
};

struct outer {
	int tag;
	struct inner b;
};

struct node {
	int value;
	Node *next;
};

typedef struct {
	char c;
	unsigned char uc;
	short s;
	unsigned u;
	int i;
	char *p;
	int row[4];
} Scalars;

struct op {
	char *name;
	int (*fn)(int);
};

int twice(int x) { return 2 * x; }
int square(int x) { return x * x; }
int negate(int x) { return -x; }

struct op ops[3];

struct point {
	int x, y;
} origin, corner;

int sum_row(int *p, int n)
{
	int s = 0;
	while (n--)
		s += *p++;
	return s;
}

void set_point(struct point *p, int x, int y)
{
	p->x = x;
	(*p).y = y;
}

int main()
{
	struct leaf leaves[3];
	struct outer o, *a = &o;
	Node n1, n2, n3, *walk;
	Scalars v, *vp = &v;
	struct op *op;
	int i;

	for (i = 0; i < 3; i++) {
		leaves[i].d = 10 * (i + 1);
		a->b.c[i] = &leaves[i];
	}
	a->b.here.d = 99;
	printf("chain %d %d %d\n", a->b.c[2]->d, o.b.c[0]->d, (*a).b.here.d);
	a->b.c[1]->d += 5;
	printf("through %d\n", leaves[1].d);
	leaves[2].name[0] = 'x';
	leaves[2].name[1] = 0;
	printf("name %s %c\n", a->b.c[2]->name, *o.b.c[2]->name);

	n1.value = 1;
	n2.value = 2;
	n3.value = 3;
	n1.next = &n2;
	n2.next = &n3;
	n3.next = NULL;
	for (walk = &n1; walk != NULL; walk = walk->next)
		printf("node %d\n", walk->value);
	printf("second next %d\n", n1.next->next->value);

	v.c = -5;
	v.uc = 250;
	v.s = -300;
	v.u = 60000u;
	v.i = -12345;
	v.p = "text";
	for (i = 0; i < 4; i++)
		vp->row[i] = i * i;
	printf("scalars %d %d %d %u %d %s\n", v.c, vp->uc, v.s, vp->u, v.i, vp->p);
	printf("row sum %d %d\n", sum_row(v.row, 4), sum_row(&vp->row[1], 3));
	vp->c++;
	--vp->uc;
	v.i -= 5;
	printf("stepped %d %d %d\n", v.c, v.uc, vp->i);
	printf("addresses %d %d\n", &v.row[2] == vp->row + 2, (Scalars *)&v.c == &v);

	set_point(&origin, 3, 4);
	corner.x = origin.y;
	corner.y = -origin.x;
	printf("points %d %d %d %d\n", origin.x, origin.y, corner.x, corner.y);

	ops[0].name = "twice";
	ops[0].fn = twice;
	ops[1].name = "square";
	ops[1].fn = square;
	ops[2].name = "negate";
	ops[2].fn = negate;
	for (op = ops; op < ops + 3; op++)
		printf("%s %d %d\n", op->name, op->fn(7), (*op->fn)(op - ops + 1));
	printf("table %d\n", ops[1].fn(ops[0].fn(3)));

	{
		/* A block's own struct point hides the file's until the block ends. */
		struct point {
			char label;
			int z;
		} here;
		here.label = 'h';
		here.z = 42;
		printf("block %c %d\n", here.label, here.z);
	}
	{
		/* "struct point;" makes the block's own struct point at once, so
		   that holder points at it, not at the file's. */
		struct point;
		struct holder {
			struct point *p;
		} h;
		struct point {
			char label;
		} inner;
		h.p = &inner;
		h.p->label = 'q';
		printf("declared first %c\n", inner.label);
	}
	{
		struct point later;
		later.x = 8;
		later.y = 9;
		printf("file's again %d %d\n", later.x, later.y);
	}
	return 0;
}
