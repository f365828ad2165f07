/* stdlib.h: atoi, itoa, abs, rand and srand, qsort with comparison
   functions called through a pointer, and exit's flush of standard output
   (the last line is written by printf and only reaches the output because
   exit writes the buffer; the status is 3). Expected output worked out by
   hand. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int nums[10] = {5, -3, 32767, 0, -32768, 12, 5, 7, -1, 100};
char words[60] = "pear\0\0\0\0\0\0apple\0\0\0\0\0fig\0\0\0\0\0\0\0kiwi\0\0\0\0\0\0banana\0\0\0\0date";

bynum(a, b)
int *a, *b;
{
	if (*a < *b)
		return -1;
	return *a > *b;
}

byword(a, b)
char *a, *b;
{
	return strcmp(a, b);
}

main()
{
	char buf[20];
	int i, ok, r, first[5];

	printf("atoi %d %d %d %d", atoi("42"), atoi("  -17x"), atoi("+8"), atoi("\t\n 99 1"));
	printf(" %d %d %d\n", atoi(""), atoi("abc"), atoi("-32768"));
	printf("itoa %s", itoa(0, buf, 10));
	printf(" %s", itoa(-32768, buf, 10));
	printf(" %s", itoa(255, buf, 16));
	printf(" %s", itoa(-1, buf, 16));
	printf(" %s", itoa(5, buf, 2));
	printf(" %s", itoa(-1, buf, 8));
	printf(" %s", itoa(1295, buf, 36));
	printf(" [%s%s%s]\n", itoa(7, buf, 1), itoa(7, buf + 4, 0), itoa(7, buf + 8, 37));
	printf("abs %d %d %d %d\n", abs(5), abs(-5), abs(0), abs(-32768));

	ok = 1;
	srand(7);
	for (i = 0; i < 5; i++)
		first[i] = rand();
	for (i = 0; i < 1000; i++) {
		r = rand();
		if (r < 0 || r > RAND_MAX)
			ok = 0;
	}
	srand(7);
	for (i = 0; i < 5; i++)
		if (rand() != first[i])
			ok = 0;
	printf("rand in 0..%d and srand repeats: %d, varies: %d\n", RAND_MAX, ok,
	    first[0] != first[1] || first[1] != first[2]);

	qsort(nums, 10, 2, bynum);
	printf("qsort ints:");
	for (i = 0; i < 10; i++)
		printf(" %d", nums[i]);
	qsort(words, 6, 10, byword);
	printf("\nqsort words:");
	for (i = 0; i < 6; i++)
		printf(" %s", words + 10 * i);
	qsort(nums, 1, 2, bynum);
	qsort(nums, 0, 2, bynum);
	printf("\nqsort of one and of none: %d\n", nums[0]);
	printf("exit writes this line");
	exit(3);
	printf(" but not this\n");
	return 0;
}
