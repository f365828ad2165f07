/* fflush(fp): writes what the stream holds (every stream for NULL); a
   stream that was reading gives back what it read ahead. 0, or EOF when
   the bytes could not be written. */
extern int _iob[];

fflush(fp)
int *fp;
{
	int r;

	if (!fp) {
		r = 0;
		for (fp = _iob; fp < _iob + 140; fp += 7)
			if (fp[6] && fflush(fp))
				r = -1;
		return r;
	}
	if (fp[2])
		return _fls(fp);
	if (fp[1])
		_unrd(fp);
	return 0;
}
