/* Addresses in initialisers of pointers written as member arrays and
   rows of arrays, which stand for the address of their first element. */
#include <stdio.h>

struct rec { int id; char name[6]; };
static struct rec recs[2] = {{1, "ann"}, {2, "bob"}};
static char rows[3][4] = {"ab", "cd", "ef"};
static char *t[] = {recs[1].name, recs[0].name + 1, &recs[1].name[2], rows[2], rows[1] + 1};
static struct holder { char *p; int n; } h = {recs[0].name, 7};

int main(void) {
    char *local[2] = {recs[1].name + 2, rows[0]};
    int i;
    for (i = 0; i < 5; i++) printf("t[%d] = %s\n", i, t[i]);
    printf("h = %s %d\n", h.p, h.n);
    printf("local = %s %s\n", local[0], local[1]);
    printf("same: %d %d\n", t[0] == recs[1].name, t[3] == &rows[2][0]);
    return 0;
}
