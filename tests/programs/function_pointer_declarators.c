/* Function pointers written with C's declarators rather than a typedef: an
   array of them, a parameter, a local initialised with a function's name,
   a function that returns one (declared through a typedef) called at once,
   with and without the star. Expected output from host gcc. */
#include <stdio.h>
static int add(int a, int b) { return a + b; }
static int sub(int a, int b) { return a - b; }
static int mul(int a, int b) { return a * b; }
static int apply(int (*f)(int, int), int a, int b) { return f(a, b); }
typedef int (*binop)(int, int);
static binop choose(char c) { return c == '+' ? add : c == '-' ? sub : mul; }
int main(void)
{
    int i;
    int (*table[3])(int, int);
    int (*fp)(int, int) = sub;
    table[0] = add; table[1] = sub; table[2] = mul;
    for (i = 0; i < 3; i++)
        printf("%d\n", table[i](7, 3));
    printf("%d %d\n", apply(mul, 6, 7), (*fp)(1, 10));
    printf("%d\n", choose('-')(100, 1));
    printf("%d\n", (*choose('*'))(6, 7));
    return 0;
}
