/* isspace(c): 1 when c is in the class, else 0. */
isspace(c)
int c;
{
	return c == ' ' || (c >= 9 && c <= 13);
}
