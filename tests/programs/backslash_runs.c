/* Literals whose backslashes stand in runs: each backslash escapes the one
   character after it, so a quote after an odd run is part of the literal
   and one after an even run ends it. */
#include <stdio.h>

static const char *const texts[] = {
	"\\\"",
	"a\\\\\"b",
	"\\\\",
	"\t|\\\"'\0tail",
	"'\\'\"",
};
static const char quotes[] = {'\\', '\'', '"', '\"'};

int main(void)
{
	unsigned i;
	for (i = 0; i < sizeof texts / sizeof texts[0]; i++)
		printf("%u [%s]\n", i, texts[i]);
	for (i = 0; i < sizeof quotes; i++)
		printf("%d ", quotes[i]);
	putchar('\n');
	return 0;
}
