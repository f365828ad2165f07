/* The routines on struct counter, in a file of their own. */
#include "record.h"

struct counter shared = {"total", 0};

struct counter new_counter(char *name)
{
	struct counter c;
	int i;
	for (i = 0; i < 5 && name[i]; i++)
		c.name[i] = name[i];
	c.name[i] = 0;
	c.count = 0;
	return c;
}

void bump(struct counter *c, int by)
{
	c->count += by;
	shared.count += by;
}
