/* The library's prototypes in C: strchr gives a char pointer, so "*" on
   its result reads one char (without a prototype it would be an int, and
   "*" would read a word); strlen gives an unsigned. Expected output from
   host gcc. */
#include <stdio.h>
#include <string.h>
#include <stdlib.h>

int main()
{
	char *s = "abcdef";
	char *d = strchr(s, 'd');
	printf("%d\n", *strchr(s, 'b') == 'b');
	printf("%d\n", (int)(d - s));
	printf("%d\n", strlen(s) > 3);
	printf("%s\n", strrchr("a/b/c", '/') + 1);
	printf("%d\n", abs(-5) + atoi("12"));
	return 0;
}
