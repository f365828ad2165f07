/* Initialisers of structs and unions: members in order with nested and
   elided braces, partial lists filled with zeros, strings into char
   members, a union's first member (or the one a designator names),
   arrays of structs sized by their initialiser, designators of members
   and elements mixed with positional values, bit-fields (the values in
   their bits, with their signs); file-level, static and
   automatic objects, the automatic ones with values computed where they
   are declared. Expected output from host gcc: no value printed depends
   on the width of int or on the layout. */
#include <stdio.h>

struct point { int x, y; };
struct rect { struct point a, b; char name[8]; };
union num { int i; char c[2]; };
struct tagged { char kind; union num u; int list[3]; };

struct point origin;
struct point p1 = {3, 4};
struct point pts[] = {{1, 2}, {3}, [3] = {.y = 9}, 5, 6};
struct rect r = {{1, 2}, {3, 4}, "box"};
struct rect r2 = {1, 2, 3, 4, "flat"};
struct rect r3 = {.b = {7, 8}, .name = "named", .a.x = 5};
union num n1 = {1234};
union num n2 = {.c = {1, 2}};
struct tagged t = {'t', {5}, {1, 2, 3}};
struct tagged ts[2] = {{'a', {1}, {1}}, {'b', .list = {[2] = 7}}};
struct point *pp[] = {&p1, &pts[1], 0};
struct flags { unsigned a : 3; int b : 5; unsigned c : 8; int d; };
struct flags fl = {5, -3, 200, 77};
struct flags fls[2] = {{1, 2, 3, 4}, {.c = 9, .a = 7}};
struct odd { char x, y, z; };
/* Tables of records, as programs keep commands and names. */
typedef struct { int a; char *s; } E;
E tab[] = {{1, "x"}, {2, "y"}, 3, "z"};
static int inc(int v) { return v + 1; }
static int dbl(int v) { return v * 2; }
struct cmd { char *name; int (*fn)(int); };
struct cmd cmds[] = {{"inc", inc}, {"dbl", dbl}, {0}};

static void show_rect(const char *label, struct rect *q)
{
    printf("%s %d %d %d %d %s\n", label, q->a.x, q->a.y, q->b.x, q->b.y, q->name);
}

static int calls(void)
{
    static struct point count = {100};
    return ++count.x;
}

static void automatic(int k)
{
    struct point p = {k, k * 2};
    struct rect q = {.a = {k}, .name = "auto", .b.y = calls()};
    struct point two[2] = {{k}, [1].y = k + 1};
    union num u = {k * 3};
    struct flags h = {6, -k, 255, k};
    struct odd o = {'a', 'b', 'c'};
    struct odd o2[2] = {{'d'}, {'e', k + 'f'}};
    /* Whole records as parts: copied as assignments copy them. */
    struct line { struct point a, b; int w; } l = {p, {k}, 5};
    struct point arr[3] = {two[1], p, [2] = p1};
    struct line flat = {k, 2, k + 1, 4, 5}, consts = {1, 2, 3, 4, 5};
    struct tagged tg = {'z', {k}, {[1] = k, calls()}};
    printf("p %d %d\n", p.x, p.y);
    show_rect("q", &q);
    printf("two %d %d %d %d\n", two[0].x, two[0].y, two[1].x, two[1].y);
    printf("u %d tg %c %d %d %d %d\n", u.i, tg.kind, tg.u.i, tg.list[0], tg.list[1], tg.list[2]);
    printf("h %u %d %u %d\n", h.a, h.b, h.c, h.d);
    printf("l %d %d %d %d %d\n", l.a.x, l.a.y, l.b.x, l.b.y, l.w);
    printf("arr %d %d %d %d %d %d\n", arr[0].x, arr[0].y, arr[1].x, arr[1].y, arr[2].x, arr[2].y);
    printf("flat %d %d %d %d %d consts %d %d %d %d %d\n", flat.a.x, flat.a.y, flat.b.x, flat.b.y,
           flat.w, consts.a.x, consts.a.y, consts.b.x, consts.b.y, consts.w);
    printf("o %c%c%c %c%d %c%c\n", o.x, o.y, o.z, o2[0].x, o2[0].y, o2[1].x, o2[1].y);
}

int main(void)
{
    int i;
    printf("origin %d %d p1 %d %d\n", origin.x, origin.y, p1.x, p1.y);
    printf("pts %d:", (int)(sizeof pts / sizeof pts[0]));
    for (i = 0; i < (int)(sizeof pts / sizeof pts[0]); i++)
        printf(" (%d,%d)", pts[i].x, pts[i].y);
    printf("\n");
    show_rect("r", &r);
    show_rect("r2", &r2);
    show_rect("r3", &r3);
    printf("n1 %d n2 %d %d\n", n1.i, n2.c[0], n2.c[1]);
    printf("t %c %d %d %d %d\n", t.kind, t.u.i, t.list[0], t.list[1], t.list[2]);
    for (i = 0; i < 2; i++)
        printf("ts %c %d %d %d %d\n", ts[i].kind, ts[i].u.i, ts[i].list[0], ts[i].list[1],
               ts[i].list[2]);
    printf("pp %d %d %d\n", pp[0]->y, pp[1]->x, pp[2] == 0);
    printf("fl %u %d %u %d\n", fl.a, fl.b, fl.c, fl.d);
    for (i = 0; i < 2; i++)
        printf("fls %u %d %u %d\n", fls[i].a, fls[i].b, fls[i].c, fls[i].d);
    for (i = 0; i < (int)(sizeof tab / sizeof tab[0]); i++)
        printf("%d%s ", tab[i].a, tab[i].s);
    for (i = 0; cmds[i].name; i++)
        printf("%s:%d ", cmds[i].name, cmds[i].fn(10));
    {
        struct cmd local[] = {{"dbl", dbl}, {"inc", inc}};
        E one = {5, "five"};
        for (i = 0; i < 2; i++)
            printf("%s:%d ", local[i].name, local[i].fn(3));
        printf("%d %s\n", one.a, one.s);
    }
    automatic(2);
    automatic(7);
    return 0;
}
