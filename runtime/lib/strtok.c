/* strtok(s, set): the next token of s, a run of bytes not in set, ended in
   place by a zero byte; NULL when none is left. A call with s NULL goes on
   after the token the last call found. */
char *_tokat;

strtok(s, set)
char *s, *set;
{
	char *e;

	if (!s)
		s = _tokat;
	if (!s)
		return 0;
	s += strspn(s, set);
	if (!*s) {
		_tokat = 0;
		return 0;
	}
	e = s + strcspn(s, set);
	_tokat = 0;
	if (*e) {
		*e = 0;
		_tokat = e + 1;
	}
	return s;
}
