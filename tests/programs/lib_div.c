/* div and ldiv: quotient and remainder returned in one record, for every
   sign of the operands (the quotient truncated toward zero, the remainder
   with the dividend's sign), with the int bounds, longs beyond 16 bits, a
   member read straight from the call, and two results kept at once (a
   record returned is copied before the next call). Expected output: its
   own source on the host (host_oracle.sh); every value fits in 16 bits for
   div and in 32 for ldiv. */
#include <stdio.h>
#include <stdlib.h>

static const int numerators[] = {7, -7, 7, -7, 0, 32767, -32767, 100, -1};
static const int denominators[] = {2, 2, -2, -2, 5, 10, 10, -7, 3};
static const long long_numerators[] = {100000L, -100000L, 2147483647L, -2147483647L, 65536L, 7L};
static const long long_denominators[] = {7L, 7L, 65536L, -10L, -65537L, 70000L};

int main(void)
{
	div_t a, b;
	ldiv_t l;
	int i;

	for (i = 0; i < (int)(sizeof numerators / sizeof numerators[0]); i++) {
		a = div(numerators[i], denominators[i]);
		printf("div(%d, %d) = %d rem %d, %s\n", numerators[i], denominators[i], a.quot, a.rem,
		    a.quot * denominators[i] + a.rem == numerators[i] ? "exact" : "wrong");
	}
	for (i = 0; i < (int)(sizeof long_numerators / sizeof long_numerators[0]); i++) {
		l = ldiv(long_numerators[i], long_denominators[i]);
		printf("ldiv(%ld, %ld) = %ld rem %ld\n", long_numerators[i], long_denominators[i], l.quot,
		    l.rem);
	}
	printf("member of the call: %d %ld\n", div(1000, 7).rem, ldiv(-1000000L, 3L).quot);
	a = div(17, 5);
	b = div(-17, 5);
	printf("kept apart: %d %d and %d %d\n", a.quot, a.rem, b.quot, b.rem);
	return 0;
}
