/* feof(fp): non-zero once the stream has met the end of its file.
   ferror(fp): non-zero once reading or writing the stream failed.
   clearerr(fp): clears both. */
feof(fp)
int *fp;
{
	return fp[6] & 8;
}

ferror(fp)
int *fp;
{
	return fp[6] & 16;
}

clearerr(fp)
int *fp;
{
	fp[6] &= -1 - 8 - 16;
	return 0;
}
