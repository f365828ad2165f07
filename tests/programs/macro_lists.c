/* Macros as real code uses them: X-macro lists that build a table and a
   count, a statement macro in do-while(0), a self-naming macro, a call
   built from a macro, #undef and a new definition, assert. */
#include <stdio.h>
#include <assert.h>

#define SQUARE(x) ((x) * (x))
#define SWAP(T, a, b) do { T tmp_ = (a); (a) = (b); (b) = tmp_; } while (0)
#define LIST(X) X(alpha) X(beta) \
                X(gamma)
#define NAME(n) #n,
#define COUNT(n) +1
static int foo = 1;
#define foo foo + 1
#define EMPTY
#define CALL(f, args) f args

static const char *names[] = { LIST(NAME) "end" };
enum { NNAMES = 0 LIST(COUNT) };

static const char *kind(int v)
{
    switch (v) {
    case 0: return "zero";
    case 7000: return "big";
    case -1: return "minus";
    default: return v > 0 ? "positive" : "negative";
    }
}

int main(void)
{
    int a = 3, b = 9, i;

    long l1 = 5L, l2 = -6L;
    SWAP(int, a, b);
    SWAP(long, l1, l2);
    printf("%d %d %ld %ld %d\n", a, b, l1, l2, SQUARE(a + 1));
    printf("foo %d\n", foo);
    for (i = 0; i < NNAMES + 1; i++) printf("%s%c", names[i], i < NNAMES ? ',' : '\n');
    printf("%s %s %s %s %s\n", kind(0), kind(7000), kind(-1), kind(12345), kind(-5));
    CALL(printf, ("call %d%s\n", 42, "" EMPTY));
    assert(NNAMES == 3);
    assert(SQUARE(2) == 4);
#undef SQUARE
#define SQUARE(x) ((x) + (x))
    printf("redefined %d\n", SQUARE(5));
    return 0;
}
