/* iscntrl(c): 1 when c is in the class, else 0. */
iscntrl(c)
int c;
{
	return (c >= 0 && c < ' ') || c == 127;
}
