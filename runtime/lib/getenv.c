/* getenv(name): the value of the DOS environment variable name, or NULL
   when there is none (or no environment). The environment lies in a
   segment of its own, so the value is copied into a buffer of the
   library's, which the next call overwrites; the buffer grows to the
   longest value asked for (NULL, errno ENOMEM, when it cannot). */
#include "../include/errno.h"
char *_envbuf;
int _envroom;

getenv(name)
char *name;
{
	int n;

	n = _envget(name, 0, 0);
	if (n < 0)
		return 0;
	if (n >= _envroom) {
		free(_envbuf);
		_envroom = 0;
		_envbuf = malloc(n + 1);
		if (!_envbuf) {
			errno = ENOMEM;
			return 0;
		}
		_envroom = n + 1;
	}
	_envget(name, _envbuf, _envroom);
	return _envbuf;
}
