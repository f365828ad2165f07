/* longs through function pointers (arguments and results), in static and
   initialised local arrays, and as struct members. Expected output from
   the host's C compiler: every value lies within 32 bits and none depends
   on the width of int. */
#include <stdio.h>

struct acct {
	char name[6];
	long balance;
	unsigned long flags;
};
struct acct g = {"abc", 100000L, 0x80000000UL};

long twice(long x) { return x + x; }
long apply(long (*f)(long), long v) { return f(v); }

long total(struct acct *a, int n)
{
	long t = 0;
	int i;
	for (i = 0; i < n; i++)
		t += a[i].balance;
	return t;
}

long sum(void)
{
	static long t[3] = {1L, -2L, 70000L};
	long a[3] = {100000L, -1, 2};
	static unsigned long u = 0xFFFFFFFFUL;
	long s = 0;
	int i;
	for (i = 0; i < 3; i++)
		s += t[i] + a[i];
	u--;
	t[0]++;
	return s + (long)(u & 0xFF);
}

int main(void)
{
	long (*fp)(long) = twice;
	struct acct l[2];
	printf("%ld %ld %ld\n", fp(70000L), apply(twice, -40000L), fp(1L) + (*fp)(2L));
	printf("%ld\n", sum());
	printf("%ld\n", sum() + 1000000L);
	l[0].balance = -70000L;
	l[1] = g;
	l[1].balance++;
	printf("%ld %ld %lu\n", l[0].balance, l[1].balance, g.flags >> 31);
	printf("%ld\n", total(l, 2));
	return 0;
}
