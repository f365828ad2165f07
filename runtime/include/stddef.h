/* stddef.h: size_t (what sizeof gives), ptrdiff_t (a difference of two
   pointers) and NULL. */
#ifndef NULL
#define NULL 0
#endif
#ifndef _VEK_SIZE_T
#define _VEK_SIZE_T
typedef unsigned size_t;
typedef int ptrdiff_t;
#endif
