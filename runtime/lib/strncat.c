/* strncat(d, s, n): appends at most n bytes of s to d, then a zero byte. */
strncat(d, s, n)
char *d, *s;
int n;
{
	char *p;

	p = d + strlen(d);
	while (n-- && (*p = *s++))
		p++;
	*p = 0;
	return d;
}
