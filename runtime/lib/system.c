/* system(command): a program here cannot start another, so there is no
   command processor: system(NULL) is 0, and any command gives -1 with errno
   ENOSYS, having run nothing. */
#include "../include/errno.h"

system(command)
char *command;
{
	if (!command)
		return 0;
	errno = ENOSYS;
	return -1;
}
