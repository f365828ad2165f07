/* 2-D and 3-D arrays with partial initialisers, static tables of nested
   structs, a struct passed and returned by value, pointers to rows. */
#include <stdio.h>
#include <string.h>

/* N is part of the parameter types of multiply and trace, so a matrix passed to either must have
   rows of exactly N ints. */
#define N 4
enum { ROWS = 3, COLS = 5 };

/* Elements without a value are zero: the rows are 1 2 3 0 0, then 4 to 8, then 9 0 0 0 0. */
static int grid[ROWS][COLS] = {
    {1, 2, 3},
    {4, 5, 6, 7, 8},
    {9}
};
static const char names[][8] = {"zero", "one", "two", "three"};
static long big[2][2][3] = {{{1, 2, 3}, {4, 5, 6}}, {{70000L, -80000L}, {0}}};

struct point { int x, y; };
struct segment { struct point a, b; const char *label; };
static struct segment segs[] = {
    {{0, 0}, {3, 4}, "first"},
    {{-1, 2}, {5, -6}, "second"},
    {{10, 10}, {10, 10}},
};

/* out must be a different array from a and b, since its elements are stored while later ones still
   read the inputs. */
static void multiply(int a[N][N], int b[N][N], int out[N][N])
{
    int i, j, k;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            int s = 0;
            for (k = 0; k < N; k++) s += a[i][k] * b[k][j];
            out[i][j] = s;
        }
}

/* m points to a whole row of N ints, so m[i] moves i rows on and m[i][i] is the diagonal. */
static int trace(int (*m)[N]) { int i, t = 0; for (i = 0; i < N; i++) t += m[i][i]; return t; }

/* n counts the outermost blocks; the inner 2 and 3 are fixed by the pointer's type. For big the
   sum is 21 - 10000 = -9979. */
static long sum3(long (*p)[2][3], int n)
{
    long s = 0;
    int i, j, k;
    for (i = 0; i < n; i++)
        for (j = 0; j < 2; j++)
            for (k = 0; k < 3; k++) s += p[i][j][k];
    return s;
}

/* s is a copy of the caller's segment. The halves truncate toward zero: (0,0)-(3,4) gives (1,2). */
static struct point mid(struct segment s)
{
    struct point p;
    p.x = (s.a.x + s.b.x) / 2;
    p.y = (s.a.y + s.b.y) / 2;
    return p;
}

int main(void)
{
    int a[N][N], b[N][N], c[N][N];
    int i, j;
    int *flat = &grid[0][0];
    char **pp, *list[4];
    const struct segment *sp;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            a[i][j] = i + j;
            /* Twos on the diagonal, ones above it and zeros below; the product's diagonal is then
               0, 5, 13, 24 and its trace 42. */
            b[i][j] = i == j ? 2 : (i < j ? 1 : 0);
        }
    multiply(a, b, c);
    for (i = 0; i < N; i++) {
        for (j = 0; j < N; j++) printf("%4d", c[i][j]);
        putchar('\n');
    }
    printf("trace %d\n", trace(c));
    /* The rows lie end to end, so one index runs through the 15 ints, with a newline after column
       4. */
    for (i = 0; i < ROWS * COLS; i++) printf("%d%c", flat[i], i % COLS == COLS - 1 ? '\n' : ',');
    printf("rows %u cols %u names %u each %u\n", (unsigned)(sizeof grid / sizeof grid[0]),
           (unsigned)(sizeof grid[0] / sizeof grid[0][0]), (unsigned)(sizeof names / sizeof names[0]),
           (unsigned)sizeof names[0]);
    /* The list is filled backwards, from "three" to "zero". The cast drops const, so nothing may
       be written through list. */
    for (i = 0; i < 4; i++) list[i] = (char *)names[3 - i];
    for (pp = list; pp < list + 4; pp++) printf("%s%s", *pp, pp + 1 < list + 4 ? " " : "\n");
    /* Prints the first letter of "three" and the second of "two". */
    printf("%c%c %ld\n", **list, *(*(list + 1) + 1), sum3(big, 2));
    /* sizeof segs / sizeof *segs is the element count, so the loop follows the table if segments
       are added. */
    for (sp = segs; sp < segs + sizeof segs / sizeof *segs; sp++) {
        struct point m = mid(*sp);
        printf("%-7s (%d,%d)-(%d,%d) mid (%d,%d) len2 %d\n", sp->label ? sp->label : "(none)",
               sp->a.x, sp->a.y, sp->b.x, sp->b.y, m.x, m.y,
               (sp->b.x - sp->a.x) * (sp->b.x - sp->a.x) + (sp->b.y - sp->a.y) * (sp->b.y - sp->a.y));
    }
    printf("index %d\n", (int)(&segs[2] - &segs[0]));
    return 0;
}
