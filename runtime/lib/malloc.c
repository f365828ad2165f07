/* The heap: from the end of the program up towards the stack, always
   stopping a margin below it. Blocks lie one after another from _hbase to
   _htop; each begins with a word holding its size in bytes (the word
   included, always even) with the low bit set while it is in use.
   Adjacent free blocks are joined when malloc passes them. Sizes are
   unsigned: they are compared through char pointers, which compare
   unsigned. */
extern char *_hbase;
char *_htop;

malloc(n)
int n;
{
	int *b, *next, size, have;
	char *c, *lim;

	size = (n + 3) & -2;
	c = size;
	lim = n;
	if (c <= lim)
		return 0;
	if (!_htop)
		_htop = _hbase;
	for (b = _hbase; b < _htop; b = next) {
		have = *b;
		c = b;
		c += have & -2;
		next = c;
		if (have & 1)
			continue;
		while (next < _htop && !(*next & 1)) {
			have += *next;
			c = next;
			c += *next;
			next = c;
		}
		*b = have;
		c = have;
		lim = size;
		if (c >= lim) {
			/* the rest, if it can hold a block, stays free; compared
			   unsigned, since a free block may exceed 32767 bytes */
			c = have - size;
			lim = 4;
			if (c >= lim) {
				c = b;
				c += size;
				next = c;
				*next = have - size;
				*b = size;
			}
			*b |= 1;
			return b + 1;
		}
	}
	/* A new block at the top, when it leaves the stack its margin. */
	c = _htop;
	c += size;
	lim = _sp() - 2048;
	if (c < _htop || c > lim)
		return 0;
	b = _htop;
	*b = size | 1;
	_htop = c;
	_hnote(c);
	return b + 1;
}

/* free(p): gives the block back; free(NULL) does nothing. A block at the
   top lowers the top, over the free blocks just below it as well, so that
   the stack may use all the memory the heap no longer holds. */
free(p)
int *p;
{
	int *b, *run;
	char *c;

	if (!p)
		return 0;
	p--;
	*p &= -2;
	c = p;
	c += *p;
	if (c != _htop)
		return 0;
	/* run: the first of the free blocks that end at the top */
	run = 0;
	for (b = _hbase; b < p; b = c) {
		if (*b & 1)
			run = 0;
		else if (!run)
			run = b;
		c = b;
		c += *b & -2;
	}
	if (!run)
		run = p;
	_htop = run;
	_hnote(run);
	return 0;
}

/* realloc(p, n): a block of n bytes holding the first bytes of p's; p
   itself when it is large enough. NULL, with p kept, when n does not fit. */
realloc(p, n)
int *p, n;
{
	char *q, *c, *lim;
	int have;

	if (!p)
		return malloc(n);
	have = (p[-1] & -2) - 2;
	c = have;
	lim = n;
	if (c >= lim)
		return p;
	q = malloc(n);
	if (!q)
		return 0;
	memcpy(q, p, have);
	free(p);
	return q;
}

/* calloc(n, size): n elements of size bytes, set to zero; NULL when they
   do not fit. */
calloc(n, size)
int n, size;
{
	char *p;

	n = _umul(n, size);
	p = malloc(n);
	if (p)
		memset(p, 0, n);
	return p;
}
