/* islower(c): 1 when c is in the class, else 0. */
islower(c)
int c;
{
	return c >= 'a' && c <= 'z';
}
