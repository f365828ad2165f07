/* C's constants and escapes: hexadecimal, octal and suffixed constants, the
   ANSI escapes, adjacent string literals. None of the values depends on the
   width of int: the host's C compiler prints the same. */
#include <stdio.h>

main()
{
	int a, b, c, d;
	printf("%d %d %d %d %d\n", 0x1F, 0XfF, 017, 0777, 0);
	/* Stored in ints, so that the values print alike whatever type the
	   suffixes give the constants. */
	a = 10L;
	b = 20U;
	c = 30UL;
	d = 0x10lu;
	printf("%d %d %d %d\n", a, b, c, d);
	printf("%d %d %d %d\n", '\a', '\v', '\?', '\x41');
	printf("%s|\n", "con" "cat"
	                "\x41\x42" "");
	puts("tab\x09" "end\101\x3f");
	printf("%d\n", sizeof_string("ab" "cd" "\x65"));
	/* A character constant is its char's value, and char is signed. */
	printf("%d %d %d\n", '\xff', '\200', '\x7f');
	return 0;
}

sizeof_string(s) char *s;
{
	int n;
	n = 0;
	while (s[n]) n++;
	return n;
}
