/* Bit-fields of int, signed and unsigned: allocated from the lowest bit of
   16-bit units, a field that does not fit in what is left of a unit (or
   one after an unnamed field of width 0) starting the next unit; read with
   their sign (int and signed) or without (unsigned), written without
   touching their neighbours, through "." and "->", by =, op=, ++ and --,
   with negative values and values too wide for the field (which keep
   their low bits). The values printed come from host gcc; the layout
   (LAYOUT lines: sizes and the units seen through a union) is worked by
   hand from the rule above: a, b, c fill unit 0 (3 + 5 + 8 bits), d takes
   unit 1 after the ":0", e and f share unit 2 (bits 0 and 1-4), so the
   struct is 6 bytes; a packet's wide needs 7 bits where 6 are left, so it
   starts unit 1, and tail follows it at byte 4. dev86's bcc is no oracle
   here: it gives every field a whole char (sizes 8 and 4, e = -1 read as
   255), whatever its width, where C allots bits. */
#include <stdio.h>

struct flags {
	int a : 3;
	unsigned b : 5;
	signed c : 8;
	unsigned : 0;
	unsigned d : 16;
	int e : 1;
	unsigned f : 4;
};

struct packet {
	unsigned kind : 4;
	int delta : 6;
	unsigned wide : 7; /* does not fit in the 6 bits left: the next unit */
	char tail;
};

union view {
	struct flags f;
	unsigned units[3];
};

void show(struct flags *p)
{
	printf("a %d b %u c %d d %u e %d f %u\n", p->a, p->b, p->c, p->d, p->e, p->f);
}

int main()
{
	union view v;
	struct flags s, *p = &s;
	struct packet k;
	int i;

	v.units[0] = v.units[1] = v.units[2] = 0;
	v.f.a = -1;
	printf("LAYOUT a=-1: %x %x %x\n", v.units[0], v.units[1], v.units[2]);
	v.f.b = 17;
	v.f.c = -2;
	v.f.d = 0x1234;
	v.f.e = -1;
	v.f.f = 10;
	printf("LAYOUT all: %x %x %x\n", v.units[0], v.units[1], v.units[2]);
	v.units[0] = 0xffff;
	v.f.b = 0; /* bits 3-7 only */
	printf("LAYOUT b=0: %x\n", v.units[0]);
	printf("LAYOUT sizes %d %d\n", (int)sizeof(struct flags), (int)sizeof(struct packet));

	s.a = s.b = s.c = s.d = s.e = s.f = 0;
	s.a = -3;
	s.b = 31;
	s.c = -100;
	s.d = 65535u;
	s.e = -1;
	p->f = 9;
	show(&s);
	s.a = 5;  /* 101: -3 */
	s.b += 3; /* 34 keeps its low 5 bits: 2 */
	printf("assigned %d %u %u\n", s.a, s.b, (s.f = 17));
	s.c++;
	++p->f;
	p->e = 0;
	p->d -= 2;
	show(p);
	for (i = -4; i < 4; i++) {
		s.a = i;
		printf("%d ", s.a);
	}
	printf("\n");
	for (i = 0; i < 3; i++) {
		printf("%d ", s.e--);
		printf("%d ", s.e);
	}
	printf("\n");

	k.kind = 12;
	k.delta = -32;
	k.wide = 100;
	k.tail = 'T';
	printf("packet %u %d %u %c\n", k.kind, k.delta, k.wide, k.tail);
	k.delta = 31;
	k.delta++;
	printf("packet %u %d %u %c\n", k.kind, k.delta, k.wide, k.tail);
	return 0;
}
