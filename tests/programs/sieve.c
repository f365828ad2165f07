/* The sieve of Eratosthenes over a char array: the primes below 2000, their
   count, the sum of those below 300 and of the last digits of the others, and the largest
   gap between neighbours. */
#define N 2000
char composite[N];

main()
{
	int i, j, count, low, high, last, gap;
	for (i = 2; i * i < N; i++)
		if (!composite[i])
			for (j = i * i; j < N; j += i)
				composite[j] = 1;
	count = low = high = last = gap = 0;
	for (i = 2; i < N; i++) {
		if (composite[i])
			continue;
		count++;
		if (i < 100) {
			putnum(i);
			putchar(' ');
		}
		if (i < 300)
			low += i;
		else
			high += i % 10;
		if (last && i - last > gap)
			gap = i - last;
		last = i;
	}
	putchar('\n');
	putnum(count);
	putchar(' ');
	putnum(low);
	putchar(' ');
	putnum(high);
	putchar(' ');
	putnum(gap);
	putchar(' ');
	putnum(last);
	putchar('\n');
	return 0;
}
