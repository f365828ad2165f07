/*
 * records.c -- a small stock database in a file of fixed-size records:
 * writes a few records with fwrite, reads one back by its number (fseek to
 * number * sizeof (struct item)), changes it in place, appends one, then
 * reads the whole file through with fread into a buffer of records and
 * prints it with the stock's total value (a long count of cents). The file
 * is STOCK.DAT on the program's drive, removed at the end.
 *
 *   vekrun examples/records.c
 *
 * prints what records.out holds.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define FILENAME "STOCK.DAT"
#define BATCH 3 /* records read with one fread */

struct item {
	char name[14];
	int quantity;
	long cents; /* price of one */
	char shelf;
};

static const char *const names[] = {"hammer", "screwdriver", "nails (500)", "saw", "pliers"};
static const int quantities[] = {12, 30, 200, 4, 15};
static const long prices[] = {1499, 650, 399, 2875, 1125};

static void fail(const char *what)
{
	printf("cannot %s %s\n", what, FILENAME);
	exit(EXIT_FAILURE);
}

/* Record number n into *item; 0 past the end. */
static int read_item(FILE *f, long n, struct item *item)
{
	if (fseek(f, n * (long)sizeof *item, SEEK_SET) != 0)
		fail("seek in");
	return fread(item, sizeof *item, 1, f) == 1;
}

static void write_item(FILE *f, long n, const struct item *item)
{
	if (fseek(f, n * (long)sizeof *item, SEEK_SET) != 0)
		fail("seek in");
	if (fwrite(item, sizeof *item, 1, f) != 1)
		fail("write");
}

int main(void)
{
	struct item item, batch[BATCH];
	FILE *f;
	long total = 0, count;
	int i, got, number = 0;

	f = fopen(FILENAME, "wb");
	if (f == NULL)
		fail("create");
	for (i = 0; i < 5; i++) {
		memset(&item, 0, sizeof item);
		strcpy(item.name, names[i]);
		item.quantity = quantities[i];
		item.cents = prices[i];
		item.shelf = 'A' + i % 3;
		if (fwrite(&item, sizeof item, 1, f) != 1)
			fail("write");
	}
	if (fclose(f) != 0)
		fail("close");

	f = fopen(FILENAME, "r+b");
	if (f == NULL)
		fail("open");
	if (!read_item(f, 2, &item))
		fail("read");
	printf("record 2: %s, %d at %ld cents\n", item.name, item.quantity, item.cents);
	item.quantity -= 75;
	item.cents = item.cents * 11 / 10;
	write_item(f, 2, &item);
	printf("record 5: %s\n", read_item(f, 5, &item) ? "there" : "past the end");

	memset(&item, 0, sizeof item);
	strcpy(item.name, "workbench");
	item.quantity = 2;
	item.cents = 18950;
	item.shelf = 'D';
	if (fseek(f, 0L, SEEK_END) != 0)
		fail("seek in");
	count = ftell(f) / (long)sizeof item;
	write_item(f, count, &item);
	fseek(f, 0L, SEEK_END);
	count = ftell(f) / (long)sizeof item;
	printf("%ld records\n", count);

	rewind(f);
	printf("%-3s %-13s %5s %9s %s\n", "no", "name", "qty", "cents", "shelf");
	while ((got = fread(batch, sizeof batch[0], BATCH, f)) > 0) {
		for (i = 0; i < got; i++, number++) {
			struct item *p = &batch[i];

			printf("%-3d %-13s %5d %9ld %c\n", number, p->name, p->quantity, p->cents, p->shelf);
			total += p->cents * p->quantity;
		}
	}
	printf("total value %ld.%02ld\n", total / 100, total % 100);
	if (ferror(f) || fclose(f) != 0)
		fail("read");
	if (remove(FILENAME) != 0)
		fail("remove");
	return 0;
}
