/* Long and int arithmetic, recursion and string formatting through the
   library's sprintf, atoi and strcmp. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

long fact(n)
int n;
{
	return n <= 1 ? 1L : n * fact(n - 1);
}

int main()
{
	char text[64];
	int i;
	long sum = 0;
	unsigned u = 65535u;
	for (i = 1; i <= 12; i++) {
		sum += fact(i);
		printf("%2d! = %ld\n", i, fact(i));
	}
	sprintf(text, "%ld|%u|%d", sum, u, atoi("-1234"));
	printf("%s %d\n", text, strcmp(text, "x") < 0);
	printf("%d %d %ld %ld\n", 17 / 5, 17 % 5, 100000L / 7, 100000L % 7);
	return (int)(sum & 127);
}
