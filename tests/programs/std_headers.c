/* limits.h, stddef.h and assert.h, and the types of constants as C gives
   them with a 16-bit int: a U suffix and a hexadecimal constant above
   0x7FFF are unsigned. Expected values worked by hand: UINT_MAX / 2 is
   32767 (unsigned), 0xFFFF / 2 likewise, while -1 / 2 is 0; INT_MIN is
   -32768; sizeof(size_t) is 2. An assert that holds does nothing. */
#include <limits.h>
#include <stddef.h>
#include <assert.h>

void show(char *s, int v)
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

int main()
{
	size_t n = sizeof(int);
	ptrdiff_t d;
	char buf[4];
	d = &buf[3] - &buf[0];
	show("CHAR_BIT", CHAR_BIT);
	show("SCHAR_MIN", SCHAR_MIN);
	show("UCHAR_MAX", UCHAR_MAX);
	show("INT_MAX", INT_MAX);
	show("INT_MIN", INT_MIN);
	show("UINT_MAX/2", UINT_MAX / 2);
	show("0xFFFF/2", 0xFFFF / 2);
	show("-1/2", -1 / 2);
	show("0x7FFF/2", 0x7FFF / 2);
	show("0xFFFF>1", 0xFFFF > 1);
	show("sizeof(size_t)", sizeof(size_t));
	show("n", n);
	show("d", d);
	assert(n);
	show("NULL", NULL == 0);
	return 0;
}
