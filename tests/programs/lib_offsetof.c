/* offsetof from stddef.h: the offsets of members as the layout places
   them (a char on any byte, every other member on an even one), of a
   member's member and of an element of a member array, in a union (all
   0), as a constant where C needs one (an array's size, a static
   initialiser, a case label), and used to reach a member through a char
   pointer, as generic code does. The expected output is worked out by
   hand from that layout:
     struct rec: tag 0, count 2 (tag's byte padded), flag 4, total 6 (a long,
       4 bytes), name 10 (9 chars, to 19), pos 20 (struct of a char at 0 and
       an int[3] at 2, 8 bytes), so its size is 28;
     pos.x 20, pos.y 22, pos.y[2] 26, name[4] 14. */
#include <stdio.h>
#include <stddef.h>

struct point {
	char x;
	int y[3];
};

struct rec {
	char tag;
	int count;
	char flag;
	long total;
	char name[9];
	struct point pos;
};

union either {
	char c;
	long l;
	int i[2];
};

char sized[offsetof(struct rec, name)];
unsigned places[] = {offsetof(struct rec, total), offsetof(struct rec, pos.y[2])};

/* The int at a member's offset in a record, as a routine that knows only
   the offset reads it. */
static int int_at(const void *record, size_t offset)
{
	return *(const int *)((const char *)record + offset);
}

int main(void)
{
	struct rec r;

	printf("tag %u count %u flag %u total %u name %u pos %u size %u\n", offsetof(struct rec, tag),
	    offsetof(struct rec, count), offsetof(struct rec, flag), offsetof(struct rec, total),
	    offsetof(struct rec, name), offsetof(struct rec, pos), (unsigned)sizeof(struct rec));
	printf("pos.x %u pos.y %u pos.y[2] %u name[4] %u\n", offsetof(struct rec, pos.x),
	    offsetof(struct rec, pos.y), offsetof(struct rec, pos.y[2]), offsetof(struct rec, name[4]));
	printf("union %u %u %u\n", offsetof(union either, c), offsetof(union either, l),
	    offsetof(union either, i));
	printf("constants: sized %u, places %u %u\n", (unsigned)sizeof sized, places[0], places[1]);
	switch (6) {
	case offsetof(struct rec, total):
		puts("case offsetof(struct rec, total)");
		break;
	default:
		puts("default");
	}
	r.count = 1234;
	r.pos.y[2] = -7;
	printf("through offsets: %d %d\n", int_at(&r, offsetof(struct rec, count)),
	    int_at(&r, offsetof(struct rec, pos.y[2])));
	printf("same as &: %d %d\n", (char *)&r.pos.y[1] - (char *)&r == offsetof(struct rec, pos.y[1]),
	    (char *)&r.flag - (char *)&r == offsetof(struct rec, flag));
	return 0;
}
