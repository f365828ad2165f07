/* A static array of 40000 bytes, more than a signed 16-bit size holds:
   filled and sampled through an unsigned index bounded by sizeof. Expected
   output from host gcc. */
#include <stdio.h>
static char big[40000];
int main(void)
{
    unsigned i;
    unsigned sum = 0;
    for (i = 0; i < sizeof big; i++)
        big[i] = (char)(i % 7);
    for (i = 0; i < sizeof big; i += 1000)
        sum += big[i];
    printf("%u %u\n", (unsigned)sizeof big, sum);
    return 0;
}
