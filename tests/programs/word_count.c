/* A word counter: long totals of lines, words and bytes, and the most
   frequent words from a table of structs sorted with qsort. */
#include <stdio.h>
#include <ctype.h>
#include <string.h>
#include <stdlib.h>

/* Standard input is read a character at a time, adding to the totals and gathering runs of
   letters, lowercased, into words. Each finished word goes to note, which counts it in a fixed
   table; at the end the table is sorted and its first eight entries printed. */
typedef struct {
    long chars, words, lines;
    unsigned long sum;
    int longest;
} Counts;

struct freq { char word[16]; int n; };

static struct freq table[64];
static int nwords;

static void note(const char *w)
{
    int i;
    for (i = 0; i < nwords; i++)
        if (strcmp(table[i].word, w) == 0) { table[i].n++; return; }
    /* With the table full, new words are dropped, but those already in it still count. */
    if (nwords < (int)(sizeof table / sizeof table[0])) {
        strncpy(table[nwords].word, w, sizeof table[0].word - 1);
        table[nwords].word[sizeof table[0].word - 1] = '\0';
        table[nwords++].n = 1;
    }
}

static int byfreq(const void *a, const void *b)
{
    const struct freq *x = (const struct freq *)a, *y = (const struct freq *)b;
    if (x->n != y->n) return y->n - x->n;
    /* Equal counts fall back to alphabetical order, since qsort promises no order for ties. */
    return strcmp(x->word, y->word);
}

int main(void)
{
    Counts c;
    int ch, inword = 0, len = 0, i;
    char buf[16];
    memset(&c, 0, sizeof c);
    while ((ch = getchar()) != EOF) {
        c.chars++;
        c.sum += (unsigned char)ch * 4000UL;
        if (ch == '\n') c.lines++;
        if (isalpha(ch)) {
            if (!inword) { c.words++; inword = 1; len = 0; }
            /* Letters past the 15th are skipped to leave room for the terminator, so words alike
               in their first 15 count as one. */
            if (len < (int)sizeof buf - 1) buf[len++] = (char)tolower(ch);
        } else if (inword) {
            inword = 0;
            buf[len] = 0;
            if (len > c.longest) c.longest = len;
            note(buf);
        }
    }
    /* Input may end inside a word, with no later character to finish it. */
    if (inword) { buf[len] = 0; note(buf); }
    printf("%7ld %7ld %7ld\n", c.lines, c.words, c.chars);
    printf("sum %lu longest %d distinct %d\n", c.sum, c.longest, nwords);
    qsort(table, nwords, sizeof table[0], byfreq);
    for (i = 0; i < nwords && i < 8; i++)
        printf("%-12s%3d%c", table[i].word, table[i].n, i % 2 ? '\n' : ' ');
    printf("\n");
    return c.lines > 0 ? 0 : 3;
}
