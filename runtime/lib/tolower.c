/* tolower(c): the lower-case letter for an upper-case one, else c. */
tolower(c)
int c;
{
	if (c >= 'A' && c <= 'Z')
		return c + 32;
	return c;
}
