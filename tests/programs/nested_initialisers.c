/* Records as tables hold them: a union inside a struct, an array of
   structs inside it, a pointer back into the table being defined, a
   designated element, structs passed by value, enums with negative and
   derived values, and the long routines of stdlib on the results. */
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <limits.h>

struct inner { char tag; long n; };
struct outer {
    int kind;
    /* The three members share storage. A braced initialiser without a designator fills the first,
       in, which is why the table's entries set tag and n. */
    union { struct inner in; char raw[8]; int words[2]; } u;
    struct inner list[2];
    struct outer *self;
};

/* BLUE follows GREEN as 6, so LAST is 16. */
enum color { RED = -1, GREEN = 5, BLUE, LAST = BLUE + 10 };

/* The designator [3] makes the table four long and leaves element 2 all zero. The second entry may
   point to table because its name is already declared inside its own initialiser. */
static struct outer table[] = {
    {1, {{'a', 100000L}}, {{'x', 1}, {'y', 2}}, 0},
    {2, {{'b', -5}}, {{0}}, table},
    [3] = {.kind = 4, .list[1].n = 77, .u.in.tag = 'z'},
};

typedef struct { unsigned long v; } Counter;
/* c is a copy, so the caller must store the result for the change to last. */
static Counter bump(Counter c, long by) { c.v += (unsigned long)by; return c; }

static const char *color_name(enum color c)
{
    switch (c) {
    case RED: return "red";
    case GREEN: return "green";
    case BLUE: return "blue";
    default: return c == LAST ? "last" : "?";
    }
}

/* Compares instead of returning x - y, since a long difference may overflow or lose its high part
   when cut to int. */
static int cmp_long(const void *a, const void *b)
{
    long x = *(const long *)a, y = *(const long *)b;
    return x < y ? -1 : x > y ? 1 : 0;
}

int main(void)
{
    struct outer o, *p = &o;
    struct outer **pp = &p;
    Counter c = {0};
    long vals[] = {5L, -70000L, 123456L, 0L, -1L, 32767L, 32768L, -32768L};
    int i, n = (int)(sizeof vals / sizeof vals[0]);
    unsigned long ul = 0xFFFFFFFFUL;
    long l = -1L;
    char buf[40];
    for (i = 0; i < (int)(sizeof table / sizeof table[0]); i++)
        printf("t%d kind %d tag %c n %ld list %c%ld %c%ld self %s\n", i, table[i].kind,
               table[i].u.in.tag ? table[i].u.in.tag : '-', table[i].u.in.n,
               table[i].list[0].tag ? table[i].list[0].tag : '-', table[i].list[0].n,
               table[i].list[1].tag ? table[i].list[1].tag : '-', table[i].list[1].n,
               table[i].self ? (table[i].self == table ? "table" : "other") : "null");
    /* Copies the whole record, so the edits below leave table[1] alone; o.self still points to
       table until it is set to p. */
    o = table[1];
    (*pp)->list[1] = table[0].list[1];
    (**pp).u.in.n *= 3;
    p->self = p;
    printf("o %d %ld %c self-ok %d\n", o.kind, o.u.in.n, o.list[1].tag, o.self->self == &o);
    /* The long constant makes the product long even where int has 16 bits; the sum is 0 + 1000000
       + 2000000. */
    for (i = 0; i < 3; i++) c = bump(c, 1000000L * i);
    printf("counter %lu\n", c.v);
    printf("%s %s %s %s %d\n", color_name(RED), color_name(GREEN), color_name(BLUE),
           color_name(LAST), (int)LAST);
    qsort(vals, n, sizeof vals[0], cmp_long);
    for (i = 0; i < n; i++) printf("%ld%s", vals[i], i < n - 1 ? "," : "\n");
    printf("ul %lu %lx l>>4 %ld ul>>28 %lu\n", ul, ul, l >> 4, ul >> 28);
    printf("schar %d %d uchar %d char_bit %d\n", SCHAR_MIN, SCHAR_MAX, UCHAR_MAX, CHAR_BIT);
    /* In the first test -1L becomes unsigned and is the largest value, so the result is 0; the
       cast in the second gives 255. */
    printf("cmp %d %d %d\n", -1L < 1UL ? 1 : 0, (unsigned char)-1 > 0, -1L < 0L);
    l = 1;
    /* Thirty shifts give 1073741824, the highest power of two a signed 32-bit long holds. */
    for (i = 0; i < 30; i++) l <<= 1;
    printf("shifted %ld %lu\n", l, (unsigned long)l);
    /* The text takes 28 bytes with its null, within buf's 40. Zero padding goes after the sign:
       -42 in width 5 is -0042. */
    sprintf(buf, "%5ld|%-5ld|%05ld|%+ld|%lx|%lo", 42L, 42L, -42L, 42L, 255L, 8L);
    printf("%s\n", buf);
    /* In base 36 z is 35, so "zz" is 35 * 36 + 35 = 1295. */
    printf("labs %ld atol %ld strtol %ld strtoul %lu\n", labs(-99999L), atol("  -123456"),
           strtol("zz", NULL, 36), strtoul("4000000000", NULL, 10));
    {
        /* Quotients truncate toward zero and remainders take the dividend's sign: -14285 and -6,
           then -3 and -2. */
        ldiv_t d = ldiv(-100001L, 7L);
        div_t e = div(-17, 5);
        printf("ldiv %ld %ld div %d %d\n", d.quot, d.rem, e.quot, e.rem);
    }
    return 0;
}
