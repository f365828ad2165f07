/* Second file of multi.c: uses the first file's macro and globals. */
int calls;

twice(n) int n;
{
	calls++;
	return n * 2 + BASE;
}

counted()
{
	return calls * 1000 + shared;
}
