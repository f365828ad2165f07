/* A bitmap drawn with lines, a table of bit-field records (signed and
   unsigned fields, an unnamed zero-width one) and a union of a word and its bytes. */
#include <stdio.h>
#include <string.h>

/* Rasterises three lines into a packed bitmap, prints it and counts the set pixels. The drawing
   writes through set and the printing reads through get, so both must keep the same bit order. The
   record and union checks come after, and the last one reuses the first bitmap byte. */
#define W 24
#define H 10

struct pixel_flags {
    unsigned on : 1;
    unsigned color : 3;
    unsigned layer : 2;
    /* Ends the current storage unit, so mark starts a new one; being unnamed, it takes no value
       from an initialiser. */
    unsigned : 0;
    unsigned mark : 4;
    signed delta : 4;
};

union word {
    unsigned short w;
    unsigned char b[2];
};

static unsigned char rows[H][(W + 7) / 8];
static struct pixel_flags info[4] = {
    {1, 5, 2, 3, -2}, {0, 7, 3, 15, 7}, {1, 0, 1, 0, -8}, {0}
};

/* The leftmost pixel is the top bit: x = 10 gives byte 1 and mask 0x80 >> 2 = 0x20. */
static void set(int x, int y) { rows[y][x >> 3] |= (unsigned char)(0x80 >> (x & 7)); }
static int get(int x, int y) { return (rows[y][x >> 3] >> (7 - (x & 7))) & 1; }

static void line(int x0, int y0, int x1, int y1)
{
    int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    /* dy is kept zero or negative, so that err can hold the sum of both distances. */
    int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, e2;
    for (;;) {
        set(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        /* Both tests need the same value, so it is taken before err changes. From dx 23, dy -9,
           err 14, e2 = 28 moves x alone; then e2 = 10 moves both. */
        e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

int main(void)
{
    int x, y, i, count = 0;
    union word u;
    struct pixel_flags f;
    memset(rows, 0, sizeof rows);
    line(0, 0, W - 1, H - 1);
    line(0, H - 1, W - 1, 0);
    line(2, 5, 21, 5);
    for (y = 0; y < H; y++) {
        for (x = 0; x < W; x++) {
            putchar(get(x, y) ? '#' : '.');
            count += get(x, y);
        }
        putchar('\n');
    }
    printf("set %d of %d, bytes %u\n", count, W * H, (unsigned)sizeof rows);
    for (i = 0; i < 4; i++)
        printf("info %d: on=%u color=%u layer=%u mark=%u delta=%d\n", i,
               info[i].on, info[i].color, info[i].layer, info[i].mark, info[i].delta);
    f = info[0];
    /* 5 + 3 = 8 does not fit in three bits, so color wraps to 0. */
    f.color += 3;
    f.delta -= 7;
    f.mark++;
    f.layer = ~f.layer;
    printf("f: color=%u delta=%d mark=%u layer=%u\n", f.color, f.delta, f.mark, f.layer);
    u.w = 0x1234;
    printf("bytes %02x %02x\n", u.b[0], u.b[1]);
    u.b[1] = rows[0][0];
    printf("word %04x\n", u.w);
    return 0;
}
