/* fwrite(p, size, n, fp): writes n elements of size bytes from p; the
   number of whole elements written. */
fwrite(p, size, n, fp)
char *p;
int size, n, *fp;
{
	int put, k;

	for (put = 0; put != n; put++)
		for (k = size; k; k--)
			if (fputc(*p++, fp) == -1)
				return put;
	return put;
}
