/* Double quotes on the command line make one argument of the words between
   them and are taken out; "" is an empty argument. Expected output worked
   out by hand from the tail  "two words" plain "" a"b c"d x""y. */
main(argc, argv)
int argc;
int *argv;
{
	int i;

	printf("%d\n", argc);
	for (i = 0; i < argc; i++)
		printf("[%s]\n", argv[i]);
	return 0;
}
