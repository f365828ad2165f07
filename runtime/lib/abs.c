/* abs(n): the magnitude of n (-32768 stays itself). */
abs(n)
int n;
{
	if (n < 0)
		return -n;
	return n;
}
