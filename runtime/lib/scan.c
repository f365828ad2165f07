/* _scan(fp, s, format, ap): the scanner of scanf, fscanf and sscanf. Reads
   from the stream fp, or from the string s when fp is NULL; ap is the
   va_list of the pointers to store into (see _fmt). Conversions d i u x o
   (an int, or with l a long: %d as strtol reads it, the others as
   strtoul, %x after an optional 0x, %i in the base its prefix gives),
   s c [...] and n, each with a width and * to read without storing; h is
   taken and changes nothing. Blanks in the format match any run of
   blanks, other bytes themselves. Returns the number of objects stored,
   or EOF when the input ended before the first conversion. The byte that
   stops a conversion is left unread. */
char *_ss;
int *_sfp, _sn, _sc;

/* The next byte, 0 to 255, or -1 at the end. */
_sget()
{
	if (_ss) {
		_sc = *_ss & 255;
		if (!_sc)
			return -1;
		_ss++;
	} else if ((_sc = fgetc(_sfp)) == -1)
		return -1;
	_sn++;
	return _sc;
}

/* Gives back the byte c that _sget gave. */
_sunget(c)
int c;
{
	if (c == -1)
		return 0;
	_sn--;
	if (_ss)
		_ss--;
	else
		ungetc(c, _sfp);
	return 0;
}

_sblank(c)
int c;
{
	return c == ' ' || (c >= 9 && c <= 13);
}

/* The next byte that is not a blank. */
_snonblank()
{
	int c;

	while (_sblank(c = _sget()))
		;
	return c;
}

/* The value of the digit c, or 99. */
_sdigit(c)
int c;
{
	if (c >= '0' && c <= '9')
		return c - '0';
	c |= 32;
	if (c >= 'a' && c <= 'z')
		return c - 'a' + 10;
	return 99;
}

/* Whether c is in the set of a %[ that runs from set to end (a ']' right
   after the '[' or '^' belongs to it, a '-' between two bytes is a
   range). */
_sinset(c, set, end)
int c;
char *set, *end;
{
	int in;

	in = 0;
	if (*set == '^') {
		in = 1;
		set++;
	}
	while (set < end) {
		if (set[1] == '-' && set + 2 < end) {
			if (c >= (*set & 255) && c <= (set[2] & 255))
				return !in;
			set += 3;
		} else if ((*set++ & 255) == c)
			return !in;
	}
	return in;
}

_scan(fp, s, format, ap)
int *fp, *ap;
char *s, *format;
{
	int c, ch, skip, width, big, base, neg, digits, d, stored, done, value[2], *ip;
	char *p, *set, *f;

	_sfp = fp;
	_ss = s;
	_sn = 0;
	f = format;
	stored = 0;
	done = 0;
	ch = 0;
	while (c = *f++) {
		if (_sblank(c)) {
			_sunget(ch = _snonblank());
			continue;
		}
		if (c != '%' || *f == '%') {
			if (c == '%') {
				f++;
				ch = _snonblank();
			} else
				ch = _sget();
			if (ch != c) {
				_sunget(ch);
				break;
			}
			continue;
		}
		skip = 0;
		if (*f == '*') {
			skip = 1;
			f++;
		}
		width = 0;
		while (*f >= '0' && *f <= '9')
			width = width * 10 + *f++ - '0';
		if (!width)
			width = 32767;
		big = 0;
		if (*f == 'l') {
			big = 1;
			f++;
		} else if (*f == 'h')
			f++;
		c = *f++;
		if (!c)
			break;
		if (c == 'n') {
			if (!skip) {
				ip = *ap--;
				*ip = _sn;
			}
			continue;
		}
		p = 0;
		if (c == 'c') {
			if (width == 32767)
				width = 1;
			if (!skip)
				p = *ap--;
			for (d = 0; d < width && (ch = _sget()) != -1; d++)
				if (p)
					*p++ = ch;
			if (!d)
				break;
		} else if (c == 's' || c == '[') {
			if (c == '[') {
				set = f;
				if (*f == '^')
					f++;
				if (*f == ']')
					f++;
				while (*f && *f != ']')
					f++;
				if (!*f)
					break;
				ch = _sget();
			} else
				ch = _snonblank();
			if (!skip)
				p = *ap--;
			/* ch: the byte in hand; -2 once the width is used up */
			for (d = 0; d < width && ch != -1; d++) {
				if (c == 's') {
					if (_sblank(ch))
						break;
				} else if (!_sinset(ch, set, f))
					break;
				if (p)
					*p++ = ch;
				ch = -2;
				if (d + 1 < width)
					ch = _sget();
			}
			if (c == '[')
				f++;
			if (ch != -2)
				_sunget(ch);
			if (!d)
				break;
			if (p)
				*p = 0;
		} else {
			if (c == 'd' || c == 'u')
				base = 10;
			else if (c == 'x' || c == 'X')
				base = 16;
			else if (c == 'o')
				base = 8;
			else if (c == 'i')
				base = 0;
			else
				break;
			value[0] = value[1] = 0;
			neg = 0;
			digits = 0;
			ch = _snonblank();
			if ((ch == '-' || ch == '+') && width) {
				neg = ch == '-';
				width--;
				ch = _sget();
			}
			/* %x may begin with 0x; %i reads 0x before hexadecimal
			   digits, 0 before octal ones, else decimal */
			if ((base == 16 || !base) && ch == '0' && width) {
				digits++;
				width--;
				ch = _sget();
				if ((ch == 'x' || ch == 'X') && width) {
					base = 16;
					width--;
					ch = _sget();
				} else if (!base)
					base = 8;
			}
			if (!base)
				base = 10;
			while (width && (d = _sdigit(ch)) < base) {
				_lmac(value, base, d);
				digits++;
				width--;
				ch = _sget();
			}
			_sunget(ch);
			if (!digits)
				break;
			if (neg)
				_lneg(value);
			if (!skip) {
				ip = *ap--;
				ip[0] = value[0];
				if (big)
					ip[1] = value[1];
			}
		}
		done++;
		if (!skip)
			stored++;
	}
	/* the end of the input before the first conversion */
	if (!done && ch == -1)
		return -1;
	return stored;
}
