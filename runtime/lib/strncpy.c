/* strncpy(d, s, n): copies at most n bytes of s to d and fills the rest of
   the n with zero bytes (d is not ended when s has n bytes or more). */
strncpy(d, s, n)
char *d, *s;
int n;
{
	char *p;

	p = d;
	while (n && (*p++ = *s++))
		n--;
	if (n)
		while (--n)
			*p++ = 0;
	return d;
}
