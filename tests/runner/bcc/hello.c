/* Start-up, arguments, printf's conversions and the exit status. */
#include <stdio.h>

int main(argc, argv)
int argc;
char **argv;
{
	int i;
	long big = 123456789L;
	printf("argc %d\n", argc);
	for (i = 1; i < argc; i++)
		printf("[%s] %d\n", argv[i], (int)strlen(argv[i]));
	printf("%5d|%-5d|%05d|%x|%o|%c|%s|%ld\n", 42, -42, 42, 255, 8, 'A', "str", big);
	return argc + 40;
}
