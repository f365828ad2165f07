/* fgets(s, n, fp): reads a line, with its line feed, into s: at most n - 1
   bytes, then a zero byte. s, or NULL when nothing was read before the end
   of the file or an error. */
fgets(s, n, fp)
char *s;
int n, *fp;
{
	char *p;
	int c;

	if (n <= 0)
		return 0;
	p = s;
	while (--n) {
		c = fgetc(fp);
		if (c == -1)
			break;
		*p++ = c;
		if (c == 10)
			break;
	}
	*p = 0;
	if (p == s && n)
		return 0;
	return s;
}
