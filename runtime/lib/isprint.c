/* isprint(c): 1 when c is in the class, else 0. */
isprint(c)
int c;
{
	return c >= ' ' && c < 127;
}
