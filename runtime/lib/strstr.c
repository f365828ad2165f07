/* strstr(s, t): the first place in s where t begins, or NULL; s itself when
   t is empty. */
strstr(s, t)
char *s, *t;
{
	char *p, *q;

	for (;; s++) {
		p = s;
		q = t;
		while (*q && *p == *q) {
			p++;
			q++;
		}
		if (!*q)
			return s;
		if (!*s)
			return 0;
	}
}
