/* bsearch(key, base, n, size, cmp): an element of the n elements of size
   bytes at base, sorted in the order cmp gives, that cmp(key, element)
   finds equal (0), or NULL. Halves the range [lo, hi) until it is empty;
   the bounds are unsigned, so more than 32,767 elements are searched too. */
bsearch(key, base, n, size, cmp)
char *key, *base;
unsigned n, size;
int (*cmp)();
{
	unsigned lo, hi, mid;
	int c;
	char *p;

	lo = 0;
	hi = n;
	while (lo < hi) {
		mid = lo + (hi - lo) / 2;
		p = base + mid * size;
		c = (*cmp)(key, p);
		if (c < 0)
			hi = mid;
		else if (c > 0)
			lo = mid + 1;
		else
			return p;
	}
	return 0;
}
