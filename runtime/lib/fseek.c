/* fseek(fp, offset, origin): moves the stream to offset bytes from the
   start (SEEK_SET 0), the position (SEEK_CUR 1) or the end (SEEK_END 2);
   writes what the stream holds first and clears its end-of-file flag. An
   offset from the start is unsigned (0 to 65535), the others signed. 0, or
   -1 when the position cannot be set.
   rewind(fp): to the start, and clears the error flag too. */
fseek(fp, offset, origin)
int *fp, offset, origin;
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
	return _dseek(fp[5], offset, origin);
}

rewind(fp)
int *fp;
{
	fseek(fp, 0, 0);
	fp[6] &= -1 - 16;
	return 0;
}
