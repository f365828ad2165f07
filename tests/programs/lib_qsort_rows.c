/* qsort and bsearch on rows of char arrays: 9-byte names (an odd size)
   and 130 rows of 259 bytes, 33,670 bytes in all, so that an element's
   offset passes 32,767 and a row's key lies 200 bytes into it. Every row is
   filled from its own number, so a row that qsort tore apart or mixed with
   another shows; bsearch then finds each row by its key, and keys between
   and beyond the rows are not found. Last, the
   same bytes as 33,670 one-byte elements. Expected output: the host's C
   library (host_oracle.sh). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define ROWS 130
#define WIDE 259
#define KEY 200 /* the key's offset in a row */
#define BYTES ((unsigned)ROWS * WIDE)

const char *const planets[8] = {
    "mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"};
char names[8][9];
char rows[ROWS][WIDE];

static int by_name(const void *a, const void *b)
{
	return strcmp(a, b);
}

static int by_byte(const void *a, const void *b)
{
	return *(const unsigned char *)a - *(const unsigned char *)b;
}

/* Rows by their key: two bytes, high first, at KEY. */
static int key_of(const char *row)
{
	return (row[KEY] & 255) << 7 | (row[KEY + 1] & 127);
}

static int by_key(const void *a, const void *b)
{
	return key_of(a) - key_of(b);
}

/* A row's key for its number n: distinct for every n below ROWS, and not in
   the order of n. */
static int key_for(int n)
{
	return (n * 73 + 41) % 257 * 3;
}

static void fill(char *row, int n)
{
	int i, key = key_for(n);

	for (i = 0; i < WIDE; i++)
		row[i] = (char)('a' + (n + i) % 26);
	row[0] = (char)n; /* the number, to check the rest against */
	row[KEY] = (char)(key >> 7);
	row[KEY + 1] = (char)(key & 127);
}

/* 1 when the row is the one fill made for the number in its first byte. */
static int whole(const char *row)
{
	char expected[WIDE];

	fill(expected, row[0] & 255);
	return memcmp(row, expected, WIDE) == 0;
}

/* 1 when p is where a row starts. The rows span more bytes than an int
   counts, so p is compared with each row's address, not divided out. */
static int start_of_row(const char *p)
{
	int i;

	for (i = 0; i < ROWS; i++)
		if (p == rows[i])
			return 1;
	return 0;
}

int main(void)
{
	char probe[WIDE];
	char *flat;
	int i, ordered = 1, intact = 0, found = 0, absent = 0;

	for (i = 0; i < 8; i++)
		strcpy(names[i], planets[i]);
	qsort(names, 8, sizeof names[0], by_name);
	for (i = 0; i < 8; i++)
		printf("%s%c", names[i], i < 7 ? ' ' : '\n');
	printf("bsearch: %d %d %s\n", (int)((char(*)[9])bsearch("mars", names, 8, 9, by_name) - names),
	    (int)((char(*)[9])bsearch("venus", names, 8, 9, by_name) - names),
	    bsearch("pluto", names, 8, 9, by_name) == NULL ? "no pluto" : "pluto?");

	for (i = 0; i < ROWS; i++)
		fill(rows[i], i);
	qsort(rows, ROWS, WIDE, by_key);
	for (i = 0; i < ROWS; i++) {
		if (i > 0 && by_key(rows[i - 1], rows[i]) >= 0)
			ordered = 0;
		intact += whole(rows[i]);
	}
	printf("%d rows: ordered %d, intact %d, first %d, last %d\n", ROWS, ordered, intact,
	    rows[0][0] & 255, rows[ROWS - 1][0] & 255);
	for (i = 0; i < ROWS; i++) {
		char *p;

		fill(probe, i);
		p = bsearch(probe, rows, ROWS, WIDE, by_key);
		if (p != NULL && (p[0] & 255) == i && start_of_row(p))
			found++;
	}
	/* Keys are multiples of 3: one above each is in no row. */
	for (i = 0; i < ROWS; i++) {
		int key = key_for(i) + 1;

		probe[KEY] = (char)(key >> 7);
		probe[KEY + 1] = (char)(key & 127);
		absent += bsearch(probe, rows, ROWS, WIDE, by_key) == NULL;
	}
	printf("found %d of %d, absent %d\n", found, ROWS, absent);

	/* The rows' bytes once more as 33,670 elements of one byte: more
	   elements than an int counts. All 'm' but a 'z' first and an 'a'
	   last, which the sort must swap across the whole array. */
	memset(rows, 'm', sizeof rows);
	flat = rows[0];
	flat[0] = 'z';
	flat[BYTES - 1] = 'a';
	qsort(flat, BYTES, 1, by_byte);
	printf("%u bytes: first %c, last %c, 'z' found at the end %d, 'a' at the start %d\n",
	    (unsigned)BYTES, flat[0], flat[BYTES - 1],
	    bsearch("z", flat, BYTES, 1, by_byte) == flat + BYTES - 1,
	    bsearch("a", flat, BYTES, 1, by_byte) == flat);
	return 0;
}
