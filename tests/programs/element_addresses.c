/* Pointers in static data, and in the image of an automatic array, that
   hold the address of an element or member: "&a[3]", "&m[1][1]", "a + 1",
   "text + 4", "&pts[1].y", "&box.b.x"; a struct defined without
   initialiser, then with one.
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
struct point { int x, y; };
struct rect { struct point a, b; };
struct point pts[3] = {{1, 2}, {3, 4}, {5, 6}};
struct rect box = {{7, 8}, {9, 10}};
struct point lone;
struct point lone = {11, 12};
int *ys[] = {&pts[1].y, &box.b.x, &pts[2].x, &lone.y};
struct point *second = &pts[1];
int main(void)
{
    int *local[2] = {&a[2], a + 1};
    printf("%d %d %s\n", *pa, *pb, pc);
    printf("%d %d %d %d\n", *rows[0], *rows[1], *rows[2], *rows[3]);
    printf("%s %s %s %d %d\n", tails[0], tails[1], tails[2], *local[0], *local[1]);
    printf("%d %d %d %d %d\n", *ys[0], *ys[1], *ys[2], *ys[3], second->x);
    return 0;
}
