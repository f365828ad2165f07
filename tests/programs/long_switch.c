/* switch on a long: a value that is no int's matches no case and goes to
   default or past the switch. Expected output from the host's C compiler
   (no value depends on the width of int). */
#include <stdio.h>
int kind(long v)
{
	switch (v) {
	case 1: return 10;
	case -1: return 20;
	case 0: return 30;
	default: return 40;
	}
}
int plain(unsigned long v)
{
	switch (v) {
	case 5: return 1;
	}
	return 2;
}
int main(void)
{
	printf("%d %d %d %d %d\n", kind(1L), kind(-1L), kind(65537L), kind(0x10000L), kind(-65537L));
	printf("%d %d %d\n", kind(0xFFFFL), plain(5UL), plain(0x50005UL));
	return 0;
}
