/* A settings reader: strtok into lines, sscanf with scan sets, widths,
   %n and counts, then strtok on a list of delimiters. */
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <ctype.h>

/* Turns settings text into key and value pairs, then reads each value again in the form its key
   calls for. parse_config cuts the caller's text in place and copies the results into records, so
   the text must be writable but the records do not point into it. Two separate checks of strtok
   and sscanf end the program. */
struct field { char key[16]; char value[32]; };

static int parse_config(char *text, struct field *out, int max)
{
    /* Pointers into text, collected before any line is parsed. */
    char *line, *save[64];
    int n = 0, nl = 0, i;
    /* strtok passes over empty lines, so the numbers in "bad line" count only lines with text. */
    for (line = strtok(text, "\n"); line; line = strtok(NULL, "\n"))
        if (nl < 64) save[nl++] = line;
    for (i = 0; i < nl && n < max; i++) {
        char key[16], value[32];
        char *p = save[i];
        while (isspace((unsigned char)*p)) p++;
        if (*p == '#' || *p == '\0') continue;
        /* The widths leave room for the ending zero: 15 + 1 and 31 + 1. A result of 2 means both
           arrays were filled; "BAD LINE" gives 0, since its capital B is outside the set. */
        if (sscanf(p, "%15[a-z_] = %31[^\n]", key, value) == 2) {
            strcpy(out[n].key, key);
            strcpy(out[n].value, value);
            n++;
        } else
            printf("bad line %d: '%s'\n", i + 1, p);
    }
    return n;
}

int main(void)
{
    char text[] =
        "# settings\n"
        "width = 640\n"
        "  height=480\n"
        "title = The Big Window\n"
        "BAD LINE\n"
        "ratio = 4:3\n"
        "offset = -12 34\n"
        "mask = 0x1F\n";
    struct field f[10];
    int n = parse_config(text, f, 10), i;
    for (i = 0; i < n; i++) printf("[%s] -> [%s]\n", f[i].key, f[i].value);
    for (i = 0; i < n; i++) {
        int a, b, got;
        long l;
        unsigned u;
        char word[8];
        if (strcmp(f[i].key, "ratio") == 0) {
            got = sscanf(f[i].value, "%d:%d", &a, &b);
            printf("ratio %d: %d/%d\n", got, a, b);
        } else if (strcmp(f[i].key, "offset") == 0) {
            got = sscanf(f[i].value, "%d %d", &a, &b);
            printf("offset %d: %d,%d sum %d\n", got, a, b, a + b);
        } else if (strcmp(f[i].key, "mask") == 0) {
            /* %x accepts the 0x prefix, so 0x1F is read as 31 and printed as 31 and octal 37. */
            got = sscanf(f[i].value, "%x", &u);
            printf("mask %d: %u %o\n", got, u, u);
        } else if (strcmp(f[i].key, "title") == 0) {
            /* "The" fills word, then "Big" is no number, so the count is 1 and l is left unset. */
            got = sscanf(f[i].value, "%7s %ld", word, &l);
            printf("title %d: '%s'\n", got, word);
        } else {
            l = strtol(f[i].value, NULL, 10);
            printf("%s is %ld, twice %ld\n", f[i].key, l, l * 2L);
        }
    }
    {
        char csv[] = "alpha,,beta;gamma ,delta";
        char *tok;
        const char *delims = ",;";
        int count = 0;
        /* A run of delimiters counts as one, so ",," yields no empty token: there are four tokens,
           and "gamma " keeps its space. */
        for (tok = strtok(csv, delims); tok != NULL; tok = strtok(NULL, delims))
            printf("%d:'%s' len %u\n", ++count, tok, (unsigned)strlen(tok));
    }
    {
        const char *in = "12 apples and 7 pears";
        int x = 0, y = 0, pos = 0;
        char what[10];
        /* %n stores the characters read so far, here 9, and is not counted in the result, hence
           the test against 2. */
        if (sscanf(in, "%d %9s%n", &x, what, &pos) == 2)
            printf("x=%d what=%s pos=%d rest='%s'\n", x, what, pos, in + pos);
        printf("scan fail %d\n", sscanf("abc", "%d", &y));
        printf("scan eof %d\n", sscanf("", "%d", &y));
    }
    return 0;
}
