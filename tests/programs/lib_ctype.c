/* ctype.h: every class routine and both case routines over EOF and all 256
   byte values, shown as one row of 0s and 1s per routine for 0..127 (two
   lines of 64), and the count of members among EOF and 128..255, which
   must be none. Expected output: the host's C library (host_expect.sh). */
#include <stdio.h>
#include <ctype.h>

int (*test)();

row(name, f)
char *name;
int (*f)();
{
	int c, above;

	printf("%-9s", name);
	for (c = 0; c < 128; c++) {
		if (c == 64)
			printf("\n         ");
		putchar('0' + ((*f)(c) != 0));
	}
	above = (*f)(EOF) != 0;
	for (c = 128; c < 256; c++)
		above += (*f)(c) != 0;
	printf("\n         above 127 and EOF: %d\n", above);
	return 0;
}

main()
{
	int c, changed;

	row("isalpha", isalpha);
	row("isdigit", isdigit);
	row("isalnum", isalnum);
	row("isspace", isspace);
	row("isupper", isupper);
	row("islower", islower);
	row("isxdigit", isxdigit);
	row("ispunct", ispunct);
	row("isprint", isprint);
	row("iscntrl", iscntrl);
	printf("toupper:");
	changed = 0;
	for (c = -1; c < 256; c++)
		if (toupper(c) != c) {
			changed++;
			if (toupper(c) != c - 32)
				printf(" wrong at %d", c);
		}
	printf(" %d changed, %c%c%c\n", changed, toupper('a'), toupper('Z'), toupper('['));
	printf("tolower:");
	changed = 0;
	for (c = -1; c < 256; c++)
		if (tolower(c) != c) {
			changed++;
			if (tolower(c) != c + 32)
				printf(" wrong at %d", c);
		}
	printf(" %d changed, %c%c%c\n", changed, tolower('A'), tolower('z'), tolower('@'));
	return 0;
}
