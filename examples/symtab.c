/*
 * symtab.c -- a symbol table: a hash of chains of records, one record from
 * malloc for each name. Reads statements from standard input, one a line:
 *
 *   NAME = TERM [+ TERM | - TERM | * TERM]...   (a term: a number or a name)
 *   print NAME
 *   forget NAME
 *
 * evaluates them left to right, reports a name that is not defined, and at
 * the end lists every name in order with its value and the number of times
 * it was assigned, and how the names fell into the hash's chains.
 *
 *   vekrun examples/symtab.c < examples/symtab.in
 *
 * prints what symtab.out holds.
 */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define BUCKETS 13
#define LONGEST 31

struct symbol {
	struct symbol *next; /* the next record of the same chain */
	char name[LONGEST + 1];
	int value;
	int assigned; /* how many times */
};

struct table {
	struct symbol *chain[BUCKETS];
	int count;
};

/* The chain a name belongs to; each step stays well inside 16 bits. */
static unsigned hash(const char *name)
{
	unsigned h = 0;

	while (*name != '\0')
		h = (h * 31 + (unsigned char)*name++) % BUCKETS;
	return h;
}

static struct symbol *lookup(struct table *t, const char *name)
{
	struct symbol *s;

	for (s = t->chain[hash(name)]; s != NULL; s = s->next)
		if (strcmp(s->name, name) == 0)
			return s;
	return NULL;
}

/* The record of name, made at the head of its chain when it is new. */
static struct symbol *enter(struct table *t, const char *name)
{
	struct symbol *s = lookup(t, name);
	unsigned h;

	if (s != NULL)
		return s;
	s = malloc(sizeof *s);
	if (s == NULL) {
		fputs("out of memory\n", stderr);
		exit(EXIT_FAILURE);
	}
	h = hash(name);
	strcpy(s->name, name);
	s->value = 0;
	s->assigned = 0;
	s->next = t->chain[h];
	t->chain[h] = s;
	t->count++;
	return s;
}

/* Unlinks and frees name's record; 0 when there is none. */
static int forget(struct table *t, const char *name)
{
	struct symbol **link = &t->chain[hash(name)];

	for (; *link != NULL; link = &(*link)->next)
		if (strcmp((*link)->name, name) == 0) {
			struct symbol *gone = *link;

			*link = gone->next;
			free(gone);
			t->count--;
			return 1;
		}
	return 0;
}

/* Copies the word at *p (letters, digits, _) into word; moves *p past it. */
static int next_word(const char **p, char *word)
{
	int n = 0;

	while (**p == ' ')
		++*p;
	while ((isalnum((unsigned char)**p) || **p == '_') && n < LONGEST)
		word[n++] = *(*p)++;
	word[n] = '\0';
	return n;
}

/* The value of a term at *p into *value; 0 (after a message) on an unknown
   name or a missing term. */
static int term(struct table *t, const char **p, int *value, int line)
{
	char word[LONGEST + 1];
	struct symbol *s;

	if (next_word(p, word) == 0) {
		printf("line %d: a term is missing\n", line);
		return 0;
	}
	if (isdigit((unsigned char)word[0])) {
		*value = atoi(word);
		return 1;
	}
	s = lookup(t, word);
	if (s == NULL) {
		printf("line %d: %s is not defined\n", line, word);
		return 0;
	}
	*value = s->value;
	return 1;
}

static void statement(struct table *t, const char *p, int line)
{
	char name[LONGEST + 1], word[LONGEST + 1];
	int value, operand;
	struct symbol *s;

	if (next_word(&p, name) == 0)
		return; /* a blank line */
	if (strcmp(name, "print") == 0 || strcmp(name, "forget") == 0) {
		next_word(&p, word);
		if (name[0] == 'f') {
			if (!forget(t, word))
				printf("line %d: %s is not defined\n", line, word);
		} else if ((s = lookup(t, word)) != NULL)
			printf("%s = %d\n", word, s->value);
		else
			printf("line %d: %s is not defined\n", line, word);
		return;
	}
	while (*p == ' ')
		p++;
	if (*p++ != '=') {
		printf("line %d: = expected after %s\n", line, name);
		return;
	}
	if (!term(t, &p, &value, line))
		return;
	for (;;) {
		char op;

		while (*p == ' ')
			p++;
		op = *p;
		if (op != '+' && op != '-' && op != '*')
			break;
		p++;
		if (!term(t, &p, &operand, line))
			return;
		value = op == '+' ? value + operand : op == '-' ? value - operand : value * operand;
	}
	s = enter(t, name);
	s->value = value;
	s->assigned++;
}

static int by_name(const void *a, const void *b)
{
	return strcmp((*(struct symbol *const *)a)->name, (*(struct symbol *const *)b)->name);
}

int main(void)
{
	struct table t;
	struct symbol *s, **all;
	char text[100];
	int line = 0, i, n, longest = 0, used = 0;

	memset(&t, 0, sizeof t);
	while (fgets(text, sizeof text, stdin) != NULL) {
		char *end = strchr(text, '\n');

		if (end != NULL)
			*end = '\0';
		statement(&t, text, ++line);
	}

	all = malloc((t.count + 1) * sizeof *all);
	if (all == NULL)
		return EXIT_FAILURE;
	n = 0;
	for (i = 0; i < BUCKETS; i++) {
		int length = 0;

		for (s = t.chain[i]; s != NULL; s = s->next, length++)
			all[n++] = s;
		if (length > 0)
			used++;
		if (length > longest)
			longest = length;
	}
	qsort(all, n, sizeof *all, by_name);
	printf("%d names:\n", n);
	for (i = 0; i < n; i++)
		printf("  %-8s %6d  assigned %d, chain %u\n", all[i]->name, all[i]->value,
		    all[i]->assigned, hash(all[i]->name));
	printf("%d of %d chains used, the longest %d\n", used, BUCKETS, longest);
	for (i = 0; i < n; i++)
		free(all[i]);
	free(all);
	return 0;
}
