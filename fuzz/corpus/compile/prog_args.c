/* The command tail reaches main as argc and an array of word addresses;
   the first entry is an empty name. Expected output worked out by hand. */
main(argc, argv) int argc; int *argv;
{
	int i;
	char *s;
	putnum(argc);
	putchar('\n');
	for (i = 0; i < argc; i++) {
		s = argv[i];
		putchar('[');
		putstr(s);
		putchar(']');
		putchar('\n');
	}
	return argc;
}
