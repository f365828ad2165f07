/* strtol, strtoul, atol and labs return a long in DX:AX; this program reads
   the high word from DX with high() right after each call (the low word is
   the int result). Expected output worked out by hand from C's
   rules with a 32-bit long: the end is s itself when there is no digit, an
   out-of-range value is clamped with errno ERANGE (34), a bad base gives 0
   with errno EINVAL (22), strtoul negates after a '-'. The values of
   -2147483648, 0x1F (base 0) and ffffffff (base 16) agree with dev86's
   strtol and strtoul (bcc -ansi -Md) under DOSBox. */
#include <stdio.h>
#include <errno.h>

#include "high_word.h"

int hi, lo;
char *end;

/* Converts s with strtoul when u is 1, else with strtol, and prints the
   long, the length read and errno. */
conv(u, s, base)
char *s;
int u, base;
{
	errno = 0;
	if (u)
		lo = strtoul(s, &end, base);
	else
		lo = strtol(s, &end, base);
	hi = high();
	if (u)
		printf("strtoul [%s] %d: %lu", s, base, hi, lo);
	else
		printf("strtol [%s] %d: %ld", s, base, hi, lo);
	printf(" +%d errno %d\n", end - s, errno);
}

main()
{
	conv(0, "  -123xyz", 10);
	conv(0, "\t\n 42", 10);
	conv(0, "100000", 10);
	conv(0, "-1", 10);
	conv(0, "2147483647", 10);
	conv(0, "2147483648", 10);
	conv(0, "-2147483648", 10);
	conv(0, "-2147483649", 10);
	conv(0, "99999999999999999999", 10);
	conv(0, "0x1F", 0);
	conv(0, "0X1fg", 16);
	conv(0, "0xg", 16);
	conv(0, "0755", 0);
	conv(0, "089", 0);
	conv(0, "zz", 36);
	conv(0, "101", 2);
	conv(0, "  +", 10);
	conv(0, "", 10);
	conv(0, "12", 1);
	conv(0, "12", 37);
	conv(1, "4294967295", 10);
	conv(1, "4294967296", 10);
	conv(1, "-1", 10);
	conv(1, "ffffffff", 16);
	conv(1, "0x80000000", 0);
	lo = strtol("77", 0, 8);
	printf("no end: %d\n", lo);
	lo = atol("  -65536");
	hi = high();
	printf("atol: %ld", hi, lo);
	lo = atol("70000");
	hi = high();
	printf(" %ld\n", hi, lo);
	lo = labs(-2, 31072);
	hi = high();
	printf("labs: %ld", hi, lo);
	lo = labs(0, 5);
	hi = high();
	printf(" %ld", hi, lo);
	lo = labs(-32768, 0);
	hi = high();
	printf(" %ld\n", hi, lo);
	return 0;
}
