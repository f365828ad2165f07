/* strerror(n): the text of the error number n (errno.h), "Unknown error"
   for a number it does not know. perror(s): writes s, ": " (both only when
   s is neither NULL nor empty), the text of errno and a line feed to
   standard error. */
#include "../include/errno.h"
extern int _iob[];

strerror(n)
int n;
{
	switch (n) {
	case 0:
		return "No error";
	case ENOENT:
		return "No such file or directory";
	case EIO:
		return "Input/output error";
	case EBADF:
		return "Bad file number";
	case ENOMEM:
		return "Not enough memory";
	case EACCES:
		return "Permission denied";
	case EEXIST:
		return "File exists";
	case EINVAL:
		return "Invalid argument";
	case EMFILE:
		return "Too many open files";
	case ENOSPC:
		return "No space left on device";
	case EDOM:
		return "Argument out of domain";
	case ERANGE:
		return "Result out of range";
	case ENOSYS:
		return "Function not implemented";
	}
	return "Unknown error";
}

perror(s)
char *s;
{
	if (s && *s) {
		fputs(s, _iob + 14);
		fputs(": ", _iob + 14);
	}
	fputs(strerror(errno), _iob + 14);
	fputc('\n', _iob + 14);
	return 0;
}
