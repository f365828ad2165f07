/* qsort(base, n, size, cmp): sorts the n elements of size bytes at base into
   the order cmp gives (cmp(a, b) below, at or above zero as a comes before,
   with or after b), by Shell's method: no recursion, little stack. Counts
   and sizes are unsigned, so an array of more than 32,767 elements sorts
   too: j runs down to gap rather than below zero. */
qsort(base, n, size, cmp)
char *base;
unsigned n, size;
int (*cmp)();
{
	unsigned gap, i, j, k;
	int t;
	char *a, *b;

	for (gap = n / 2; gap > 0; gap = gap / 2)
		for (i = gap; i < n; i++)
			for (j = i; j >= gap; j -= gap) {
				a = base + (j - gap) * size;
				b = a + gap * size;
				if ((*cmp)(a, b) <= 0)
					break;
				for (k = size; k; k--) {
					t = *a;
					*a++ = *b;
					*b++ = t;
				}
			}
	return 0;
}
