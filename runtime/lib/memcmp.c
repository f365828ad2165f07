/* memcmp(a, b, n): compares n bytes as 0..255; the first difference, or 0. */
memcmp(a, b, n)
char *a, *b;
int n;
{
	int c;

	while (n--) {
		c = (*a++ & 255) - (*b++ & 255);
		if (c)
			return c;
	}
	return 0;
}
