/* strrchr(s, c): the last byte c in s (the ending zero counts), or NULL. */
strrchr(s, c)
char *s;
int c;
{
	char *last;

	c &= 255;
	last = 0;
	for (;; s++) {
		if ((*s & 255) == c)
			last = s;
		if (!*s)
			return last;
	}
}
