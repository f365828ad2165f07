/* A division by zero ends the program through the start-up's own INT 0
   handler: "divide error" on standard error, status 122, and what the
   program wrote before it stays written. The same on DOS. */
#include <stdio.h>

main(argc, argv)
int argc;
int *argv;
{
	int zero;
	zero = argc - 1;
	printf("before\n");
	printf("%d\n", 7 / zero);
	printf("never printed\n");
	return 0;
}
