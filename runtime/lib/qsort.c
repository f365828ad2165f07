/* qsort(base, n, size, cmp): sorts the n elements of size bytes at base into
   the order cmp gives (cmp(a, b) below, at or above zero as a comes before,
   with or after b), by Shell's method: no recursion, little stack. */
qsort(base, n, size, cmp)
char *base;
int n, size;
int (*cmp)();
{
	int gap, i, j, k, t;
	char *a, *b;

	for (gap = n / 2; gap > 0; gap = gap / 2)
		for (i = gap; i < n; i++)
			for (j = i - gap; j >= 0; j -= gap) {
				a = base + j * size;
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
