/* assert.h: assert(e) writes "Assertion failed: e, file F, line N" to
   standard error and ends the program with status 3 when e is 0; with
   NDEBUG defined before the include it does nothing. Included again, it
   follows NDEBUG as it stands then. */
#include <stdio.h>
#undef assert
#ifdef NDEBUG
#define assert(e) ((void)0)
#else
#define assert(e) ((e) ? (void)0 : (void)(fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #e, __FILE__, __LINE__), exit(3)))
#endif
