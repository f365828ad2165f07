/* long * / % << >> through the run-time routines, signed and unsigned,
   mixed with ints, in compound assignments and with constants on either
   side. Expected output from the host's C compiler built with -DHOST (L
   and UL the 32-bit int32_t and uint32_t, every value cast back to them);
   division truncates toward zero as C89 on the 8086 compilers does. */
#include <stdio.h>
#ifdef HOST
#include <stdint.h>
typedef int32_t L;
typedef uint32_t UL;
#else
typedef long L;
typedef unsigned long UL;
#endif
#define PL(e) printf("%ld\n", (long)(L)(e))
#define PU(e) printf("%lu\n", (unsigned long)(UL)(e))

L a = 123456L;
L b = -789L;
UL u = 0xFFFFFFF0UL;

int main(void)
{
	L x;
	UL v;
	int i = 7;
	int n = 3;

	PL(a * b); PL(a * 1000L); PL(b * b); PL(a * i); PL(i * a);
	PL(a / b); PL(a % b); PL(-a / 7); PL(-a % 7); PL(a / -7L); PL(a % -7L);
	PL(a / i); PL(1000000L / i); PL(1000000L % a);
	PU(u / 3); PU(u % 7); PU(u / 65536UL); PU(u * 3UL);
	PL(a << 4); PL(a >> 4); PL(b >> 3); PL(b << n); PL((L)(1UL << 31) >> 31);
	PU(u >> 4); PU(u << 3); PU(0x80000000UL >> 31);
	x = a; x *= 3; PL(x);
	x /= -4; PL(x);
	x %= 1000; PL(x);
	x <<= 10; PL(x);
	x >>= 2; PL(x);
	v = u; v >>= 1; PU(v);
	v /= 10; PU(v);
	PU(65536UL * 65535UL / 65536UL);
	return 0;
}
