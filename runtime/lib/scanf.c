/* scanf(format, ...): reads from standard input. fscanf(fp, format, ...):
   from the stream fp. sscanf(s, format, ...): from the string s (none when
   s is NULL). Each stores through the pointers after the format and
   returns what _scan returns: the number of objects stored, or EOF. */
extern int _iob[];

scanf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return _scan(_iob, 0, *ap, ap - 1);
}

fscanf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return _scan(*ap, 0, ap[-1], ap - 2);
}

sscanf(last)
int last;
{
	int *ap;
	char *s;

	ap = &last + VEKARGC() - 1;
	s = *ap;
	if (!s)
		s = "";
	return _scan(0, s, ap[-1], ap - 2);
}
