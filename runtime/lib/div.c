/* div(n, d), ldiv(n, d): the quotient and the remainder of n by d in one
   record (a div_t of ints, an ldiv_t of longs, the quotient first). The
   quotient is truncated toward zero, as IDIV and the long division give
   it, and the remainder takes n's sign: n == quot * d + rem. */
#include "../include/c/stdlib.h"

div_t div(int n, int d)
{
	div_t r;

	r.quot = n / d;
	r.rem = n % d;
	return r;
}

ldiv_t ldiv(long n, long d)
{
	ldiv_t r;

	r.quot = n / d;
	r.rem = n % d;
	return r;
}
