/* printf(format, ...): formats to standard output; the number of bytes. */
extern int _iob[];

printf(last)
int last;
{
	int n;

	n = VEKARGC();
	return _fmt(_iob + 7, &last + n - 1);
}
