/* _fmt(fp, ap): the formatter of printf, fprintf and sprintf. *ap is the
   format; each further argument lies one word below the one before it (the
   arguments were pushed first to last). Writes to the stream fp and returns
   the number of bytes written. Conversions d i u x X o c s %, the flags
   - 0 + and blank, a width and a precision, each also given as *. */
_fmt(fp, ap)
int *fp, *ap;
{
	char *f, *s, nb[8];
	int c, fl, w, pr, len, z, n, sg, nm;

	f = *ap--;
	n = 0;
	while (c = *f) {
		if (c != '%') {
			s = f;
			while (*++f)
				if (*f == '%')
					break;
			n += _fputn(s, f - s, fp);
			continue;
		}
		/* fl: 1 left-justify, 2 zeros, 4 plus sign, 8 blank sign */
		fl = 0;
		for (;;) {
			c = *++f;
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
		s = nb + 7;
		len = 1;
		nm = 1;
		switch (c) {
		case 'd':
		case 'i':
			c = *ap--;
			if (c < 0) {
				sg = '-';
				c = -c;
			} else if (fl & 4)
				sg = '+';
			else if (fl & 8)
				sg = ' ';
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
		case 'c':
			nb[7] = *ap--;
			nm = 0;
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
		default:
			nb[7] = c;
			nm = 0;
		}
		z = 0;
		if (nm) {
			len = nb + 8 - s;
			if (pr >= 0) {
				if (pr == 0 && *s == '0')
					len = 0;
				z = pr - len;
			} else if ((fl & 3) == 2) {
				z = w - len;
				if (sg)
					z--;
			}
			if (z < 0)
				z = 0;
		}
		w = w - len - z;
		if (sg)
			w--;
		if (!(fl & 1))
			n += _fpad(' ', w, fp);
		if (sg)
			n += _fpad(sg, 1, fp);
		n += _fpad('0', z, fp);
		n += _fputn(s, len, fp);
		if (fl & 1)
			n += _fpad(' ', w, fp);
	}
	return n;
}
