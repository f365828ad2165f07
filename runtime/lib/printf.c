/* printf(format, ...): formats to standard output; the number of bytes.
   vprintf(format, ap): the same with the arguments at the va_list ap.
   A va_list is the address of the word of the first argument after the
   format; the later ones lie one word below each other (see _fmt). A
   routine of the vek dialect taking a variable number of arguments finds
   its own in the same way: VEKARGC() is the count its caller passed, its
   last declared parameter the last argument pushed, so the first argument
   lies at &last + VEKARGC() - 1. */
extern int _iob[];

printf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return _fmt(_iob + 7, *ap, ap - 1);
}

vprintf(format, ap)
char *format;
int *ap;
{
	return _fmt(_iob + 7, format, ap);
}
