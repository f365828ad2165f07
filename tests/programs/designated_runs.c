/* Values after a nested designator go on through the innermost aggregate
   it named, then outwards: in static and automatic arrays of arrays and
   in nested structs. */
#include <stdio.h>

/* Prints every element of partly initialised aggregates, so that a value put in the wrong place,
   or a gap not zeroed, shows in the output. */
struct point { int x, y; };
struct box { struct point a, b; int tag; };
struct grid { int id; int cell[2][3]; int last; };

/* 5 and 6 finish row 1, then 7 and 8 start row 2. */
static int m[3][4] = {[1][2] = 5, 6, 7, 8};
static struct box sb = {.a.y = 1, 2, 3, 4};
/* 9 ends cell[0], 10 to 12 fill cell[1], and 13 leaves the array for last. */
static struct grid sg = {.cell[0][2] = 9, 10, 11, 12, 13};
/* 22 and 23 go on into sp[2]; the last designator then steps back to sp[0]. */
static struct point sp[3] = {[1].y = 21, 22, 23, [0].x = 20};

static void show_matrix(const char* name, int (*p)[4]) {
    int i, j;
    printf("%s:", name);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++) printf(" %d", p[i][j]);
    printf("\n");
}

static void show_box(const char* name, struct box* b) {
    printf("%s: %d %d %d %d %d\n", name, b->a.x, b->a.y, b->b.x, b->b.y, b->tag);
}

static void show_grid(const char* name, struct grid* g) {
    int i, j;
    printf("%s: %d", name, g->id);
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++) printf(" %d", g->cell[i][j]);
    printf(" %d\n", g->last);
}

int main(void) {
    int n = 40;
    /* 41 and 42 run on into row 1 until [2][2] moves the position. */
    int am[3][4] = {[0][3] = n, n + 1, n + 2, [2][2] = 3, 4};
    struct box ab = {.b.x = n, n + 1, n + 2};
    /* 40 and 41 finish cell[1], so 42 lands in last. */
    struct grid ag = {7, .cell[1][1] = n, n + 1, n + 2};
    int i;
    show_matrix("m", m);
    show_matrix("am", am);
    show_box("sb", &sb);
    show_box("ab", &ab);
    show_grid("sg", &sg);
    show_grid("ag", &ag);
    printf("sp:");
    for (i = 0; i < 3; i++) printf(" %d %d", sp[i].x, sp[i].y);
    printf("\n");
    return 0;
}
