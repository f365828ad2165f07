/* The 8086 cannot deliver the quotient -32768: -32768 / -1 overflows, and
   the start-up's INT 0 handler ends the program with status 122. */
#include <stdio.h>

main(argc, argv)
int argc;
int *argv;
{
	int n, d;
	n = -32767 - argc;
	d = -argc;
	putchar('a');
	printf("%d\n", n / d);
	return 0;
}
