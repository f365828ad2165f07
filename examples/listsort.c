/*
 * listsort.c -- reads the lines of standard input into a linked list of
 * records, one block from malloc for each, then sorts them with qsort two
 * ways: a table of pointers to the list's records (by text, equal lines
 * keeping their order of input), through which the list is linked again in
 * sorted order; and an array of whole records of fixed size (by length,
 * longest first), which qsort moves as blocks of bytes.
 *
 *   vekrun examples/listsort.c < examples/listsort.in
 *
 * prints what listsort.out holds.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LONGEST 60

struct line {
	struct line *next;
	int number; /* 1 for the first line read */
	char text[LONGEST + 1];
};

/* A whole record, for sorting by value: its text's length and the text. */
struct copy {
	int length;
	char text[LONGEST + 1];
};

static int by_text(const void *a, const void *b)
{
	const struct line *x = *(const struct line *const *)a;
	const struct line *y = *(const struct line *const *)b;
	int c = strcmp(x->text, y->text);

	if (c != 0)
		return c;
	return x->number - y->number;
}

static int by_length(const void *a, const void *b)
{
	const struct copy *x = a;
	const struct copy *y = b;

	if (x->length != y->length)
		return y->length - x->length;
	return strcmp(x->text, y->text);
}

/* Reads standard input into a list in the order of the lines; returns its
   head and stores the number of lines in *count. */
static struct line *read_lines(int *count)
{
	struct line *head = NULL, **tail = &head, *node;
	char buffer[LONGEST + 2];
	int n = 0;

	while (fgets(buffer, sizeof buffer, stdin) != NULL) {
		char *end = strchr(buffer, '\n');

		if (end != NULL)
			*end = '\0';
		node = malloc(sizeof *node);
		if (node == NULL) {
			fputs("out of memory\n", stderr);
			exit(EXIT_FAILURE);
		}
		node->next = NULL;
		node->number = ++n;
		strncpy(node->text, buffer, LONGEST);
		node->text[LONGEST] = '\0';
		*tail = node;
		tail = &node->next;
	}
	*count = n;
	return head;
}

int main(void)
{
	struct line *head, *node, **table;
	struct copy *copies;
	int count, i, distinct;

	head = read_lines(&count);
	printf("%d lines read\n", count);
	table = malloc(count * sizeof *table);
	copies = malloc(count * sizeof *copies);
	if (count > 0 && (table == NULL || copies == NULL)) {
		fputs("out of memory\n", stderr);
		return EXIT_FAILURE;
	}
	for (i = 0, node = head; node != NULL; node = node->next, i++) {
		table[i] = node;
		copies[i].length = strlen(node->text);
		strcpy(copies[i].text, node->text);
	}

	qsort(table, count, sizeof *table, by_text);
	/* The list follows the table: each record points at the next one. */
	head = count > 0 ? table[0] : NULL;
	for (i = 0; i < count; i++)
		table[i]->next = i + 1 < count ? table[i + 1] : NULL;

	puts("sorted (line number: text):");
	distinct = 0;
	for (node = head; node != NULL; node = node->next) {
		printf("%3d: %s\n", node->number, node->text);
		if (node->next == NULL || strcmp(node->text, node->next->text) != 0)
			distinct++;
	}
	printf("%d distinct\n", distinct);

	qsort(copies, count, sizeof *copies, by_length);
	puts("longest first:");
	for (i = 0; i < count && i < 5; i++)
		printf("%2d %s\n", copies[i].length, copies[i].text);

	while (head != NULL) {
		node = head->next;
		free(head);
		head = node;
	}
	free(table);
	free(copies);
	return 0;
}
