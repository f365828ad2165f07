/* strftime(buf, max, fmt, tm): fmt with each conversion replaced by a field
   of the struct tm at tm (nine ints, as in timeconv.c), in C's locale:
   %a %A the day's name, short and full; %b %B the month's; %c the date and
   time as "Sun Sep 16 01:03:52 1973"; %d the day (01 to 31); %H the hour
   (00 to 23); %I the hour (01 to 12); %j the day of the year (001 to 366);
   %m the month (01 to 12); %M the minute; %p AM or PM; %S the second; %U and
   %W the week of the year (00 to 53) counted from the first Sunday or
   Monday; %w the weekday (0 Sunday); %x "09/16/73"; %X "01:03:52"; %y the
   year's last two digits; %Y the year; %Z the zone's name, empty; %% a %.
   Any other conversion is written as it stands. Returns the number of
   bytes written before the zero byte that ends them, or 0 (buf holding
   what fitted) when the text and its zero byte need more than max bytes:
   nothing is ever written past them.
   asctime(tm): the text of %c and a line feed, in a buffer of the
   library's that the next call (or ctime's) overwrites. ctime(tp):
   asctime(localtime(tp)). A day or month out of its range is named "???". */
char _daynames[] = "Sunday Monday Tuesday Wednesday Thursday Friday Saturday ";
char _monnames[] = "January February March April May June July August September October November December ";
char _ascbuf[48]; /* the 40 bytes of %c at most, a line feed and a zero */

/* _tmname(list, count, k, n, out): the k-th of the count names of list
   (each ended by a blank), its first n bytes (n 0: all of it), into out;
   1. */
_tmname(list, count, k, n, out)
char *list, *out;
int count, k, n;
{
	if (k < 0 || k >= count) {
		strcpy(out, "???");
		return 1;
	}
	while (k > 0) {
		if (*list++ == ' ')
			k--;
	}
	while (*list != ' ') {
		*out++ = *list++;
		if (--n == 0)
			break;
	}
	*out = 0;
	return 1;
}

/* _tmconv(c, tm, out): the text of conversion c into out (room for 40
   bytes); 0 when c is no conversion. The numbers are written with at
   least that many digits. */
_tmconv(c, tm, out)
int c, *tm;
char *out;
{
	int v, digits;
	char a[16], b[16];

	*out = 0;
	digits = 2;
	switch (c) {
	case 'a':
	case 'A':
		return _tmname(_daynames, 7, tm[6], 3 * (c == 'a'), out);
	case 'b':
	case 'B':
		return _tmname(_monnames, 12, tm[4], 3 * (c == 'b'), out);
	case 'c':
		_tmname(_daynames, 7, tm[6], 3, a);
		_tmname(_monnames, 12, tm[4], 3, b);
		snprintf(out, 40, "%s %s%3d %.2d:%.2d:%.2d %d", a, b, tm[3], tm[2], tm[1], tm[0],
			 tm[5] + 1900);
		return 1;
	case 'x':
		snprintf(out, 40, "%.2d/%.2d/%.2d", tm[4] + 1, tm[3], (tm[5] % 100 + 100) % 100);
		return 1;
	case 'X':
		snprintf(out, 40, "%.2d:%.2d:%.2d", tm[2], tm[1], tm[0]);
		return 1;
	case 'p':
		strcpy(out, "AM");
		if (tm[2] >= 12)
			strcpy(out, "PM");
		return 1;
	case 'Z':
		return 1;
	case '%':
		strcpy(out, "%");
		return 1;
	case 'd':
		v = tm[3];
		break;
	case 'H':
		v = tm[2];
		break;
	case 'I':
		v = tm[2] % 12;
		if (v == 0)
			v = 12;
		break;
	case 'j':
		v = tm[7] + 1;
		digits = 3;
		break;
	case 'm':
		v = tm[4] + 1;
		break;
	case 'M':
		v = tm[1];
		break;
	case 'S':
		v = tm[0];
		break;
	case 'U':
		v = (tm[7] + 7 - tm[6]) / 7;
		break;
	case 'W':
		v = (tm[7] + 7 - (tm[6] + 6) % 7) / 7;
		break;
	case 'w':
		v = tm[6];
		digits = 1;
		break;
	case 'y':
		v = (tm[5] % 100 + 100) % 100;
		break;
	case 'Y':
		v = tm[5] + 1900;
		digits = 1;
		break;
	default:
		return 0;
	}
	snprintf(out, 40, "%.*d", digits, v);
	return 1;
}

strftime(buf, max, fmt, tm)
char *buf, *fmt;
int max, *tm;
{
	int n;
	char piece[40], *p;

	if (max < 0)
		max = 32767; /* sizes are unsigned: such a buffer is larger still */
	n = 0;
	while (*fmt) {
		if (*fmt == '%' && fmt[1] && _tmconv(fmt[1], tm, piece)) {
			fmt = fmt + 2;
			p = piece;
		} else {
			piece[0] = *fmt++;
			piece[1] = 0;
			p = piece;
		}
		while (*p) {
			if (n + 1 >= max) {
				if (max > 0)
					buf[n] = 0;
				return 0;
			}
			buf[n++] = *p++;
		}
	}
	if (n >= max)
		return 0;
	buf[n] = 0;
	return n;
}

asctime(tm)
int *tm;
{
	_tmconv('c', tm, _ascbuf);
	strcat(_ascbuf, "\n");
	return _ascbuf;
}

ctime(tp)
int *tp;
{
	return asctime(localtime(tp));
}
