/* The library's long routines declared by stdlib.h (atol, strtol, strtoul,
   labs) give longs that the program computes with; printf prints them
   with %ld and %lu. Expected output from the host's C compiler built with
   -DHOST (L and UL the 32-bit int32_t and uint32_t; every value is within
   32 bits, and printed cast back to them). */
#include <stdio.h>
#include <stdlib.h>
#ifdef HOST
#include <stdint.h>
typedef int32_t L;
typedef uint32_t UL;
#else
typedef long L;
typedef unsigned long UL;
#endif

L total(const char *list)
{
	char *end;
	L sum = 0;
	for (;;) {
		L n = strtol(list, &end, 10);
		if (end == list)
			return sum;
		sum += n;
		list = end;
	}
}

int main(void)
{
	L big = atol("2000000000");
	UL u = strtoul("4000000000", 0, 10);
	printf("%ld %lu\n", (long)(L)(big + 147483647L), (unsigned long)(UL)(u + 294967295UL));
	printf("%ld %ld\n", (long)(L)labs(-123456L), (long)(L)labs(big - 2100000000L));
	printf("%ld\n", (long)total("100000 -250000 70000 12"));
	printf("%d\n", labs(-70000L) > 65535L);
	return 0;
}
