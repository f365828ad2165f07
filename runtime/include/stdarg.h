/* stdarg.h: the variable arguments of a function whose parameter list
   ends in "...". The caller pushes the arguments left to right, each in
   whole words (a char or short as an int, a long high word first), so
   the first variable argument lies highest and each next one below it.
   A va_list is the address of the word of the next argument: what
   vprintf, vfprintf, vsprintf and vsnprintf take. va_start finds the
   first in the hidden local __vargs every such function has; its second
   operand, the last named parameter, is not needed. va_arg steps down by
   the argument's whole words and reads it at its lowest one. */
#ifndef _VEK_STDARG
#define _VEK_STDARG
typedef char *va_list;
#define va_start(ap, last) ((ap) = __vargs)
#define va_arg(ap, type) (*(type *)(((ap) -= (sizeof(type) + 1) & ~1) + 2))
#define va_end(ap) ((void)0)
#define va_copy(to, from) ((to) = (from))
#endif
