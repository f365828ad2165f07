/* Options parsed the way C programs walk argv: (*++argv)[0], a pointer
   into the current word, opt[-1], and the remaining words stepped through
   with argv++. Expected output from host gcc with the same words. */
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char *argv[])
{
    int verbose = 0, width = 8;
    char *prog = argv[0];
    (void)prog;
    while (--argc > 0 && (*++argv)[0] == '-') {
        char *opt = *argv + 1;
        while (*opt)
            switch (*opt++) {
            case 'v': verbose++; break;
            case 'w': width = atoi(opt); opt = ""; break;
            default: printf("unknown option %c\n", opt[-1]); return 2;
            }
    }
    printf("verbose %d width %d rest %d\n", verbose, width, argc);
    for (; argc > 0; argc--, argv++)
        printf("[%s]\n", *argv);
    return 0;
}
