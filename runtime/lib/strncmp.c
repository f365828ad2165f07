/* strncmp(a, b, n): strcmp over at most n bytes. */
strncmp(a, b, n)
char *a, *b;
int n;
{
	int c;

	for (; n; n--) {
		c = (*a & 255) - (*b & 255);
		if (c || !*a)
			return c;
		a++;
		b++;
	}
	return 0;
}
