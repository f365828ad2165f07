/* stdlib.h: atoi itoa abs rand srand qsort malloc calloc realloc free exit.
   Sizes are unsigned; malloc gives NULL when a request does not fit. */
#ifndef NULL
#define NULL 0
#endif
#ifndef RAND_MAX
#define RAND_MAX 32767
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#endif
