/* isalnum(c): 1 when c is in the class, else 0. */
isalnum(c)
int c;
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
