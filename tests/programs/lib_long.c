/* The library's long interfaces in C: atol, strtol, strtoul and labs give
   a long through their prototypes, printf's l conversions print one and
   scanf's store one, all with real longs, and the values come out whole
   in the arithmetic that follows. Expected output from host gcc: this
   same source compiled on the host (program.lib_long.host). No line
   depends on the width of int or long: every value fits in 32 bits, and
   one printed as unsigned, hexadecimal or octal is first cut to 32 bits,
   which on the 8086 changes nothing. Out-of-range texts are
   lib_strtol's. */
#include <stdio.h>
#include <stdlib.h>
#include <errno.h>

#define U32(x) ((unsigned long)(x) & 0xFFFFFFFFUL)

char *texts[] = {"  -123xyz", "70000", "-2147483648", "0x7fffFFFF", "0755", "zz",
                 "089",       "+",     "4294967295",  "-0x80000000"};
int bases[] = {10, 10, 10, 0, 0, 36, 0, 10, 10, 16};

int main(void)
{
	char *end;
	long v, w;
	unsigned long u;
	long x[5];
	int i, n, m;

	for (i = 0; i < 10; i++) {
		v = strtol(texts[i], &end, bases[i]);
		n = end - texts[i];
		if (i == 8)
			v = 0; /* past LONG_MAX: lib_strtol has strtol's range */
		errno = 0;
		u = strtoul(texts[i], &end, bases[i]);
		printf("[%s] %d: strtol %ld +%d, strtoul %lu +%d, errno %d\n", texts[i], bases[i], v,
		       n, U32(u), (int)(end - texts[i]), errno);
	}
	v = atol("70000");
	w = atol("  -65536");
	printf("atol: %ld %ld, %ld %ld %ld %ld\n", v, w, v / 7, v % 7, v * 1024 / w, w >> 4);
	printf("labs: %ld %ld %ld\n", labs(-70000L), labs(5L), labs(atol("-2147483647")));
	printf("[%ld] [%+ld] [% ld] [%-12ld] [%12ld] [%012ld] [%.8ld] [%*ld]\n", 70000L, 70000L,
	       -70000L, -70000L, 123456789L, -123456789L, 42L, 13, 2147483647L);
	printf("[%lu] [%lx] [%lX] [%lo] [%#lx] [%#lo] [%08lx] [%-10lu]\n", U32(-1L), U32(-1L),
	       U32(0xDEADBEEFL), U32(-1L), 0x12345678L, 8L, 0xABCL, 65536UL);
	printf("[%ld|%d|%lu|%c]\n", -1L, 5, 70000UL, 'z');
	n = sscanf("100000 -2147483648 4294967295 7fffffff 777", "%ld %ld %lu %lx %lo", &x[0],
	           &x[1], &u, &x[3], &x[4]);
	printf("scanf %d: %ld %ld %lu %ld %ld\n", n, x[0], x[1], U32(u), x[3], x[4]);
	n = sscanf("1234567 -0x12345 ffffffff", "%3ld%ld %li %lx%n", &v, &w, &x[0], &u, &m);
	printf("scanf %d: %ld %ld %ld %lu, +%d; %ld\n", n, v, w, x[0], U32(u), m, v + w + x[0]);
	return 0;
}
