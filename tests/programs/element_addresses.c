/* Pointers in static data, and in the image of an automatic array, that
   hold the address of an element: "&a[3]", "&m[1][1]", "a + 1", "text + 4".
   Expected output from host gcc (no value depends on the width of int). */
#include <stdio.h>
int a[5] = {10, 20, 30, 40, 50};
int m[3][2] = {{1, 2}, {3, 4}, {5, 6}};
char text[] = "abcdef";
int *pa = &a[3];
int *pb = a + 1;
char *pc = text + 2;
int *rows[] = {&m[1][1], &m[2][0], a + 4, &a[0]};
char *tails[] = {text + 4, &text[1], text};
int main(void)
{
    int *local[2] = {&a[2], a + 1};
    printf("%d %d %s\n", *pa, *pb, pc);
    printf("%d %d %d %d\n", *rows[0], *rows[1], *rows[2], *rows[3]);
    printf("%s %s %s %d %d\n", tails[0], tails[1], tails[2], *local[0], *local[1]);
    return 0;
}
