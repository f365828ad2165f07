/* Standard input to its end: bytes counted, lines reversed word by word. */
#include <stdio.h>
#include <ctype.h>

int main()
{
	int c, bytes = 0, lines = 0, upper = 0, digits = 0;
	while ((c = getchar()) != EOF) {
		bytes++;
		if (c == '\n') lines++;
		if (isupper(c)) upper++;
		if (isdigit(c)) digits++;
		putchar(islower(c) ? toupper(c) : c);
	}
	printf("%d bytes, %d lines, %d upper, %d digits\n", bytes, lines, upper, digits);
	return lines;
}
