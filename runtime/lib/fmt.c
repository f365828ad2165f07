/* _fmt(fp, format, ap): the formatter of the printf family. Writes to the
   stream fp and returns the number of bytes written.
   ap is a va_list: the address of the word of the first argument after the
   format. The caller pushed its arguments first to last, so each further
   argument lies one word below the one before it; a long takes two words,
   its high word pushed first, so it is read high word, then low word.
   Conversions d i u x X o p c s %, the flags - 0 + blank #, a width and a
   precision, each also given as *, and the sizes h (an int already) and l
   (a long, for d i u x X o). A conversion that is none of these is written
   as it stands and takes no argument, not even for a * in it, so the
   conversions after it still find theirs.
   Its working variables are the module's own globals rather than locals:
   a global is one instruction to reach, a local three, and the formatter
   calls nothing that could come back into it. */
char *f, *s, *p, nb[16], px[2];
int *fp, *ap, c, fl, w, pr, len, z, n, pl, nm, big, lo, hi, b;

_fmt(stream, format, args)
int *stream, *args;
char *format;
{
	fp = stream;
	f = format;
	ap = args;
	n = 0;
	while (c = *f) {
		if (c != '%') {
			s = _ftext(f, fp);
			n += s - f;
			f = s;
			continue;
		}
		p = f;
		/* fl: 1 left-justify, 2 zeros, 4 plus sign, 8 blank sign, 16 the
		   alternative form, 32 width and 64 precision from an argument;
		   every flag lies at or below '0', which most conversions do not */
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
			else if (c == '#')
				fl |= 16;
			else
				break;
		}
		/* a width, a precision and the format's end all lie at or below
		   '9', the sizes at or above 'h': d, c, s and X pass both tests */
		w = 0;
		pr = -1;
		if (c <= '9') {
			if (c == '*') {
				fl |= 32;
				c = *++f;
			} else
				while (c >= '0' && c <= '9') {
					w = w * 10 + c - '0';
					c = *++f;
				}
			if (c == '.') {
				pr = 0;
				c = *++f;
				if (c == '*') {
					fl |= 64;
					c = *++f;
				} else
					while (c >= '0' && c <= '9') {
						pr = pr * 10 + c - '0';
						c = *++f;
					}
			}
			if (c == 0)
				break;
		}
		big = 0;
		if (c >= 'h') {
			if (c == 'l') {
				big = 1;
				c = *++f;
			} else if (c == 'h')
				c = *++f;
			if (c == 0)
				break;
		}
		f++;
		if (fl & 96) {
			if (!strchr("diuxXopcs%", c)) {
				n += _fputn(p, f - p, fp);
				continue;
			}
			if (fl & 32) {
				w = *ap--;
				if (w < 0) {
					fl |= 1;
					w = -w;
				}
			}
			if (fl & 64)
				pr = *ap--;
		}
		pl = 0;
		nm = 1;
		switch (c) {
		case 'd':
		case 'i':
			if (big) {
				hi = *ap--;
				lo = *ap--;
				if (hi < 0) {
					px[0] = '-';
					pl = 1;
					hi = ~hi;
					if (!lo)
						hi++;
					lo = -lo;
				}
				s = _ultoa(lo, hi, 10, 0, nb + 16);
			} else {
				c = *ap--;
				if (c < 0) {
					px[0] = '-';
					pl = 1;
					c = -c;
				}
				s = _utoa(c, 10, 0, nb + 16);
			}
			if ((fl & 12) && !pl) {
				px[0] = ' ';
				if (fl & 4)
					px[0] = '+';
				pl = 1;
			}
			break;
		case 'p':
			if (pr < 0)
				pr = 4;
			c = 'X';
			big = 0;
		case 'u':
		case 'x':
		case 'X':
		case 'o':
			b = 16;
			if (c == 'u')
				b = 10;
			else if (c == 'o')
				b = 8;
			hi = 0;
			if (big)
				hi = *ap--;
			lo = *ap--;
			if (hi)
				s = _ultoa(lo, hi, b, c == 'X', nb + 16);
			else
				s = _utoa(lo, b, c == 'X', nb + 16);
			if ((fl & 16) && b == 16 && (lo || hi)) {
				px[0] = '0';
				px[1] = c;
				pl = 2;
			}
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
		case '%':
			w = 0;
		case 'c':
			if (c == 'c')
				c = *ap--;
			nb[15] = c;
			s = nb + 15;
			len = 1;
			nm = 0;
			break;
		default:
			n += _fputn(p, f - p, fp);
			continue;
		}
		/* z: the zeros before the digits */
		z = 0;
		if (nm) {
			len = nb + 16 - s;
			if (pr >= 0) {
				if (pr == 0 && *s == '0')
					len = 0;
				z = pr - len;
			} else if ((fl & 3) == 2)
				z = w - len - pl;
			if (z < 0)
				z = 0;
			/* the alternative octal form begins with a zero */
			if ((fl & 16) && c == 'o' && !z && (!len || *s != '0'))
				z = 1;
		}
		/* A sign or 0x that no zeros follow goes before the digits in nb,
		   which has room for it: one call fewer. */
		if (pl && !z) {
			s -= pl;
			s[0] = px[0];
			if (pl == 2)
				s[1] = px[1];
			len += pl;
			pl = 0;
		}
		/* w: the blanks; most conversions have no width */
		if (w) {
			w = w - len - z - pl;
			if (w > 0 && !(fl & 1))
				n += _fpad(' ', w, fp);
		}
		if (pl)
			n += _fputn(px, pl, fp);
		if (z)
			n += _fpad('0', z, fp);
		n += _fputn(s, len, fp);
		if (w > 0 && (fl & 1))
			n += _fpad(' ', w, fp);
	}
	return n;
}
