/* fclose(fp): writes what the stream holds, closes its file and frees its
   record (and the buffer fopen gave it); 0, or EOF when the stream was not
   open (errno EBADF) or its bytes or the close failed. */
#include "../include/errno.h"
extern int _iob[];

fclose(fp)
int *fp;
{
	int r;

	if (!fp[6]) {
		errno = EBADF;
		return -1;
	}
	r = 0;
	if (fp[2] && _fls(fp))
		r = -1;
	if (_dclose(fp[5]))
		r = -1;
	if (fp >= _iob + 21)
		free(fp[3]);
	fp[0] = fp[1] = fp[2] = fp[3] = fp[6] = 0;
	return r;
}
