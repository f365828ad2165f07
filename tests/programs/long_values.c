/* long and unsigned long: storage (globals with data, arrays, locals,
   static locals, parameters, pointers), conversions both ways, the
   operations the 8086 does inline (+ - & | ^ ~, negation, !, && ||, the
   comparisons, ++ and --, compound assignment) and carries across the word
   boundary. Expected output from the host's C compiler built with -DHOST,
   where L and UL are the 32-bit int32_t and uint32_t; every value printed
   is cast back to them, so that it is the same with a 64-bit long. */
#include <stdio.h>
#ifdef HOST
#include <stdint.h>
typedef int32_t L;
typedef uint32_t UL;
#else
typedef long L;
typedef unsigned long int UL;
#endif
#define PL(e) printf("%ld\n", (long)(L)(e))
#define PU(e) printf("%lu\n", (unsigned long)(UL)(e))

L big = 100000L;
L neg = -70000L;
UL top = 0xFFFFFFFFUL;
L row[4] = {1L, -1L, 65536L, 2147483647L};
L zeroed;
UL half = 0x80000000UL;

L sum3(L a, int b, L c) { return a + b + c; }
int low_word(L x) { return x; }
L widen(int i) { return i; }
UL widen_unsigned(unsigned u) { return u; }

L knr(a, b, c)
L a;
int b;
L c;
{
	return a - b - c;
}

L counter(void)
{
	static L n = 65534L;
	return ++n;
}

int main(void)
{
	L x = 65535L;
	UL u = 65535UL;
	L *p = row;
	L one = 1L;
	L local[3];
	int i = -2;
	int k;
	unsigned w = 65535U;
	char ch = -5;

	/* Data and storage. */
	PL(big); PL(neg); PU(top); PL(zeroed);
	PL(row[0]); PL(row[1]); PL(row[2]); PL(row[3]);
	PL(p[2]); PL(*(p + 3)); PL(p[1 + 1] + 1);
	/* A long beside an address is a number of elements. */
	PL(p[2L]); PL(*(p + 1L)); PL(*(1L + p)); PL(*(one + p)); PL(*(p + one));
	local[0] = 7L; local[1] = -8L; local[2] = local[0] - local[1];
	PL(local[2]);
	PL((L)sizeof(L) + (L)sizeof local);

	/* Carries and borrows across the word boundary. */
	PL(x + 1); PU(u + 1); PL(x + x); PL(neg - big);
	PL(big - 100001L); PU(top + 1); PU(half - 1); PL(-neg);
	PL(~big); PU(~top); PL(-x);

	/* Conversions: int, unsigned and char widened, longs cut. */
	PL(100000L + i); PL(70000L - w); PL(i - 100000L); PL(w + one);
	PL(i); PL(widen(i)); PU(widen_unsigned(w)); PL(ch);
	x = i; PL(x);
	x = w; PL(x);
	u = i; PU(u);
	/* (The low words, cut to 16 bits, are printed reduced the same way on
	   the host: 100000 is 0x186A0, -70000 0xFFFEEE90.) */
	k = big; printf("%d\n", (short)k);
	printf("%d %d\n", (short)low_word(neg), (short)(int)big);
	printf("%u\n", (unsigned short)(unsigned)top);
	printf("%d\n", (char)big);
	PL(sum3(1, -2, 3)); PL(sum3(big, i, neg)); PL(knr(big, 1, neg));

	/* Logic. */
	PU(top & 0x0F0F0F0FUL); PU(half | 1); PU(top ^ 0x12345678UL);
	PL(big & 0xFFFF); PL(neg | 1);

	/* Comparisons, signed and unsigned, across 0x80000000. */
	printf("%d %d %d\n", neg < big, neg > big, neg <= -70000L);
	printf("%d %d %d\n", half > 0x7FFFFFFFUL, half < 1UL, (L)half < 0);
	printf("%d %d %d\n", top == 0xFFFFFFFFUL, big != 100000L, big >= 100001L);
	printf("%d %d\n", 65536L > 65535L, -1L < 0L);
	printf("%d %d\n", i < 1L, w < 65536L);
	if (big) printf("big is true\n");
	if (!zeroed) printf("zeroed is false\n");
	if (big && neg) printf("both true\n");
	if (zeroed || 0x10000L) printf("one true\n");
	printf("%d %d\n", !big, !zeroed);
	x = 0x10000L;
	while (x) x = x - 0x8000L;
	PL(x);
	PL(big > 0 ? big : neg);
	PL(i < 0 ? 1 : big);
	PL(i > 0 ? big : i);

	/* ++, -- and compound assignment, in memory and through pointers. */
	x = 65535L;
	PL(x++); PL(x); PL(++x); PL(x--); PL(--x);
	zeroed--; PL(zeroed); zeroed++; PL(zeroed);
	p = row;
	PL(++*p); PL((*p)--); PL(*p);
	p++; PL(*p); p += 2; PL(*p); PL(p - row);
	row[2] += 65536L; PL(row[2]);
	row[2] -= 1; PL(row[2]);
	big &= 0xF0F0L; PL(big);
	big |= 0x10000L; PL(big);
	big ^= -1L; PL(big);
	u = 0xFFFFUL; u += 1; PU(u);
	k = 1; k += big; printf("%d\n", (short)k);
	PL(counter()); PL(counter());
	return 0;
}
