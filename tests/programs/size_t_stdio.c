/* size_t comes with stdio.h (as with stdlib.h, string.h and time.h), not
   only with stddef.h: a program that includes just stdio.h may count with
   it. */
#include <stdio.h>

static const char *const words[] = {"one", "two", "three"};

int main(void)
{
	size_t i, n = sizeof words / sizeof words[0];
	for (i = 0; i < n; i++)
		printf("%u %s\n", (unsigned)i, words[i]);
	return (int)n;
}
