/* itoa(n, s, base): writes n into s in the base (2 to 36; signed in base
   10, unsigned in the others), ended by a zero byte; returns s. Another
   base gives the empty string (base 0 would divide by zero, and base 1
   would never end). */
itoa(n, s, base)
int n, base;
char *s;
{
	char nb[18], *p, *d;

	d = s;
	*d = 0;
	if (base < 2 || base > 36)
		return s;
	if (base == 10 && n < 0) {
		*d++ = '-';
		n = -n;
	}
	p = _utoa(n, base, 0, nb + 17);
	nb[17] = 0;
	strcpy(d, p);
	return s;
}
