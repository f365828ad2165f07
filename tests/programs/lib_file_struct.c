/* FILE is a record type in C: a program holds FILE * in variables, in an
   array and in a struct of its own, compares and passes them, and writes
   through them to a file and the standard streams; the record's size is
   known (sizeof FILE is not 0) though its fields are the library's.
   Expected output: its own source on the host (host_oracle.sh); the file
   it leaves, LOG.TXT, is lib_file_struct.left's (in text mode, each
   line ends in CR LF on DOS). */
#include <stdio.h>
#include <string.h>

struct log {
	FILE *to;
	const char *name;
	int lines;
};

static void say(struct log *l, const char *text)
{
	fprintf(l->to, "%s: %s\n", l->name, text);
	l->lines++;
}

int main(void)
{
	FILE *streams[3];
	struct log file_log, out_log;
	char line[40];
	FILE *f;
	int i, distinct = 1;

	streams[0] = stdin;
	streams[1] = stdout;
	streams[2] = stderr;
	for (i = 0; i < 3; i++)
		if (streams[i] == streams[(i + 1) % 3])
			distinct = 0;
	printf("standard streams distinct %d, FILE has a size %d\n", distinct, sizeof(FILE) > 0);

	f = fopen("LOG.TXT", "w");
	if (f == NULL)
		return 1;
	file_log.to = f;
	file_log.name = "file";
	file_log.lines = 0;
	out_log = file_log; /* a copy of the record, the stream with it */
	out_log.to = stdout;
	out_log.name = "out";
	say(&file_log, "first");
	say(&out_log, "to standard output");
	say(&file_log, "second");
	printf("same stream kept %d, lines %d %d\n", file_log.to == f, file_log.lines, out_log.lines);
	fclose(f);

	f = fopen("LOG.TXT", "r");
	if (f == NULL)
		return 1;
	while (fgets(line, sizeof line, f) != NULL)
		printf("read back: %s", line);
	printf("at the end %d\n", feof(f) != 0);
	fclose(f);
	return 0;
}
