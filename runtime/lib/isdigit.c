/* isdigit(c): 1 when c is in the class, else 0. */
isdigit(c)
int c;
{
	return c >= '0' && c <= '9';
}
