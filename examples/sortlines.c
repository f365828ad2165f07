/*
 * sortlines.c -- a filter that sorts the lines of standard input into byte
 * order and writes them to standard output; with -r in reverse order, with
 * -u each line once. Built on the C library of vek: every line is kept in a
 * block of its own from malloc, the table of lines grows with realloc, and
 * qsort sorts it with a comparison function called through a pointer.
 *
 *   vekrun examples/sortlines.c -r < examples/sortlines.in
 *
 * prints what sortlines.out holds.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LONGEST 200

int reverse;

/* Two entries of the table, each the address of a line. */
bytes(a, b)
int *a, *b;
{
	if (reverse)
		return strcmp(*b, *a);
	return strcmp(*a, *b);
}

main(argc, argv)
int argc, *argv;
{
	char line[LONGEST], *copy, *arg;
	int *table, count, room, i, unique;

	reverse = unique = 0;
	for (i = 1; i < argc; i++) {
		arg = argv[i];
		if (!strcmp(arg, "-r"))
			reverse = 1;
		else if (!strcmp(arg, "-u"))
			unique = 1;
		else {
			fprintf(stderr, "usage: sortlines [-r] [-u] < input\n");
			return 2;
		}
	}
	count = 0;
	room = 16;
	table = malloc(room * 2);
	while (fgets(line, LONGEST, stdin)) {
		if (count == room) {
			room *= 2;
			table = realloc(table, room * 2);
		}
		copy = malloc(strlen(line) + 1);
		if (!table || !copy) {
			fprintf(stderr, "sortlines: out of memory after %d lines\n", count);
			return 1;
		}
		strcpy(copy, line);
		table[count++] = copy;
	}
	qsort(table, count, 2, bytes);
	for (i = 0; i < count; i++)
		if (!unique || i == 0 || strcmp(table[i], table[i - 1]))
			fputs(table[i], stdout);
	return 0;
}
