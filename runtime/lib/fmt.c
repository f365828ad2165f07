/* _fmt(fp, ap): the formatter of printf, fprintf and sprintf. *ap is the
   format; each further argument lies one word below the one before it (the
   arguments were pushed first to last). Writes to the stream fp and returns
   the number of bytes written. Conversions d i u x X o c s %, the flags
   - 0 + and blank, a width and a precision, each also given as *.
   Its working variables are the module's own globals rather than locals:
   a global is one instruction to reach, a local three, and the formatter
   calls nothing that could come back into it. */
char *f, *s, nb[8];
int *fp, *ap, c, fl, w, pr, len, z, n, sg, nm;

_fmt(stream, args)
int *stream, *args;
{
	fp = stream;
	ap = args;
	f = *ap--;
	n = 0;
	while (c = *f) {
		if (c != '%') {
			s = _ftext(f, fp);
			n += s - f;
			f = s;
			continue;
		}
		/* fl: 1 left-justify, 2 zeros, 4 plus sign, 8 blank sign; every
		   flag lies at or below '0', which most conversions do not */
		fl = 0;
		while ((c = *++f) <= '0') {
			if (c == '-')
				fl |= 1;
			else if (c == '0')
				fl |= 2;
			else if (c == '+')
				fl |= 4;
			else if (c == ' ')
				fl |= 8;
			else
				break;
		}
		w = 0;
		if (c <= '9') {
			if (c == '*') {
				w = *ap--;
				if (w < 0) {
					fl |= 1;
					w = -w;
				}
				c = *++f;
			} else
				while (c >= '0' && c <= '9') {
					w = w * 10 + c - '0';
					c = *++f;
				}
		}
		pr = -1;
		if (c == '.') {
			pr = 0;
			c = *++f;
			if (c == '*') {
				pr = *ap--;
				c = *++f;
			} else
				while (c >= '0' && c <= '9') {
					pr = pr * 10 + c - '0';
					c = *++f;
				}
		}
		if (c == 0)
			break;
		f++;
		sg = 0;
		nm = 1;
		switch (c) {
		case 'd':
		case 'i':
			c = *ap--;
			if (c < 0) {
				sg = '-';
				c = -c;
			} else if (fl & 12) {
				sg = ' ';
				if (fl & 4)
					sg = '+';
			}
			s = _utoa(c, 10, 0, nb + 8);
			break;
		case 'u':
			c = *ap--;
			s = _utoa(c, 10, 0, nb + 8);
			break;
		case 'x':
		case 'X':
			c = *ap--;
			s = _utoa(c, 16, f[-1] == 'X', nb + 8);
			break;
		case 'o':
			c = *ap--;
			s = _utoa(c, 8, 0, nb + 8);
			break;
		case 's':
			s = *ap--;
			if (s == 0)
				s = "(null)";
			if (pr < 0)
				len = strlen(s);
			else
				for (len = 0; len < pr && s[len]; len++)
					;
			nm = 0;
			break;
		case 'c':
			c = *ap--;
		default:
			nb[7] = c;
			s = nb + 7;
			len = 1;
			nm = 0;
		}
		/* z: the zeros before the digits */
		z = 0;
		if (nm) {
			len = nb + 8 - s;
			if (pr >= 0 || (fl & 3) == 2) {
				if (pr >= 0) {
					if (pr == 0 && *s == '0')
						len = 0;
					z = pr - len;
				} else {
					z = w - len;
					if (sg)
						z--;
				}
				if (z < 0)
					z = 0;
			}
		}
		/* A sign that no zeros follow goes before the digits in nb, which
		   has room for it: one call fewer. */
		if (sg && !z) {
			*--s = sg;
			len++;
			sg = 0;
		}
		/* w: the blanks; most conversions have no width */
		if (w) {
			w = w - len - z;
			if (sg)
				w--;
			if (w > 0 && !(fl & 1))
				n += _fpad(' ', w, fp);
		}
		if (sg)
			n += _fpad(sg, 1, fp);
		if (z)
			n += _fpad('0', z, fp);
		n += _fputn(s, len, fp);
		if (w > 0 && (fl & 1))
			n += _fpad(' ', w, fp);
	}
	return n;
}
