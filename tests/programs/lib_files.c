/* stdio.h's files: writing, appending, reading by lines and by bytes, text
   mode against binary mode (each file's bytes are printed as a binary read
   sees them, and lib_files.left holds what must be left on the drive), a
   Ctrl-Z ending a text file, fread, fwrite, fseek, ftell and rewind (also
   past 32767 bytes), update modes, rename, remove, a missing file, writing
   a stream opened to read, the number of files open at once (DOS's 20
   handles, five of them standard ones), and the end of main writing a file
   left open. Expected output worked out by hand. */
#include <stdio.h>
#include <string.h>

/* Prints the bytes of the file as a binary read gives them, control bytes
   as escapes. (The dialect's strings write CR as \15.) */
show(name)
char *name;
{
	FILE *fp;
	int c;

	fp = fopen(name, "rb");
	if (!fp) {
		printf("%s: cannot open\n", name);
		return 0;
	}
	printf("%s:", name);
	while ((c = getc(fp)) != EOF)
		if (c == 13)
			printf("\\r");
		else if (c == 10)
			printf("\\n");
		else if (c < 32)
			printf("\\%d", c);
		else
			putchar(c);
	printf("|\n");
	fclose(fp);
	return 0;
}

/* Reads the file by lines in the mode given, each line shown with [ ]. */
lines(name, mode)
char *name, *mode;
{
	FILE *fp;
	char buf[12];
	int n;

	fp = fopen(name, mode);
	n = 0;
	while (fgets(buf, 12, fp)) {
		n = strlen(buf);
		if (buf[n - 1] == 10)
			buf[--n] = 0;
		/* a line longer than the buffer comes in pieces */
		printf("[%s]", buf);
		if (n < 11)
			printf("\n");
	}
	printf("end: feof %d ferror %d\n", feof(fp) != 0, ferror(fp) != 0);
	fclose(fp);
	return 0;
}

char big[600];

/* w, then a: text mode writes CR LF; b writes the bytes as they are. */
writing()
{
	FILE *fp;

	/* w, then a: text mode writes CR LF; b writes the bytes as they are. */
	fp = fopen("text.txt", "w");
	fputs("alpha\nbeta\n", fp);
	fprintf(fp, "%d\n", 42);
	printf("fclose: %d\n", fclose(fp));
	fp = fopen("text.txt", "a");
	printf("ftell at the end: %ld\n", ftell(fp));
	fputc('g', fp);
	fputs("amma\n", fp);
	fclose(fp);
	fp = fopen("bin.dat", "wb");
	fputs("alpha\nbeta\15\n", fp);
	fclose(fp);
	show("text.txt");
	show("bin.dat");
	lines("text.txt", "r");
	lines("bin.dat", "r");
	lines("lines.txt", "r");
	lines("lines.txt", "rb");
	return 0;
}

text()
{
	FILE *fp;
	char buf[40];
	int n, c;

	/* Text mode: CR LF reads as a line feed, a lone CR stays, Ctrl-Z ends
	   the text and stays the end however often it is read. */
	fp = fopen("ctrlz.txt", "r");
	printf("text:");
	while ((c = fgetc(fp)) != EOF)
		printf(" %d", c);
	printf(" | %d %d feof %d\n", fgetc(fp), fgetc(fp), feof(fp) != 0);
	fclose(fp);
	fp = fopen("ctrlz.txt", "rb");
	n = fread(big, 1, 600, fp);
	printf("binary: %d bytes, byte %d is %d\n", n, 19, big[19]);
	fclose(fp);

	/* A CR LF across the end of a bufferful, on writing and on reading:
	   510 bytes, then the line feed as CR LF at 510 and 511. */
	memset(big, 'x', 510);
	big[510] = 10;
	fp = fopen("edge.txt", "w");
	printf("fwrite: %d\n", fwrite(big, 1, 511, fp));
	fputs("after\n", fp);
	fclose(fp);
	fp = fopen("edge.txt", "rb");
	fseek(fp, 508, SEEK_SET);
	printf("edge bytes: %d %d %d %d %d, ftell %ld\n", fgetc(fp), fgetc(fp), fgetc(fp),
	    fgetc(fp), fgetc(fp), ftell(fp));
	fclose(fp);
	fp = fopen("edge.txt", "r");
	n = 0;
	while ((c = fgetc(fp)) != 10)
		n++;
	fgets(buf, 40, fp);
	printf("text read: %d x, then %s", n, buf);
	fclose(fp);
	return 0;
}

