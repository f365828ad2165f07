/* clock counts hundredths of a second (CLOCKS_PER_SEC) from its first
   call, which gives 0, as a long in DX:AX. Expected output worked out by
   hand: the first call is 0, later ones never go back and, for a run of a
   few seconds at most, stay below 3000 in the low word. */
#include <stdio.h>
#include <time.h>
#include "high_word.h"

int lo, hi;

main()
{
	int prev, back, i, j;

	lo = clock();
	hi = high();
	printf("first call: %ld\n", hi, lo);
	back = 0;
	prev = 0;
	for (i = 0; i < 50; i++) {
		for (j = 0; j < 500; j++)
			;
		lo = clock();
		hi = high();
		if (hi || lo < prev)
			back = 1;
		prev = lo;
	}
	printf("later calls never go back, within seconds: %d\n", !back && lo < 3000);
	printf("CLOCKS_PER_SEC %d\n", CLOCKS_PER_SEC);
	return 0;
}
