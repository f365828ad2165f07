/* Conversions C makes without being asked: arguments converted to the
   parameter types of a prototype (unsigned char, signed char, unsigned),
   a return value converted to char, the integer promotions of char and
   unsigned char in comparisons, and right shifts of signed and unsigned. */
#include <stdio.h>

static int low(unsigned char c) { return c; }
static int sgn(signed char c) { return c; }
static unsigned half(unsigned u) { return u / 2; }
static char narrow(int x) { return x; }

int main(void)
{
    char c = -1;
    unsigned char uc = 255;
    int i = -8;
    unsigned u = 8;

    printf("%d %d %d\n", low(300), sgn(200), narrow(321));
    printf("%u\n", half(-2) > 1000 ? 1u : 0u);
    printf("%d %d\n", c == -1, uc == 255);
    printf("%d %d\n", c < 0, (int)(c & 0xFF));
    printf("%d %u\n", i >> 1, u >> 1);
    printf("%d\n", (unsigned char)(uc + 1));
    printf("%d %d\n", -7 / 2, -7 % 2);
    printf("%d %d\n", i < (int)u, -1 < 0u);
    return 0;
}
