/* strchr(s, c): the first byte c in s (the ending zero counts), or NULL. */
strchr(s, c)
char *s;
int c;
{
	c &= 255;
	for (;; s++) {
		if ((*s & 255) == c)
			return s;
		if (!*s)
			return 0;
	}
}
