/* Automatic records whose parts are records beginning with a long (or an
   int): a value of the part's type, or of a record at its start, copies
   that record whole; any other value is the first scalar's, and the
   other members follow in the list. */
#include <stdio.h>

struct inner { long n; int k; };
struct outer { struct inner in; int z; };
struct deep { int tag; struct outer o; long last; };
struct pair { int a, b; };
struct wrap { struct pair p; int c; };
struct nest { int t; struct wrap w; int u; };

static void show(const char* name, struct outer* o) {
    printf("%s: %ld %d %d\n", name, o->in.n, o->in.k, o->z);
}

static struct inner make(long n, int k) {
    struct inner r;
    r.n = n;
    r.k = k;
    return r;
}

int main(void) {
    struct inner iv = {70000L, 5};
    long big = -100000L;
    int small = -3;
    struct outer whole = {iv, 3};
    struct outer called = {make(123456L, 7), 8};
    struct outer constant = {65537L, 2, 9};
    struct outer from_long = {big, small, 4};
    struct outer from_int = {small, 6, 1};
    struct deep d = {1, iv, 2, 300000L};
    struct deep e = {2, big + 1, 3, 4, big};
    struct pair pv = {11, 12};
    struct nest n = {10, pv, 13, 14};
    show("whole", &whole);
    show("called", &called);
    show("constant", &constant);
    show("from_long", &from_long);
    show("from_int", &from_int);
    printf("d: %d", d.tag);
    show("", &d.o);
    printf("   %ld\n", d.last);
    printf("e: %d", e.tag);
    show("", &e.o);
    printf("   %ld\n", e.last);
    printf("n: %d %d %d %d %d\n", n.t, n.w.p.a, n.w.p.b, n.w.c, n.u);
    return 0;
}
