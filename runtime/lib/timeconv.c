/* The calendar of the time routines. A struct tm is nine ints: tm_sec,
   tm_min, tm_hour, tm_mday, tm_mon (0 to 11), tm_year (since 1900),
   tm_wday (0 Sunday), tm_yday (0 to 365), tm_isdst; a time_t a long count
   of seconds since 1970-01-01 00:00:00 local time. The long arithmetic is
   done by _lmad and _lsplit (time.asm).
   localtime(tp), gmtime(tp): the time_t at tp broken down into a record of
   the library's, which the next call of either overwrites (there are no
   time zones, so the two are the same). */
int _tmbuf[9];
int _mdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

_leapyr(y)
int y;
{
	return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

/* _tmsecs(tm, acc): the fields of tm as a time_t at acc, each field of any
   value (a month of 14 is February of the next year, a day of 0 the last
   of the month before); 0, or 1 when the instant is no time_t. */
_tmsecs(tm, acc)
int *tm, *acc;
{
	int y, mon, q, days, i;

	mon = tm[4];
	y = tm[5];
	q = mon / 12;
	mon = mon % 12;
	if (mon < 0) {
		mon = mon + 12;
		q--;
	}
	/* The other fields move an instant by less than 100 years either way,
	   so a year outside 1800 to 2140 gives no time_t. */
	if (y > 240 - q || y < -100 - q)
		return 1;
	y = y + q + 1900;
	/* Days from 1970-01-01 to January 1st of y: 365 a year and one for
	   each leap year between. */
	days = (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 - 477;
	for (i = 0; i < mon; i++)
		days = days + _mdays[i];
	if (mon > 1 && _leapyr(y))
		days++;
	acc[0] = y - 1970;
	acc[1] = 0;
	if (acc[0] < 0)
		acc[1] = -1;
	return _lmad(acc, 365, days) || _lmad(acc, 1, tm[3]) || _lmad(acc, 1, -1) ||
	       _lmad(acc, 24, tm[2]) || _lmad(acc, 60, tm[1]) || _lmad(acc, 60, tm[0]);
}

/* _tmfill(tp, tm): the time_t at tp as the fields of tm. */
_tmfill(tp, tm)
int *tp, *tm;
{
	int f[4], d, y, n, mon;

	_lsplit(tp, f);
	d = f[0];
	tm[0] = f[3];
	tm[1] = f[2];
	tm[2] = f[1];
	tm[6] = (d % 7 + 11) % 7; /* 1970-01-01 was a Thursday */
	y = 1970;
	while (d < 0) {
		y--;
		d = d + 365 + _leapyr(y);
	}
	while (d >= (n = 365 + _leapyr(y))) {
		d = d - n;
		y++;
	}
	tm[5] = y - 1900;
	tm[7] = d;
	for (mon = 0; mon < 11; mon++) {
		n = _mdays[mon];
		if (mon == 1)
			n = n + _leapyr(y);
		if (d < n)
			break;
		d = d - n;
	}
	tm[4] = mon;
	tm[3] = d + 1;
	tm[8] = 0;
	return tm;
}

/* _mktime(tm, acc): mktime's work (time.asm returns the long): the time_t
   of tm at acc and tm normalised, 0; or 1, tm untouched. */
_mktime(tm, acc)
int *tm, *acc;
{
	if (_tmsecs(tm, acc))
		return 1;
	_tmfill(acc, tm);
	return 0;
}

localtime(tp)
int *tp;
{
	return _tmfill(tp, _tmbuf);
}

gmtime(tp)
int *tp;
{
	return _tmfill(tp, _tmbuf);
}
