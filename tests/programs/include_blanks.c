/* Blanks and tabs may stand between the "#" and the directive's name in C,
   for #include as for the others. Expected output worked out by hand. */
#  include <stdio.h>
#	include <string.h>
# define GREETING "hello"
int main(void)
{
	printf("%s %d\n", GREETING, (int)strlen(GREETING));
	return 0;
}
