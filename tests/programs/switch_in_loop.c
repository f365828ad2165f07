/* A switch whose cases break, inside a loop: under -O the jump out of the
   switch lands on the loop's labels, which once made the jump tidying loop
   for ever. Expected output worked by hand. */
#include <stdio.h>

int main(void)
{
	int i;
	int v[4];
	v[0] = 0; v[1] = 1; v[2] = 2; v[3] = 1;
	for (i = 0; i < 4; i++) {
		switch (v[i]) {
		case 0: printf("zero\n"); break;
		case 1: printf("one\n"); break;
		default: break;
		}
	}
	return 0;
}
