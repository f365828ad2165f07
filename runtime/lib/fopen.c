/* fopen(name, mode): opens a stream on the file: mode "r" to read, "w" to
   write from empty, "a" to write at the end, each with "+" for both and
   "b" for binary (no CR LF or Ctrl-Z handling). NULL when the mode is
   not one of these, the file cannot be opened or no record or buffer is
   free, with errno saying which (EINVAL, DOS's reason, EMFILE, ENOMEM).
   The stream records are described in iob.asm. */
#include "../include/errno.h"
extern int _iob[];
int _dlseek(int h, long offset, int origin);

fopen(name, mode)
char *name, *mode;
{
	int *fp, h, flags, m, both;
	char *b;

	for (fp = _iob + 21; fp < _iob + 140; fp += 7)
		if (!fp[6])
			break;
	if (fp >= _iob + 140) {
		errno = EMFILE;
		return 0;
	}
	flags = 4;
	both = 0;
	m = *mode;
	while (*++mode)
		if (*mode == 'b')
			flags = 0;
		else if (*mode == '+')
			both = 2;
		else {
			errno = EINVAL;
			return 0;
		}
	if (m == 'r') {
		flags |= 1;
		h = _dopen(name, both);
	} else if (m == 'w') {
		flags |= 2;
		h = _dcreat(name);
	} else if (m == 'a') {
		flags |= 2 + 32;
		h = _dopen(name, both + 1 - both / 2);
		if (h == -1)
			h = _dcreat(name);
		else
			_dlseek(h, 0L, 2);  /* so that ftell starts at the end */
	} else {
		errno = EINVAL;
		return 0;
	}
	if (h == -1)
		return 0;
	if (both)
		flags |= 3;
	b = malloc(512);
	if (!b) {
		_dclose(h);
		errno = ENOMEM;
		return 0;
	}
	fp[0] = fp[1] = fp[2] = 0;
	fp[3] = b;
	fp[4] = 512;
	fp[5] = h;
	fp[6] = flags;
	return fp;
}
