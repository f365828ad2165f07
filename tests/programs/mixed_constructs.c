/* Constructs together: macros with # and ##, #if defined, old-style
   definitions, a function returning a function pointer, static locals, goto,
   switch fall-through, escapes, char signedness and nested scopes. */
#include <stdio.h>
#include <string.h>

#define STR(x) #x
/* The extra level expands the argument before # takes it: XSTR(VERSION) gives "3", where
   STR(VERSION) would give "VERSION". */
#define XSTR(x) STR(x)
#define CAT(a, b) a##b
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define VERSION 3
#if defined(VERSION) && VERSION > 2
#define MODE "new"
#elif VERSION == 2
#define MODE "mid"
#else
#define MODE "old"
#endif

typedef int (*binop)(int, int);
struct pair { int a, b; };

static int add(int a, int b) { return a + b; }
static int sub(int a, int b) { return a - b; }
static int mul(a, b) int a, b; { return a * b; }
/* An old-style definition gives callers no prototype to convert by, so the arguments must already
   be a long and an int. */
static long scale(x, by) long x; int by; { return x * by; }

static binop table[] = {add, sub, mul};

/* Returns a pointer to a function taking two ints, or null for an index outside table, which the
   caller must test for. */
static int (*pick(int i))(int, int) { return i >= 0 && i < 3 ? table[i] : 0; }

static struct pair make(int a, int b) { struct pair p; p.a = a; p.b = b; return p; }

/* n keeps its value between calls and the old value is returned: 10, 11, 12. */
static int counter(void) { static int n = 10; return n++; }

int CAT(var, 1) = 5;

int main(void)
{
    struct pair p, q, r;
    int i, j, k, found = -1;
    /* The three letters fill the array and leave no room for a null, so s3 has to be printed by
       character and not with %s. */
    char s3[3] = "abc";
    /* The \0 in the middle ends the string for %s, but the array goes on: 13 bytes with the final
       null, and "tail" starts at index 8. */
    char esc[] = "\x41\102\t|\\\"'\0tail";
    unsigned char uc = 250;
    signed char sc = -3;
    register int reg = 7;
    auto int au = 8;
    extern int var1;
    const volatile int cv = 9;
    binop f;
    printf("%s %s %s line %d\n", STR(a + b), XSTR(VERSION), MODE, __LINE__);
    printf("%d %d %d\n", MAX(3, 9), var1, CAT(va, r1) * 2);
    /* Runs one past the table's three entries to reach pick's null result. */
    for (i = 0; i < 4; i++) {
        f = pick(i);
        if (f) printf("op%d(12,5)=%d ", i, f(12, 5));
        else printf("op%d none\n", i);
    }
    printf("scale %ld\n", scale(40000L, 3));
    p = q = make(3, 4);
    r = make(p.a + q.b, make(9, 10).b);
    printf("r %d %d, %d\n", r.a, r.b, make(1, 2).a);
    /* Two statements fix the order of the calls, so i is 10 and j is 11. */
    i = counter(); j = counter();
    printf("%d %d %d\n", i, j, 0), printf("again %d\n", counter());
    for (i = 0, j = 10; i < j; i++, j--) ;
    printf("met at %d %d\n", i, j);
    k = 0;
    /* sizeof takes the type of k++ without evaluating it, so k stays 0. */
    printf("sizeof no eval %u, k=%d\n", (unsigned)(sizeof(k++) > 0), k);
    /* The first product of 6 is 2 * 3, giving 23; goto leaves both loops at once, which break
       could not. */
    for (i = 0; i < 5; i++)
        for (j = 0; j < 5; j++)
            if (i * j == 6) { found = i * 10 + j; goto done; }
done:
    printf("found %d\n", found);
    for (i = 0; i < 6; i++) {
        /* default is taken when no case matches, wherever it stands, and here falls into case 4: 0
           prints "d0 four", 1 prints "one two", and 5 prints nothing. */
        switch (i) {
        case 1: printf("one "); 
        case 2: printf("two "); break;
        default: printf("d%d ", i);
        case 4: printf("four "); break;
        case 5: ;
        }
    }
    putchar('\n');
    printf("%c%c%c len %u esc %u [%s] tail %s\n", s3[0], s3[1], s3[2], (unsigned)sizeof s3,
           (unsigned)sizeof esc, esc, esc + 8);
    /* uc is promoted to int before the addition, so the sum is 260 and does not wrap; -3 as an
       unsigned char is 253. */
    printf("uc %d sum %d sc %d %u\n", uc, uc + 10, sc, (unsigned char)sc);
    printf("%d %d %d %d\n", -7 / 2, -7 % 2, 7 / -2, 7 % -2);
    printf("%d %d %d\n", reg, au, cv);
    printf("concat: " "one" " two" "\n");
    {
        int i = 100;
        { int i = 200; printf("inner %d ", i); }
        printf("outer %d\n", i);
    }
    return 0;
}
