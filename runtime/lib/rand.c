/* rand(): the next pseudo-random number, 0 to 32767 (RAND_MAX).
   srand(seed): starts the sequence again from seed (1 at the start). */
int _seed = 1;

rand()
{
	_seed = _seed * 25173 + 13849;
	return (_seed >> 1) & 32767;
}

srand(seed)
int seed;
{
	_seed = seed;
	return 0;
}
