/* _fseekl(fp, offset, origin): C's fseek, which stdio.h for C names so.
   Moves the stream to offset bytes from the start (SEEK_SET 0), the
   position (SEEK_CUR 1) or the end (SEEK_END 2); writes what the stream
   holds first, gives back what it read ahead and clears its end-of-file
   flag. 0, or -1 when the position cannot be set. */
int _dlseek(int h, long offset, int origin);

int _fseekl(int *fp, long offset, int origin)
{
	if (fp[2]) {
		if (_fls(fp))
			return -1;
		fp[2] = 0;
	}
	if (fp[1]) {
		if (origin == 1)
			offset -= fp[1] - fp[0];
		fp[0] = fp[3];
		fp[1] = 0;
	}
	fp[6] &= -1 - 8;
	return _dlseek(fp[5], offset, origin);
}
