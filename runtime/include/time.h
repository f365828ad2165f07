/* time.h: clock and CLOCKS_PER_SEC; clock counts hundredths of a second
   from the program's first call of it, in a long. */
#ifndef CLOCKS_PER_SEC
#define CLOCKS_PER_SEC 100
#endif
