/* qsort and bsearch on elements of 1, 3, 5 and 7 bytes: three-letter words
   by memcmp, five-byte records by their last byte (descending), the bytes
   of a sentence, 300 generated records of 3 bytes checked for order and
   for keeping every record, empty and one-element arrays; bsearch for
   every element, before the first, after the last and between two.
   Expected output: the host's C library (host_expect.sh). */
#include <stdio.h>
#include <string.h>
#include <stdlib.h>

char words[40], recs[30], text[32], many[900], copy[900], key[4];
int seed;

cmp3(a, b)
char *a, *b;
{
	return memcmp(a, b, 3);
}

/* By the fifth byte, the larger first. */
cmp5(a, b)
char *a, *b;
{
	return (b[4] & 255) - (a[4] & 255);
}

cmp1(a, b)
char *a, *b;
{
	return (*a & 255) - (*b & 255);
}

cmp7(a, b)
char *a, *b;
{
	return memcmp(a, b, 7);
}

/* Where bsearch finds the word k among the n sorted words: its index, or
   -1. */
find(k, n)
char *k;
int n;
{
	char *p;

	p = bsearch(k, words, n, 3, cmp3);
	if (!p)
		return -1;
	return (p - words) / 3;
}

main()
{
	int i, j, sum, ok;

	strcpy(words, "dogcatantbeeelkfoxgnuyakemuowlapeasp");
	qsort(words, 12, 3, cmp3);
	printf("size 3:");
	for (i = 0; i < 12; i++)
		printf(" %.3s", words + i * 3);
	printf("\nfound:");
	for (i = 0; i < 12; i++)
		printf(" %d", find(words + i * 3, 12));
	printf("\nabsent: %d %d %d %d\n", find("aaa", 12), find("zzz", 12), find("cau", 12),
	    find("ant", 0));

	/* names of four letters, each with a distinct weight byte */
	memcpy(recs, "lead\027iron\003gold\100zinc\011neon\001tins\060", 30);
	qsort(recs, 6, 5, cmp5);
	printf("size 5:");
	for (i = 0; i < 6; i++)
		printf(" %.4s=%d", recs + i * 5, recs[i * 5 + 4]);
	putchar('\n');

	strcpy(text, "the quick brown fox");
	qsort(text, strlen(text), 1, cmp1);
	printf("size 1: [%s]\n", text);

	strcpy(text, "onlyone");
	qsort(text, 1, 7, cmp7);
	qsort(text, 0, 7, cmp7);
	printf("size 7, one and none: [%s] %d\n", text, bsearch("onlyone", text, 1, 7, cmp7) == text);

	seed = 7;
	for (i = 0; i < 900; i++) {
		seed = seed * 109 + 89;
		many[i] = 'a' + (seed >> 4 & 15);
	}
	memcpy(copy, many, 900);
	qsort(many, 300, 3, cmp3);
	ok = 1;
	for (i = 1; i < 300; i++)
		if (cmp3(many + (i - 1) * 3, many + i * 3) > 0)
			ok = 0;
	/* every record of the copy is found in the sorted array */
	for (i = 0; i < 300; i++)
		if (!bsearch(copy + i * 3, many, 300, 3, cmp3))
			ok = 0;
	sum = 0;
	for (i = 0; i < 900; i++)
		sum = (sum + many[i] * (i % 7 + 1)) & 32767;
	j = 0;
	for (i = 0; i < 900; i++)
		j += copy[i] * (copy[i] - 'a');
	for (i = 0; i < 900; i++)
		j -= many[i] * (many[i] - 'a');
	printf("300 records: ordered and found %d, same bytes %d, first %.3s last %.3s, sum %d\n", ok,
	    j == 0, many, many + 897, sum);
	return 0;
}
