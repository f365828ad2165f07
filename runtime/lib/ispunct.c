/* ispunct(c): 1 for a printable character that is neither a letter, a
   digit nor a blank, else 0. */
ispunct(c)
int c;
{
	if (c <= ' ' || c >= 127)
		return 0;
	if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
		return 0;
	return c < '0' || c > '9';
}
