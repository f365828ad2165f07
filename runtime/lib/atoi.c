/* atoi(s): the decimal number at the start of s, after blanks and an
   optional sign; 16-bit arithmetic. */
atoi(s)
char *s;
{
	int n, minus;

	while (*s == ' ' || (*s >= 9 && *s <= 13))
		s++;
	minus = 0;
	if (*s == '-') {
		minus = 1;
		s++;
	} else if (*s == '+')
		s++;
	n = 0;
	while (*s >= '0' && *s <= '9')
		n = n * 10 + *s++ - '0';
	if (minus)
		return -n;
	return n;
}
