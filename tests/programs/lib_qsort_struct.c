/* qsort and bsearch on arrays of structs: an 11-byte record of chars only
   (an odd size, so every other element starts on an odd address), sorted
   by grade and then name, and a 302-byte record holding an int key behind
   a 300-byte array, sorted by key, each record checked whole afterwards;
   bsearch finds each record and misses keys between them. Expected
   output: its own source on the host (host_oracle.sh). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct pupil {
	char name[10];
	char grade;
};

struct big {
	char payload[300];
	int key;
};

static struct pupil pupils[7];
static struct big bigs[40];

static int by_grade(const void *a, const void *b)
{
	const struct pupil *x = a, *y = b;

	if (x->grade != y->grade)
		return x->grade - y->grade;
	return strcmp(x->name, y->name);
}

static int by_key(const void *a, const void *b)
{
	const struct big *x = a, *y = b;

	return x->key < y->key ? -1 : x->key > y->key;
}

static void fill(struct big *p, int key)
{
	int i;

	for (i = 0; i < 300; i++)
		p->payload[i] = (char)(key * 7 + i);
	p->key = key;
}

int main(void)
{
	static const char *const names[] = {"ida", "bo", "carla", "al", "eve", "dan", "flo"};
	static const char grades[] = "BACABCA";
	struct pupil probe;
	struct big key, *found;
	int i, whole = 0, hits = 0, misses = 0, ordered = 1;

	for (i = 0; i < 7; i++) {
		memset(&pupils[i], 0, sizeof pupils[i]);
		strcpy(pupils[i].name, names[i]);
		pupils[i].grade = grades[i];
	}
	qsort(pupils, 7, sizeof pupils[0], by_grade);
	for (i = 0; i < 7; i++)
		printf("%c %s%s", pupils[i].grade, pupils[i].name, i < 6 ? ", " : "\n");
	strcpy(probe.name, "dan");
	probe.grade = 'C';
	printf("bsearch dan: %d\n",
	    (int)((struct pupil *)bsearch(&probe, pupils, 7, sizeof probe, by_grade) - pupils));
	probe.grade = 'A';
	printf("bsearch dan in A: %s\n",
	    bsearch(&probe, pupils, 7, sizeof probe, by_grade) == NULL ? "none" : "found");

	for (i = 0; i < 40; i++)
		fill(&bigs[i], (i * 17 + 5) % 40 * 2); /* even keys 0 to 78, shuffled */
	qsort(bigs, 40, sizeof bigs[0], by_key);
	for (i = 0; i < 40; i++) {
		fill(&key, bigs[i].key);
		whole += memcmp(&key, &bigs[i], sizeof key) == 0;
		if (i > 0 && bigs[i - 1].key >= bigs[i].key)
			ordered = 0;
	}
	for (i = 0; i < 80; i++) {
		key.key = i;
		found = bsearch(&key, bigs, 40, sizeof bigs[0], by_key);
		if (i % 2 == 0)
			hits += found == &bigs[i / 2];
		else
			misses += found == NULL;
	}
	printf("302-byte records: ordered %d, whole %d, found %d, missed %d, keys %d to %d\n",
	    ordered, whole, hits, misses, bigs[0].key, bigs[39].key);
	return 0;
}
