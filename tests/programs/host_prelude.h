/* Host stand-ins for the run-time library, so a program of the test set can be
   compiled with the host's C compiler to work out its expected output.  Only
   used for programs whose values stay within 16 bits. */
#include <stdio.h>
#include <stdlib.h>
static int putnum(int n) { printf("%d", n); return n; }
static int putstr(char *s) { fputs(s, stdout); return 0; }
