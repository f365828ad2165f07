/* The heap: blocks from malloc, written, freed and taken again, and the
   memory DOS reports for the program's own block. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main()
{
	char *blocks[20];
	int i, j, sum = 0;
	for (i = 0; i < 20; i++) {
		blocks[i] = malloc(100 + i * 50);
		if (!blocks[i]) {
			printf("no block %d\n", i);
			return 1;
		}
		memset(blocks[i], i, 100 + i * 50);
	}
	for (i = 0; i < 20; i += 2)
		free(blocks[i]);
	for (i = 0; i < 10; i++) {
		char *p = malloc(60);
		if (!p) return 2;
		strcpy(p, "again");
		sum += strlen(p);
	}
	for (i = 1; i < 20; i += 2)
		for (j = 0; j < 100 + i * 50; j++)
			sum += blocks[i][j];
	printf("sum %d\n", sum);
	return 0;
}
