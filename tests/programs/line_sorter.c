/* Sorts the lines of standard input with qsort over a table of pointers
   into rows of a two-dimensional array; -r prints them in reverse. The
   comparison function takes const void * and casts back to const char **. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAXLINES 100
#define MAXLEN 80

static char text[MAXLINES][MAXLEN];
static char *lines[MAXLINES];

static int compare(const void *a, const void *b)
{
    const char *s = *(const char **)a;
    const char *t = *(const char **)b;
    return strcmp(s, t);
}

static int reverse = 0;

static int readline(char *buf, int size)
{
    int c, n = 0;

    while ((c = getchar()) != EOF && c != '\n')
        if (n < size - 1)
            buf[n++] = (char)c;
    buf[n] = '\0';
    return (c == EOF && n == 0) ? -1 : n;
}

int main(int argc, char *argv[])
{
    int count = 0;
    int i;

    if (argc > 1 && strcmp(argv[1], "-r") == 0)
        reverse = 1;
    while (count < MAXLINES && readline(text[count], MAXLEN) >= 0) {
        lines[count] = text[count];
        count++;
    }
    qsort(lines, count, sizeof(char *), compare);
    for (i = 0; i < count; i++)
        puts(lines[reverse ? count - 1 - i : i]);
    fprintf(stderr, "%d lines\n", count);
    return 0;
}
