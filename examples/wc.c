/*
 * wc.c -- counts the lines, words and bytes of each file named on the
 * command line (standard input when there is none), with a total line when
 * there are several, using the C library of vek: fopen, getc, printf and
 * fprintf to standard error. A file that cannot be opened is reported and
 * makes the exit status 1.
 *
 *   vekrun -d examples/wc.files examples/wc.c poem.txt notes.txt
 *
 * prints what wc.out holds.
 */
#include <stdio.h>

int lines, words, bytes, total[3];

/* Counts the stream's bytes as they are: a DOS line ends in CR LF, and the
   line feed is what ends it. */
count(fp)
FILE *fp;
{
	int c, inword;

	lines = words = bytes = inword = 0;
	while ((c = getc(fp)) != EOF) {
		bytes++;
		if (c == '\n')
			lines++;
		if (c == ' ' || c == '\t' || c == '\n' || c == '\15')
			inword = 0;
		else if (!inword) {
			inword = 1;
			words++;
		}
	}
	total[0] += lines;
	total[1] += words;
	total[2] += bytes;
	return 0;
}

main(argc, argv)
int argc, *argv;
{
	FILE *fp;
	int i, status;

	if (argc < 2) {
		count(stdin);
		printf("%7d %7d %7d\n", lines, words, bytes);
		return 0;
	}
	status = 0;
	for (i = 1; i < argc; i++) {
		fp = fopen(argv[i], "rb");
		if (!fp) {
			fprintf(stderr, "wc: cannot open %s\n", argv[i]);
			status = 1;
			continue;
		}
		count(fp);
		fclose(fp);
		printf("%7d %7d %7d %s\n", lines, words, bytes, argv[i]);
	}
	if (argc > 2)
		printf("%7d %7d %7d total\n", total[0], total[1], total[2]);
	return status;
}
