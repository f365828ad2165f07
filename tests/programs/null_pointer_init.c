/* In C a constant 0 is the null pointer, as an initialiser too: pointers
   at file level and static ones in a block, given 0, NULL, (char *)0 or
   an expression worth 0, hold the null pointer; so do the zeros among the
   elements of arrays of pointers. Expected output: its own source on the
   host (host_oracle.sh). */
#include <stdio.h>

char *last = NULL;
FILE *log_file = 0;
static const char *name = (char *)0;
int *none = 1 - 1;
int *table[3] = {0, NULL, 0};
char *words[] = {"one", 0, "three"};

static int calls(void)
{
	static int *seen = NULL;
	static int count;

	if (seen == NULL)
		seen = &count;
	return ++*seen;
}

int main(void)
{
	printf("file level: %d %d %d %d\n", last == NULL, log_file == NULL, name == NULL, none == NULL);
	printf("arrays: %d %d %d, %s %s\n", table[0] == NULL, table[1] == NULL, table[2] == NULL,
	    words[1] == NULL ? "null" : words[1], words[2]);
	calls();
	printf("a static pointer set once: %d\n", calls());
	last = "now set";
	printf("%s\n", last);
	return 0;
}
