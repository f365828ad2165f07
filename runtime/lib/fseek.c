/* fseek(fp, offset, origin): the dialect's fseek, whose offset is an int:
   unsigned from the start (0 to 65535), signed from the position or the
   end. C's fseek, with a long offset, is _fseekl (fseekl.c).
   rewind(fp): to the start, and clears the error flag too. */
int _fseekl(int *fp, long offset, int origin);

fseek(fp, offset, origin)
int *fp, offset, origin;
{
	if (origin == 0)
		return _fseekl(fp, (unsigned)offset, 0);
	return _fseekl(fp, offset, origin);
}

rewind(fp)
int *fp;
{
	_fseekl(fp, 0L, 0);
	fp[6] &= -1 - 16;
	return 0;
}
