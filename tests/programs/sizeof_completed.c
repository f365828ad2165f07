/* An array declared without its size takes it from its initialiser, so
   sizeof sees the whole array: 3 ints of 2 bytes, a string of 4 characters
   and its zero, 2 chars. Expected output worked out by hand (16-bit int);
   the status is v[2] + s[1] = 3 + 98. */
#include <stdio.h>
int v[] = {1, 2, 3};
char s[] = "abcd";
char t[] = {'x', 'y'};
int main(void) { printf("%d %d %d %d\n", (int)sizeof v, (int)sizeof s, (int)sizeof t, (int)(sizeof v / sizeof v[0])); return v[2] + s[1]; }
