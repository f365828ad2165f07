/* sprintf(s, format, ...): formats into s, ended by a zero byte; the number
   of bytes before it. vsprintf(s, format, ap): the same with the arguments
   at the va_list ap (see printf.c).
   snprintf(s, size, format, ...) and vsnprintf(s, size, format, ap): the
   same, writing at most size bytes, the zero byte included (none when size
   is 0); the number of bytes the whole text has, so a result of size or
   more says that it was cut. */
sprintf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return _sfmt(*ap, -1, ap[-1], ap - 2);
}

vsprintf(s, format, ap)
char *s, *format;
int *ap;
{
	return _sfmt(s, -1, format, ap);
}

snprintf(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return _sfmt(*ap, ap[-1], ap[-2], ap - 3);
}

vsnprintf(s, size, format, ap)
char *s, *format;
int size, *ap;
{
	return _sfmt(s, size, format, ap);
}

/* The formatter writes into a stream record whose buffer is s. Without a
   size (-1) the room never ends. With one, the room ends before the last
   byte, kept for the zero; the record is in no direction, so a byte beyond
   the room takes the slow path, which refuses it without calling DOS, and
   the formatter goes on counting. */
_sfmt(s, size, format, ap)
char *s, *format;
int size, *ap;
{
	int n, f[7];
	char *end;

	f[0] = s;
	f[1] = 0;
	f[3] = s;
	f[4] = 0;
	f[5] = -1;
	if (size == -1) {
		f[2] = -1;
		f[6] = 2;
	} else {
		end = 0;
		if (size) {
			end = s + size - 1;
			if (end < s)
				end = -1;
		}
		f[2] = end;
		f[6] = 0;
	}
	n = _fmt(f, format, ap);
	if (size) {
		s = f[0];
		*s = 0;
	}
	return n;
}
