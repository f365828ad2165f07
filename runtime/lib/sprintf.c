/* sprintf(s, format, ...): formats into s, ended by a zero byte; the number
   of bytes before it. The formatter writes into a stream record whose
   buffer is s and whose room never ends. */
sprintf(last)
int last;
{
	int n, *ap, f[7];
	char *s;

	n = VEKARGC();
	ap = &last + n - 1;
	s = *ap;
	f[0] = s;
	f[1] = 0;
	f[2] = -1;
	f[3] = s;
	f[4] = 0;
	f[5] = -1;
	f[6] = 2;
	n = _fmt(f, ap - 1);
	s = f[0];
	*s = 0;
	return n;
}
