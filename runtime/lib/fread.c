/* fread(p, size, n, fp): reads up to n elements of size bytes into p; the
   number of whole elements read. */
fread(p, size, n, fp)
char *p;
int size, n, *fp;
{
	int got, k, c;

	for (got = 0; got != n; got++)
		for (k = size; k; k--) {
			c = fgetc(fp);
			if (c == -1)
				return got;
			*p++ = c;
		}
	return got;
}
