/* Declarations of one object or function made more than once, as C
   allows: definitions without initialiser before the one with it, extern
   declarations before and after the definition, prototypes repeated, and
   extern in a block naming the file-level object (one defined before or
   after it), which hides a local of an outer block. Expected output from
   host gcc. */
#include <stdio.h>

int x;
int x = 5;
int y, w;
extern int y;
int y = 6;
extern int e;
int e = 7;
int z = 8;
extern int z;
int z;
extern int a[];
int a[3] = {1, 2, 3};
int t[4];
int t[4] = {9, [3] = 4};
char *msg;
char *msg = "message";
int square(int);
int square(int);
int total = 7;
char name[] = "file";
static int later(void);

int square(int n) { return n * n; }

int main(void)
{
    int total = 1;
    printf("%d %d %d %d %d\n", x, y, w, e, z);
    printf("%d %d %d %d %d %s\n", a[0], a[2], t[0], t[3], square(t[3]), msg);
    printf("%d\n", total);
    {
        extern int total;
        extern char name[];
        extern int defined_after;
        total += 10;
        printf("%d %s %d\n", total, name, defined_after);
        defined_after = 3;
    }
    printf("%d %d\n", total, later());
    return 0;
}

int defined_after = 42;
static int later(void)
{
    extern int total;
    return total + defined_after;
}
