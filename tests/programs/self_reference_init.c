/* A file-level object's name is in scope in its own initialiser: a ring
   of records that point at each other, by name, by element and by
   arithmetic, and an unsized table that points into itself. */
#include <stdio.h>

struct node {
	int v;
	struct node *next;
};

static struct node ring[3] = {{1, ring + 1}, {2, &ring[2]}, {3, ring}};
struct node *last = &ring[2];
void *self[] = {0, &self[0], self + 2, 0};

int main(void)
{
	const struct node *n = ring;
	int i;
	for (i = 0; i < 7; i++, n = n->next)
		printf("%d", n->v);
	printf(" last %d\n", last->v);
	printf("%d %d %u\n", self[1] == &self[0], self[2] == &self[2],
	       (unsigned)(sizeof self / sizeof self[0]));
	return 0;
}
