/*
 * hexdump.c -- shows the bytes of a file (standard input when none is
 * named) sixteen to a line: the offset, the bytes in hexadecimal in two
 * groups of eight, and the printable ones as characters. A run of lines
 * equal to the one before is shown as one "*"; the last line is the size.
 * The layout is that of the canonical dump of the Unix hexdump, so the two
 * can be compared. Built on the C library of vek: fopen in binary mode,
 * fread, printf with widths, zero padding and %x, memcmp and memcpy.
 *
 *   vekrun -d examples/hexdump.files examples/hexdump.c sample.bin
 *
 * prints what hexdump.out holds.
 */
#include <stdio.h>
#include <string.h>

/* The offset has 32 bits: high holds the carries out of low. */
int high, low;

line(row, n)
char *row;
int n;
{
	int i, c;

	printf("%04x%04x ", high, low);
	for (i = 0; i < 16; i++) {
		if (i == 8)
			putchar(' ');
		if (i < n)
			printf(" %02x", row[i] & 255);
		else
			printf("   ");
	}
	printf("  |");
	for (i = 0; i < n; i++) {
		c = row[i] & 255;
		if (c < 32 || c > 126)
			c = '.';
		putchar(c);
	}
	printf("|\n");
	return 0;
}

/* Adds n to the offset. */
advance(n)
int n;
{
	char *before, *after;

	before = low;
	low += n;
	after = low;
	if (after < before)  /* char pointers compare unsigned */
		high++;
	return 0;
}

main(argc, argv)
int argc, *argv;
{
	FILE *fp;
	char row[16], last[16];
	int n, same, shown;

	fp = stdin;
	if (argc > 1) {
		fp = fopen(argv[1], "rb");
		if (!fp) {
			fprintf(stderr, "hexdump: cannot open %s\n", argv[1]);
			return 1;
		}
	}
	shown = same = 0;
	while (n = fread(row, 1, 16, fp)) {
		if (shown && n == 16 && !memcmp(row, last, 16)) {
			if (!same)
				printf("*\n");
			same = 1;
		} else {
			line(row, n);
			same = 0;
		}
		memcpy(last, row, 16);
		shown = 1;
		advance(n);
	}
	if (shown)
		printf("%04x%04x\n", high, low);
	return 0;
}
