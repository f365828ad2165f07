/*
 * sieve.c -- the primes below 200, by the sieve of Eratosthenes.
 *
 * Prints the 46 primes from 2 to 199, ten to a line, and then the line
 * "46 primes below 200" (the whole output is in sieve.out).
 */
#define LIMIT 200

char crossed[LIMIT];	/* crossed[n] is 1 once n is known to be composite */

main()
{
	int n, m, count;

	count = 0;
	for (n = 2; n < LIMIT; n++) {
		if (crossed[n])
			continue;
		if (count % 10)
			putchar(' ');
		putnum(n);
		count++;
		if (count % 10 == 0)
			putchar('\n');
		/* n + n rather than n * n: 199 * 199 would not fit in 16 bits */
		for (m = n + n; m < LIMIT; m = m + n)
			crossed[m] = 1;
	}
	if (count % 10)
		putchar('\n');
	putnum(count);
	putstr(" primes below ");
	putnum(LIMIT);
	putchar('\n');
	return 0;
}
