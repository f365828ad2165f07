/* bsearch(key, base, n, size, cmp): an element of the n elements of size
   bytes at base, sorted in the order cmp gives, that cmp(key, element)
   finds equal (0), or NULL. Halves the range [lo, hi) until it is empty. */
bsearch(key, base, n, size, cmp)
char *key, *base;
int n, size;
int (*cmp)();
{
	int lo, hi, mid, c;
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
