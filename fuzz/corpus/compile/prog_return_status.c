/* The value main returns is the program's exit status (its low byte). */
main()
{
	int x;
	x = 150;
	putstr("returning ");
	putnum(x * 2);
	putchar('\n');
	return x * 2;
}
