/* The heap: many blocks of many sizes allocated and filled with a pattern of
   their own, freed in a scattered order and allocated again, every block's
   contents checked before it is freed; calloc's zeros and its overflow;
   realloc growing and shrinking with the contents kept; requests larger
   than the heap give NULL (and the heap still works after them); free(NULL)
   does nothing; freed blocks give their memory back to the stack.
   Expected output worked out by hand. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int blocks[60], sizes[60], bad;

fill(i)
int i;
{
	memset(blocks[i], i + 1, sizes[i]);
	return 0;
}

check(i)
int i;
{
	char *p;
	int n;

	p = blocks[i];
	for (n = 0; n < sizes[i]; n++)
		if ((p[n] & 255) != i + 1)
			bad++;
	return 0;
}

/* Recurses n calls deep, 60 bytes of stack each; returns n. */
deep(n)
int n;
{
	char pad[54];

	pad[0] = 1;
	if (n == 0)
		return 0;
	return deep(n - 1) + pad[0];
}

/* Allocates block i with a size of its own; 0 when the heap was full. */
take(i, round)
int i, round;
{
	sizes[i] = (i * 37 + round * 11) % 300 + 1;
	blocks[i] = malloc(sizes[i]);
	if (!blocks[i])
		return 0;
	fill(i);
	return 1;
}

main()
{
	int i, j, round, got, *p, *q;
	char *s, *t;

	/* A small request takes only what it needs of a free block of more
	   than 32767 bytes, and the rest can be allocated again. */
	s = malloc(40000);
	t = malloc(10);
	free(s);
	q = malloc(10);
	p = malloc(30000);
	printf("a large free block split: %d %d %d\n", s != NULL, q == s, p != NULL);
	free(p);
	free(q);
	free(t);

	got = 0;
	for (i = 0; i < 60; i++)
		got += take(i, 0);
	printf("allocated %d of 60\n", got);
	for (round = 1; round <= 5; round++) {
		/* free a scattered half: every block whose index times 7 plus the
		   round is odd, then take them again with new sizes */
		for (i = 0; i < 60; i++)
			if ((i * 7 + round) % 2) {
				check(i);
				free(blocks[i]);
			}
		for (i = 59; i >= 0; i--)
			if ((i * 7 + round) % 2)
				got += take(i, round);
	}
	for (i = 0; i < 60; i++)
		check(i);
	printf("after five rounds: %d allocations, %d bad bytes\n", got, bad);
	for (i = 0; i < 60; i += 2)
		free(blocks[i]);
	for (i = 1; i < 60; i += 2)
		free(blocks[i]);

	printf("malloc(60000): %d\n", malloc(60000) == NULL);
	printf("malloc(65535): %d\n", malloc(65535) == NULL);
	printf("calloc(30000, 2): %d\n", calloc(30000, 2) == NULL);
	printf("calloc(300, 300) overflows: %d\n", calloc(300, 300) == NULL);
	free(NULL);
	s = calloc(100, 3);
	bad = 0;
	for (i = 0; i < 300; i++)
		bad += s[i] != 0;
	printf("calloc zeros: %d non-zero\n", bad);
	strcpy(s, "kept across realloc");
	t = realloc(s, 2000);
	printf("realloc grows: %s\n", t);
	s = realloc(t, 10);
	printf("realloc shrinks in place: %d\n", s == t);
	s = realloc(NULL, 30);
	strcpy(s, "realloc(NULL) mallocs");
	puts(s);

	/* Fill the heap with 1000-byte blocks until it refuses. */
	got = 0;
	p = NULL;
	while (q = malloc(1000)) {
		*q = p;
		p = q;
		got++;
	}
	printf("1000-byte blocks until full: more than 40: %d\n", got > 40);
	j = got;
	while (p) {
		q = *p;
		free(p);
		p = q;
		j--;
	}
	q = malloc(30000);
	printf("all freed: %d, and 30000 bytes fit again: %d\n", j == 0, q != NULL);
	free(q);

	/* Blocks freed from the bottom up give all their memory back to the
	   stack: a recursion 30000 bytes deep runs where they were. */
	for (i = 0; i < 30; i++)
		blocks[i] = malloc(1000);
	for (i = 0; i < 30; i++)
		free(blocks[i]);
	printf("deep over the freed heap: %d\n", deep(500));
	return 0;
}