records()
{
	FILE *fp;
	int i, n;

	/* fread and fwrite of records; fseek, ftell and rewind. */
	fp = fopen("rec.dat", "w+b");
	for (i = 0; i < 100; i++)
		fwrite(&i, 2, 1, fp);
	printf("ftell after 100 records: %ld\n", ftell(fp));
	fseek(fp, 20, SEEK_SET);
	fread(&n, 2, 1, fp);
	printf("record at 20: %d, ftell %ld\n", n, ftell(fp));
	fseek(fp, -4, SEEK_END);
	fread(&n, 2, 1, fp);
	printf("second last: %d\n", n);
	fseek(fp, 6, SEEK_CUR);
	printf("read past the end: %d records, feof %d\n", fread(&n, 2, 1, fp), feof(fp) != 0);
	rewind(fp);
	n = 5000;
	fwrite(&n, 2, 1, fp);
	fseek(fp, 0, SEEK_CUR);
	fread(&n, 2, 1, fp);
	printf("after rewind and an update: %d, feof %d\n", n, feof(fp) != 0);
	fclose(fp);
	fp = fopen("rec.dat", "rb");
	fread(&n, 2, 1, fp);
	printf("kept: %d, then %d records\n", n, fread(big, 2, 300, fp));
	fclose(fp);

	/* Past 32767 bytes: C passes the offset as a long. */
	fp = fopen("long.dat", "w+b");
	for (i = 0; i < 200; i++)
		for (n = 0; n < 200; n++)
			putc(n, fp);
	printf("fseek to 39013: %d", fseek(fp, 39013, SEEK_SET));
	printf(", byte %d, ftell %ld\n", getc(fp), ftell(fp));
	fclose(fp);
	remove("long.dat");
	return 0;
}

modes()
{
	FILE *fp;

	/* r+ keeps the file and writes over it; w truncates it. */
	fp = fopen("bin.dat", "r+");
	fputs("AL", fp);
	fclose(fp);
	show("bin.dat");
	fp = fopen("bin.dat", "w");
	fclose(fp);
	show("bin.dat");

	/* A stream opened to read cannot be written; one opened to write
	   cannot be read. */
	fp = fopen("text.txt", "r");
	printf("fputc on r: %d, ferror %d", fputc('x', fp), ferror(fp) != 0);
	fclose(fp);
	fp = fopen("new.txt", "w");
	printf(", fgetc on w: %d\n", fgetc(fp));
	fclose(fp);
	return 0;
}

names()
{
	/* Missing files, rename and remove. */
	printf("missing: %d %d\n", fopen("missing.txt", "r") == NULL,
	    fopen("missing.txt", "r+") == NULL);
	printf("bad mode: %d %d\n", fopen("text.txt", "x") == NULL,
	    fopen("text.txt", "rw") == NULL);
	printf("rename: %d", rename("text.txt", "renamed.txt"));
	printf(", again: %d", rename("text.txt", "renamed.txt"));
	printf(", onto a file: %d\n", rename("renamed.txt", "bin.dat"));
	printf("remove: %d, again: %d\n", remove("new.txt"), remove("new.txt"));
	show("text.txt");
	show("renamed.txt");
	return 0;
}

main()
{
	FILE *fp;
	int open[20];
	int n;

	writing();
	text();
	records();
	modes();
	names();

	/* Files open at once: DOS gives a program 20 handles and the standard
	   ones take five; once one is closed another opens. */
	for (n = 0; n < 20; n++)
		if (!(open[n] = fopen("lines.txt", "r")))
			break;
	printf("open at once: %d", n);
	fclose(open[3]);
	fp = fopen("lines.txt", "r");
	printf(", after a close: %d\n", fp != NULL);

	/* The end of main writes what a stream still holds. */
	fclose(fp);
	fp = fopen("left.txt", "w");
	fputs("written when main returns\n", fp);
	return 0;
}
