/* ftell(fp): the stream's position in bytes from the start of the file,
   modulo 65536 (an int has 16 bits); -1 when it cannot be told. */
extern int _dpos;

ftell(fp)
int *fp;
{
	if (_dseek(fp[5], 0, 1))
		return -1;
	if (fp[1])
		return _dpos - (fp[1] - fp[0]);
	if (fp[2])
		return _dpos + (fp[0] - fp[3]);
	return _dpos;
}
