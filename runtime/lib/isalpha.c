/* isalpha(c): 1 when c is in the class, else 0. */
isalpha(c)
int c;
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
