/* fprintf(fp, format, ...): formats to the stream fp; the number of bytes.
   vfprintf(fp, format, ap): the same with the arguments at the va_list ap
   (see printf.c). */
fprintf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return _fmt(*ap, ap[-1], ap - 2);
}

vfprintf(fp, format, ap)
int *fp, *ap;
char *format;
{
	return _fmt(fp, format, ap);
}
