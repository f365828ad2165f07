/* Aggregate initialisers: nested braces, braces left out, partial lists
   filled with zeros, sizes from the initialiser, strings into char arrays
   (also inside arrays of arrays), designators mixed with positional
   values; file-level, static and automatic objects, the automatic ones
   with values computed where the declaration stands. Expected output from
   host gcc: every size printed is a count of elements or of chars. */
#include <stdio.h>

int m[2][3] = {{1, 2, 3}, {4, 5, 6}};
int flat[2][3] = {1, 2, 3, 4, 5, 6};
int part[3][3] = {{1}, {2, 3}};
int rows[][2] = {{1, 2}, {3, 4}, {5, 6}};
int elided[][3] = {1, 2, 3, 4};
char s[4] = "abc";
char t[3] = "abc";
char u[] = "hello";
char words[3][6] = {"one", "two", "three"};
char grid[2][3] = {{'a', 'b'}, "cd"};
int d[6] = {[4] = 40, 50, [1] = 10, 20};
int dm[3][2] = {[2] = {7, 8}, [0][1] = 9};
char *names[] = {"zero", "one", [3] = "three"};
char *table[2][2] = {{"a", "b"}, {"c"}};
int cube[2][2][2] = {{{1, 2}, {3, 4}}, {{5}, 6, 7}};
short sh[2][2] = {{-1, 2}, {3, -4}};
char neg[2][2] = {{-1, -128}, {127}};

static void show(const char *label, int *v, int n)
{
    int i;
    printf("%s:", label);
    for (i = 0; i < n; i++)
        printf(" %d", v[i]);
    printf("\n");
}

static int counter(void)
{
    static int calls[2][2] = {{10, 20}, {30}};
    calls[1][1]++;
    return calls[0][0] + calls[0][1] + calls[1][0] + calls[1][1];
}

static int next = 100;
static int bump(void) { return ++next; }

static void automatic(int k)
{
    int a[2][3] = {{k, k + 1}, {[2] = k * 2}};
    char c[2][4] = {"xy", {'z', k}};
    int b[] = {1, 2, 3, 4, 5};
    /* Unsized, counted on the line: any expressions. */
    int v[] = {k, k + 1, bump(), 7,};
    char *w[] = {"x,y", k ? "q" : "r", "}"};
    char s[] = {'a', ',', k + '0', '\'', 0};
    int e[4] = {bump(), 7, bump()};
    char *p[3] = {"p", c[0]};
    int z[5] = {0};
    show("a", a[0], 6);
    printf("c %s %c%d\n", c[0], c[1][0], c[1][1]);
    printf("b %d %d\n", (int)(sizeof b / sizeof b[0]), b[4]);
    printf("v %d %d %d %d %d\n", (int)(sizeof v / sizeof v[0]), v[0], v[1], v[2], v[3]);
    printf("w %d %s %s %s s %s\n", (int)(sizeof w / sizeof w[0]), w[0], w[1], w[2], s);
    show("e", e, 4);
    printf("p %s %s %d\n", p[0], p[1], p[2] == 0);
    show("z", z, 5);
    a[0][0] = 99; /* the next call starts afresh */
}

/* Static locals keep their data; a scalar's value may stand in braces. */
static void statics(int k)
{
    static char *names[] = {"a", "bc", [3] = "d"};
    static int grid[][2] = {{1, 2}, {3}};
    static char w[2][3] = {"xy", "z"};
    int x = {k};
    grid[1][1] += k;
    printf("%s %s %d %s %d %d %s %s %d\n", names[0], names[1], names[2] == 0, names[3],
           (int)(sizeof grid / sizeof grid[0]), grid[1][1], w[0], w[1], x);
}

/* Longs: two words each, their values converted to long, in static
   data and stored by code. */
long lg[3] = {100000L, -2};
long lm[2][2] = {{65535U, -1}, {[1] = 0x12345678L}};
unsigned long lu[] = {4000000000UL, 1};

static void longs(int k)
{
    long a[3] = {k * 100000L, 70000L, -k};
    long b[2][2] = {{1, 2}, [1][1] = a[0] + 1};
    static long s[2] = {123456789L};
    printf("%ld %ld %ld\n", lg[0], lg[1], lg[2]);
    printf("%ld %ld %ld %ld\n", lm[0][0], lm[0][1], lm[1][0], lm[1][1]);
    printf("%lu %lu %d\n", lu[0], lu[1], (int)(sizeof lu / sizeof lu[0]));
    printf("%ld %ld %ld\n", a[0], a[1], a[2]);
    printf("%ld %ld %ld %ld %ld\n", b[0][0], b[0][1], b[1][0], b[1][1], s[0]);
}

int main(void)
{
    int i, j;
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++)
            printf("%d%d%c", m[i][j], flat[i][j], j == 2 ? '\n' : ' ');
    show("part", part[0], 9);
    printf("rows %d", (int)(sizeof rows / sizeof rows[0]));
    show("", rows[0], 6);
    printf("elided %d", (int)(sizeof elided / sizeof elided[0]));
    show("", elided[0], 6);
    printf("%s %d %.3s %d %s %d\n", s, (int)sizeof s, t, (int)sizeof t, u, (int)sizeof u);
    printf("%s %s %s %d\n", words[0], words[1], words[2], (int)sizeof words);
    printf("%c%c%d %s\n", grid[0][0], grid[0][1], grid[0][2], grid[1]);
    show("d", d, 6);
    show("dm", dm[0], 6);
    printf("names %d %s %s %d %s\n", (int)(sizeof names / sizeof names[0]), names[0], names[1],
           names[2] == 0, names[3]);
    printf("table %s %s %s %d\n", table[0][0], table[0][1], table[1][0], table[1][1] == 0);
    show("cube", cube[0][0], 8);
    printf("sh %d %d %d %d\n", sh[0][0], sh[0][1], sh[1][0], sh[1][1]);
    printf("neg %d %d %d %d\n", neg[0][0], neg[0][1], neg[1][0], neg[1][1]);
    printf("counter %d", counter());
    printf(" %d\n", counter());
    automatic(3);
    automatic(5);
    statics(1);
    statics(2);
    longs(3);
    return 0;
}
