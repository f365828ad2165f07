/* fprintf(fp, format, ...): formats to the stream fp; the number of bytes. */
fprintf(last)
int last;
{
	int n, *ap;

	n = VEKARGC();
	ap = &last + n - 1;
	return _fmt(*ap, ap - 1);
}
