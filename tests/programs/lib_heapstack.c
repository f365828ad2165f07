/* A recursion that goes deep while the heap is full is stopped as a stack
   overflow (status 115) when the stack reaches the heap's last block, before
   it writes over a block: the line below is all the program prints. */
#include <stdio.h>
#include <stdlib.h>

int depth;

down(n)
int n;
{
	char pad[40];

	pad[0] = n;
	depth++;
	return down(n + 1) + pad[0];
}

main()
{
	int got;

	got = 0;
	while (malloc(1000))
		got++;
	while (malloc(10))
		got++;
	printf("heap full: %d\n", got > 50);
	fflush(stdout);
	down(0);
	printf("not reached\n");
	return 0;
}
