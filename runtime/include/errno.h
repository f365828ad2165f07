/* errno.h: errno, the number of the last error a library routine
   reported, and the names of the numbers it takes; strerror (string.h)
   gives each its text. The file routines set it from DOS's reason. */
#ifndef ENOENT
extern int errno;
#define ENOENT 2
#define EIO 5
#define EBADF 9
#define ENOMEM 12
#define EACCES 13
#define EEXIST 17
#define EINVAL 22
#define EMFILE 24
#define ENOSPC 28
#define EDOM 33
#define ERANGE 34
#define ENOSYS 38
#endif
