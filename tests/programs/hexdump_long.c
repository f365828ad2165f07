/* A hexdump of a file it writes first: long offsets, repeated rows folded
   into "*", and fseek from the end. */
#include <stdio.h>
#include <string.h>
#include <ctype.h>

#define WIDTH 16

static const char hexdig[] = "0123456789abcdef";

static void line(unsigned long off, const unsigned char *b, int n)
{
    /* A full row takes 10 + 48 + 1 + 18 characters and the final null, 78 in all. */
    char out[80];
    char *p = out;
    int i;
    sprintf(p, "%08lx  ", off);
    p += strlen(p);
    /* Runs to WIDTH even for a short row, padding with blanks so that the text column stays
       aligned. */
    for (i = 0; i < WIDTH; i++) {
        if (i < n) {
            *p++ = hexdig[b[i] >> 4];
            *p++ = hexdig[b[i] & 0xF];
        } else {
            *p++ = ' ';
            *p++ = ' ';
        }
        *p++ = ' ';
        if (i == 7) *p++ = ' ';
    }
    *p++ = '|';
    for (i = 0; i < n; i++)
        *p++ = isprint(b[i]) && b[i] < 127 ? (char)b[i] : '.';
    *p++ = '|';
    *p = '\0';
    puts(out);
}

int main(void)
{
    FILE *f;
    unsigned char buf[WIDTH], last[WIDTH];
    unsigned long off = 0, total = 0;
    int n, star = 0, have = 0;
    long i;
    f = fopen("HEX.BIN", "wb");
    if (!f) { puts("cannot create"); return 1; }
    /* Bytes 100 to 200 are all 'A', so the row at 112 is printed and the four equal ones from 128
       fold into one "*". */
    for (i = 0; i < 300L; i++)
        putc((int)((i < 100 || i > 200) ? (i * 7 + 3) & 0xFF : 'A'), f);
    fclose(f);
    f = fopen("HEX.BIN", "rb");
    if (f == NULL) { puts("cannot open"); return 1; }
    while ((n = (int)fread(buf, 1, sizeof buf, f)) > 0) {
        /* A short last row is never folded: the end of buf would still hold bytes of the row
           before. */
        if (have && n == WIDTH && memcmp(buf, last, WIDTH) == 0) {
            if (!star) { puts("*"); star = 1; }
        } else {
            line(off, buf, n);
            star = 0;
        }
        memcpy(last, buf, sizeof last);
        have = 1;
        off += (unsigned long)n;
        total += n;
    }
    /* The end offset, 300 or 0000012c, shows the length even after folded rows. */
    printf("%08lx\n", off);
    /* Lands at 290, where the pattern gives f1 f8 ff 06. */
    fseek(f, -10L, SEEK_END);
    printf("pos %ld\n", ftell(f));
    n = (int)fread(buf, 1, 4, f);
    printf("read %d: %02x %02x %02x %02x\n", n, buf[0], buf[1], buf[2], buf[3]);
    fclose(f);
    remove("HEX.BIN");
    return total == 300UL ? 0 : 2;
}
