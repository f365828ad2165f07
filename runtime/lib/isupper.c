/* isupper(c): 1 when c is in the class, else 0. */
isupper(c)
int c;
{
	return c >= 'A' && c <= 'Z';
}
