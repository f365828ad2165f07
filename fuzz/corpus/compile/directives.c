/* N is defined and M is not, so a gets 5 and s gets "str"; the text after %% serves as inc.h. */
#define N 5
#define S "str"
#ifdef N
int a = N;
#else
int b;
#endif
#ifndef M
char *s = S;
#endif
#else
#endif
#define
#asm
  mov ax,1

#endasm
#include "inc.h"
#include <inc.h>
#include inc.h
main() { int x; x = a + N; /* comment */ putchar('x'); }
%%
int fromhdr = 3;
#define H 1
