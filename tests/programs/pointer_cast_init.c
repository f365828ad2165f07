/* A cast to a pointer type keeps an address constant an address constant,
   in a table of pointers and for a single pointer; a cast of 0 is still
   the null pointer. */
#include <stdio.h>

struct rec {
	char tag;
	char name[5];
};

static char bytes[4] = {'w', 'x', 'y', 'z'};
static struct rec recs[2] = {{'a', "one"}, {'b', "two"}};
const char *table[] = {(const char *)bytes, (char *)&bytes[2], (char *)0, (char *)"hi",
                       (const char *)&recs[1].name[0]};
char *first = (char *)bytes;
const unsigned char *second = (const unsigned char *)&recs[1];
struct rec *none = (struct rec *)0;

int main(void)
{
	printf("%c %c %d %s %s\n", *table[0], *table[1], table[2] == 0, table[3], table[4]);
	printf("%d %c %d %d\n", first == bytes, *second, none == 0, (int)(table[1] - first));
	return 0;
}
