/* Third file of multi.c: calls back into the second file. */
third(n) int n;
{
	calls++;
	tag[0] = 'M';
	return twice(n) + 1;
}

finish()
{
	puts(tag);
	return 3;
}
