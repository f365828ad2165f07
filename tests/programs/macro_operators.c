/* Macros that hold C's operators of two and three characters, in their
   arguments and in their texts, and assert from assert.h: each operator
   reaches the compiler whole, and tokens from a macro never run together
   into another. No value depends on the width of int. */
#include <stdio.h>
#include <assert.h>

#define ID(x) x
#define PRINTABLE(c) ((c) >= 32 && (c) < 127)
#define BETWEEN(v, lo, hi) ((v) >= (lo) && (v) <= (hi))
#define ODD_OR_BIG(n) ((n) % 2 != 0 || (n) > 100)
#define SHIFTED(v) ((v) << 2 | (v) >> 1)
#define BUMP(v) (v += 3, v -= 1, v *= 2, v /= 3, v %= 5)
#define BITS(v) (v |= 8, v &= 12, v ^= 5, v <<= 2, v >>= 1)
#define NEXT(p) (*(p)++)
#define BACK(p) (*--(p))
#define NEG(x) -x
#define MINUS -
#define CAT(a, b) a##b
#define STR(x) #x
#define EQ ==
#define NE !=
#define AND &&

char text[] = "ab~\177";

main()
{
	int a, b, i, n;
	char *p;
	a = 2;
	assert(a == 2);
	assert(a != 3 && a >= 2 && a <= 2);
	assert(!(a < 2) || a > 9);
	if (ID(a == 2)) puts("ID(a == 2) holds");
	printf("%d %d %d %d\n", PRINTABLE('A'), PRINTABLE(31), PRINTABLE(127), PRINTABLE(' '));
	printf("%d %d %d\n", BETWEEN(5, 1, 9), BETWEEN(0, 1, 9), ODD_OR_BIG(7) + ODD_OR_BIG(200));
	printf("%d %d\n", SHIFTED(12), (ID(a<<3)) + (ID(40>>a)));
	b = 7;
	BUMP(b);
	printf("BUMP: %d\n", b);
	b = 3;
	BITS(b);
	printf("BITS: %d\n", b);
	n = 0;
	for (p = text; PRINTABLE(*p); ) n += NEXT(p) & 1;
	printf("odd printable: %d, stopped at %d\n", n, *p);
	printf("back: %c\n", BACK(p));
	i = 5;
	printf("%d %d %d\n", NEG(-1), NEG(i), MINUS-i);
	n = ID(i++);
	n += ID(--i);
	printf("%d %d\n", n, i);
	printf("%d %d %d\n", a EQ 2, a NE 2, a EQ 2 AND i NE 0);
	a CAT(+, =) 10;
	i CAT(-, -);
	printf("%d %d\n", a, i);
	puts(STR(a == b && b->c <<= 2));
	assert(ID(a) == 12 && BETWEEN(i, 4, 4));
	return 0;
}
