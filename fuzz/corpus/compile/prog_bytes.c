/* Standard input and output pass every byte through unchanged: bytes above
   127, zero bytes and carriage returns; getchar gives 0..255, -1 at the end. */
main()
{
	int c, n;
	n = 0;
	while ((c = getchar()) != -1) {
		putnum(c);
		putchar(' ');
		putchar(c);
		putchar('\n');
		n++;
	}
	putnum(getchar());
	putchar('\n');
	return n;
}
