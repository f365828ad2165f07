/* A treasure hunt on an 8x8 grid, deterministic after srand(1): moves n, s,
   e, w come from standard input, anything else is skipped. The expected
   output is the host's run of this program with the library's generator
   (seed = seed * 25173 + 13849 in 16 bits, rand = (seed >> 1) & 32767). */
#include <stdio.h>
#include <stdlib.h>

#define SIZE 8
#define TREASURES 3
#define ABS(x) ((x) < 0 ? -(x) : (x))

static int tx[TREASURES], ty[TREASURES];
static int found[TREASURES];

static int distance(int x, int y)
{
    int best = 100;
    int i;

    for (i = 0; i < TREASURES; i++) {
        int d;
        if (found[i])
            continue;
        d = ABS(tx[i] - x) + ABS(ty[i] - y);
        if (d < best)
            best = d;
    }
    return best;
}

int main(void)
{
    int x = 0, y = 0;
    int moves = 0, left = TREASURES;
    int c;
    int i;

    srand(1);
    for (i = 0; i < TREASURES; i++) {
        tx[i] = rand() % SIZE;
        ty[i] = rand() % SIZE;
        found[i] = 0;
    }
    printf("Find %d treasures on a %dx%d grid (n/s/e/w, q quits).\n",
           TREASURES, SIZE, SIZE);
    while (left > 0 && (c = getchar()) != EOF) {
        int nx = x, ny = y;
        switch (c) {
        case 'n': ny--; break;
        case 's': ny++; break;
        case 'e': nx++; break;
        case 'w': nx--; break;
        case 'q': printf("You quit.\n"); return 2;
        default: continue;
        }
        moves++;
        if (nx < 0 || ny < 0 || nx >= SIZE || ny >= SIZE) {
            printf("%2d: wall at (%d,%d)\n", moves, nx, ny);
            continue;
        }
        x = nx;
        y = ny;
        for (i = 0; i < TREASURES; i++)
            if (!found[i] && tx[i] == x && ty[i] == y) {
                found[i] = 1;
                left--;
                printf("%2d: treasure %d at (%d,%d)!\n", moves, i + 1, x, y);
            }
        if (left > 0)
            printf("%2d: at (%d,%d), nearest %d away\n", moves, x, y, distance(x, y));
    }
    printf("%s after %d moves\n", left == 0 ? "All found" : "Gave up", moves);
    return left == 0 ? 0 : 1;
}
