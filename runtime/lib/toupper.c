/* toupper(c): the upper-case letter for a lower-case one, else c. */
toupper(c)
int c;
{
	if (c >= 'a' && c <= 'z')
		return c - 32;
	return c;
}
