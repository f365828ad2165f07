/* exit(n) from deep inside recursion ends the program at once with status
   n & 255; what was written before stays written. */
down(n) int n;
{
	putnum(n);
	putchar(' ');
	if (n == 0) {
		puts("exit");
		exit(256 + 77);
	}
	down(n - 1);
	puts("never printed");
}

main()
{
	down(3);
	puts("never printed either");
	return 1;
}
