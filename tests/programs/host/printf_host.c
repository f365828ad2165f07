/* Works out lib_printf.out with the host's printf: each line of
   lib_printf.in is a format and up to two arguments (a number, or a string
   after a '"'), printed the way lib_printf.c prints it, with every number
   first cut to the 16 bits it has on the 8086: unsigned for the u, x, X and
   o conversions, signed for the others and for widths and precisions given
   by '*'. A long conversion (%ld, %lx...) takes its two numbers as the high
   and the low word of one 32-bit value, the order the 8086 program pushes
   them in. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    char *fields[3] = {0, 0, 0};
    int count = 0;
    line[strcspn(line, "\n")] = 0;
    for (char *p = strtok(line, "\t"); p && count < 3; p = strtok(NULL, "\t")) fields[count++] = p;
    /* Each conversion takes the arguments in order; a '*' takes one itself. */
    const char *f = fields[0];
    long ints[2] = {0, 0};
    const char *strings[2] = {0, 0};
    for (int i = 1; i < count; ++i) {
      if (fields[i][0] == '"')
        strings[i - 1] = fields[i] + 1;
      else
        ints[i - 1] = atol(fields[i]);
    }
    char conv = 0;
    const char *pct = strrchr(f, '%');
    if (pct) conv = pct[strcspn(pct + 1, "diuxXocs%") + 1];
    int stars = 0;
    for (const char *p = pct ? pct : f; *p; ++p) stars += *p == '*';
    int n;
    void *a[2];
    long v[2];
    for (int i = 0; i < 2; ++i) {
      int as_unsigned = i >= stars && strchr("uxXo", conv) && strchr(f, '%') == pct;
      v[i] = as_unsigned ? (long)(unsigned short)ints[i] : (long)(short)ints[i];
      a[i] = (void *)strings[i];
    }
    const char *conv_at = pct ? pct + 1 + strcspn(pct + 1, "diuxXocs%") : f;
    if (pct && memchr(pct, 'l', conv_at - pct)) {
      unsigned long word = (unsigned long)(unsigned short)ints[0] << 16 | (unsigned short)ints[1];
      /* The 32 bits as the 8086 has them: signed for d and i. */
      n = strchr("uxXo", conv) ? printf(f, word) : printf(f, (long)(int)(unsigned)word);
    } else if (strchr(f, '%') != pct) {
            /* Several conversions, of signed numbers or of strings. */
      n = strings[0] ? printf(f, strings[0], strings[1]) : printf(f, (int)v[0], (int)v[1]);
    } else if (a[0] || a[1]) {
      n = stars ? printf(f, (int)v[0], (char *)a[1]) : printf(f, (char *)a[0]);
    } else {
      n = printf(f, (int)v[0], (int)v[1]);
    }
    printf("|%d\n", n);
  }
  return 0;
}
