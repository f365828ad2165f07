/* ftell(fp): the stream's position in bytes from the start of the file, a
   long; -1 when it cannot be told. A dialect program takes the int result,
   the low word: the position modulo 65536. */
extern long _dpos;
int _dlseek(int h, long offset, int origin);

long ftell(fp)
int *fp;
{
	if (_dlseek(fp[5], 0L, 1))
		return -1;
	if (fp[1])
		return _dpos - (fp[1] - fp[0]);
	if (fp[2])
		return _dpos + (fp[0] - fp[3]);
	return _dpos;
}
