/* exit, called deep in the program, writes what every open stream still
   holds before the program ends: a text file with less than a bufferful
   and a binary one with more (lib_fexit.left holds the bytes they must
   have), and standard output. The status is 4. */
#include <stdio.h>
#include <stdlib.h>

stop(fp)
int fp;
{
	fputs("last line\n", fp);
	exit(4);
	return 0;
}

main()
{
	FILE *text, *bin;
	int i;

	text = fopen("text.txt", "w");
	fputs("first line\n", text);
	bin = fopen("bin.dat", "wb");
	for (i = 0; i < 700; i++)
		fputc(i, bin);
	printf("written, not flushed");
	stop(text);
	return 0;
}
