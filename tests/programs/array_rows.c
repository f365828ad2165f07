/* Arrays of arrays and pointers to arrays reached through "*", "[]", "+"
   and "&": a row is an array, so it is not fetched; its value is the
   address of its first element. Globals, locals and parameters, char and
   int elements, three dimensions. Expected output from host gcc (no value
   here depends on the width of int: the sizes printed are of char rows,
   or divided by sizeof(int)). */
#include <stdio.h>

int m[2][4];
char g[2][8];
int t[2][3][4];

/* The parameter is a pointer to a row, written as an array. */
static int sum_rows(int rows[][4], int n)
{
    int i, j, s = 0;
    for (i = 0; i < n; i++)
        for (j = 0; j < 4; j++)
            s += *(*(rows + i) + j);
    return s;
}

/* The same pointer written as one; stores go through the row. */
static void fill_row(int (*row)[4], int k)
{
    (*row)[0] = k;
    (*row)[3] = k + 3;
    *(*row + 1) = k + 1;
    row[0][2] = k + 2;
}

static void name_rows(char names[][6])
{
    sprintf(*names, "alpha");
    sprintf(*(names + 1), "beta");
    **(names + 1) = 'B';
}

int main(void)
{
    int local[3][4];
    char words[3][6];
    int (*row)[4] = m;
    int (*lrow)[4];
    int i, j, k;

    m[0][0] = 5;
    m[1][2] = 6;
    printf("%d %d\n", **m, *(*(m + 1) + 2));
    printf("%d %d %d\n", (*row)[0], row[1][2], (*(row + 1))[2]);
    (*row)[3] = 7;
    printf("%d %d\n", m[0][3], row[0][3]);
    row++;
    printf("%d %d\n", **row, (*row)[2]);

    /* A char row handed to a routine is its address. */
    sprintf(*g, "first");
    sprintf(*(g + 1), "second");
    printf("%s %s %c %c\n", *g, g[1], **g, *(*(g + 1) + 2));
    printf("%d %d %d\n", (int)sizeof *g, (int)sizeof **g, (int)sizeof g);
    printf("%d %d\n", (int)(sizeof *m / sizeof(int)), (int)(sizeof m / sizeof **m));
    printf("%d\n", (int)(*(g + 1) - *g));

    /* Locals. */
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++)
            local[i][j] = 10 * i + j;
    printf("%d %d %d\n", **local, *(*(local + 2) + 3), (*(local + 1))[1]);
    lrow = local + 1;
    printf("%d %d\n", **lrow, lrow[1][2]);
    printf("%d\n", sum_rows(local, 3));
    fill_row(local + 1, 40);
    fill_row(m, 1);
    printf("%d %d %d %d / %d %d %d %d\n", local[1][0], local[1][1], local[1][2], local[1][3],
           m[0][0], m[0][1], m[0][2], m[0][3]);
    printf("%d\n", sum_rows(m, 2));

    name_rows(words);
    sprintf(*(words + 2), "%d", 42);
    printf("%s %s %s %d\n", *words, words[1], *(words + 2), (int)sizeof *words);

    /* The address of a row, of the whole array, of an element of a row. */
    {
        int (*second)[4] = &local[2];
        int (*whole)[3][4] = &local;
        int (*all)[2][4] = &m;
        int *cell = &(*m)[2];
        printf("%d %d %d %d\n", **second, (*whole)[1][3], (*all)[1][2], *cell);
        printf("%d %d\n", (int)(&m[1][0] - &m[0][0]), (int)(&local[2] - local));
    }

    /* Three dimensions. */
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++)
            for (k = 0; k < 4; k++)
                t[i][j][k] = 100 * i + 10 * j + k;
    printf("%d %d %d\n", ***t, *(*(*(t + 1) + 2) + 3), (*(*(t + 1) + 1))[2]);
    printf("%d %d\n", (**(t + 1))[3], *(t[1][2] + 1));
    printf("%d %d\n", (int)(sizeof *t / sizeof(int)), (int)(sizeof **t / sizeof(int)));
    ***t = -1;
    *(*(*(t + 1) + 2) + 3) = -2;
    printf("%d %d\n", t[0][0][0], t[1][2][3]);
    return 0;
}
