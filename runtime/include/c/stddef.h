/* stddef.h for C: the library's header (the one the dialect reads), whole,
   then offsetof(type, member), the offset of a member in a struct or union
   as a constant of type size_t (also of a member's member, a.b, or of an
   element of a member array, a[2]). */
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
#ifndef offsetof
#define offsetof(type, member) __offsetof(type, member)
#endif
