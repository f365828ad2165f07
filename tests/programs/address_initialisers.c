/* File-level pointers initialised with addresses: of an array by its name,
   of an object with &, of a function, and tables of such addresses. Expected
   output from host gcc (nothing here depends on the width of int). */
#include <stdio.h>
int n = 7;
char buf[8] = "hey";
char *p = buf;
int *q = &n;
static int *r = &n;
int f(void) { return 42; }
int (*fp)(void) = f;
int a, b;
int *ptrs[2] = {&a, &b};
char *s = "str";
int main(void)
{
	b = 5;
	*q += 1;
	printf("%s %d %d %d %d %s\n", p, *q, *r, fp(), *ptrs[1], s);
	return 0;
}
