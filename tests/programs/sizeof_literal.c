/* A string literal is an array of char: sizeof gives its bytes, the
   terminator and any bytes after an embedded zero included, with or
   without parentheses; a subscript or arithmetic on it gives a char or a
   pointer as usual. */
#include <stdio.h>

#define BANNER "DOS"
#define GREETING "hello, " BANNER

static char copy[sizeof GREETING];

int main(void)
{
	static const unsigned sizes[] = {
		sizeof "", sizeof "ab", sizeof("ab"), sizeof (("ab")), sizeof "a\0b",
		sizeof "\\\"\\", sizeof "\x41\102", sizeof "ab" "cd", sizeof BANNER,
		sizeof(GREETING), sizeof "abc"[1], sizeof("abc")[1],
		sizeof("abc" + 1) == sizeof(char *), sizeof "abc" - 1,
	};
	unsigned i;
	for (i = 0; i < sizeof sizes / sizeof sizes[0]; i++)
		printf("%u ", sizes[i]);
	printf("| %u\n", (unsigned)sizeof copy);
	return 0;
}
