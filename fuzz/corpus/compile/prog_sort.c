/* Sorting: bubble sort, insertion sort and a recursive quicksort on int
   arrays (global and local), and a selection sort of characters of a string,
   each checked against the others. */
int data[20] = {503, -87, 512, 61, 908, -170, 897, 275, 653, 426,
	154, 509, 612, -677, 765, 703, 0, 2, 2, -32768};
int copy1[20];
int n = 20;

show(a, k) int *a; int k;
{
	int i;
	for (i = 0; i < k; i++) {
		putnum(a[i]);
		putchar(' ');
	}
	putchar('\n');
}

bubble(a, k) int a[]; int k;
{
	int i, j, t, swapped;
	for (i = 0; i < k - 1; i++) {
		swapped = 0;
		/* Each pass moves the largest remaining value to the end, so the last i elements are
		   already in place. */
		for (j = 0; j < k - 1 - i; j++)
			if (a[j] > a[j + 1]) {
				t = a[j];
				a[j] = a[j + 1];
				a[j + 1] = t;
				swapped = 1;
			}
		if (!swapped)
			break;
	}
}

insertion(a, k) int *a; int k;
{
	int i, j, v;
	for (i = 1; i < k; i++) {
		v = a[i];
		j = i - 1;
		/* The index test must come first, or a new smallest value would make the loop read a[-1]. */
		while (j >= 0 && a[j] > v) {
			a[j + 1] = a[j];
			j--;
		}
		a[j + 1] = v;
	}
}

quick(lo, hi) int *lo, *hi;
{
	int pivot, t;
	int *i, *j;
	if (lo >= hi)
		return;
	/* The pivot is kept by value because the swaps may move its element. Halving the difference
	   gives a middle pointer, since two pointers cannot be added. */
	pivot = *(lo + (hi - lo) / 2);
	i = lo;
	j = hi;
	while (i <= j) {
		while (*i < pivot)
			i++;
		while (*j > pivot)
			j--;
		if (i <= j) {
			t = *i;
			*i++ = *j;
			*j-- = t;
		}
	}
	/* Here j is below i, and anything between them equals the pivot, so both calls get shorter
	   ranges. */
	quick(lo, j);
	quick(i, hi);
}

same(a, b, k) int *a, *b; int k;
{
	while (k--)
		if (*a++ != *b++)
			return 0;
	return 1;
}

letters(s) char *s;
{
	char *p, *q, *m;
	char t;
	for (p = s; *p; p++) {
		m = p;
		for (q = p + 1; *q; q++)
			if (*q < *m)
				m = q;
		t = *p;
		*p = *m;
		*m = t;
	}
}

char word[] = "thequickbrownfox";

main()
{
	int local[20];
	int i;
	/* Both copies must be taken before bubble reorders data in place. */
	for (i = 0; i < n; i++) {
		copy1[i] = data[i];
		local[i] = data[i];
	}
	bubble(data, n);
	show(data, n);
	insertion(copy1, n);
	show(copy1, n);
	quick(local, &local[n - 1]);
	show(local, n);
	/* Prints 2 when all three results agree. */
	putnum(same(data, copy1, n) + same(copy1, local, n));
	putchar('\n');
	/* Gives bcefhiknooqrtuwx. */
	letters(word);
	puts(word);
	return 0;
}
