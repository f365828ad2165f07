/*
 * showcase.c -- a tour of the dialect vek accepts: several functions,
 * arguments and locals, while/do/for loops, a switch, strings, pointers,
 * arrays, goto and the operators.
 *
 * Prints:
 *   sorted: -40 -7 0 3 12 25 99 1000
 *   sum 1092, mean 136, -7 / 2 = -3, -7 % 2 = -1, folded -3 -1
 *   the quick brown fox jumps over the lazy dog
 *   vowels 11, consonants 24, blanks 8
 *   god yzal eht revo spmuj xof nworb kciuq eht
 *   The Quick Brown Fox Jumps Over The Lazy Dog
 *   primes below 50: 2 3 5 7 11 13 17 19 23 29 31 37 41 43 47
 *   fib: 1 1 2 3 5 8 13 21 34 55
 */

#define COUNT 8
#define LIMIT 50

int numbers[COUNT] = {25, -7, 1000, 3, 0, 99, -40, 12};
char *text = "the quick brown fox jumps over the lazy dog";
char buffer[80];
char sieve[LIMIT];
int vowels, consonants, blanks;

/* Exchanges the two ints the pointers designate. */
swap(a, b)
int *a, *b;
{
	int t;

	t = *a;
	*a = *b;
	*b = t;
}

/* Bubble sort of n ints through a pointer. */
sort(v, n)
int *v, n;
{
	int i, j;

	for (i = 0; i < n - 1; i++)
		for (j = 0; j < n - 1 - i; j++)
			if (v[j] > v[j + 1])
				swap(&v[j], v + j + 1);
}

/* Writes the n ints after a label, each after one blank. */
print_all(label, v, n)
char *label;
int *v, n;
{
	putstr(label);
	while (n--) {
		putchar(' ');
		putnum(*v++);
	}
	putchar('\n');
}

length(s)
char *s;
{
	char *p;

	p = s;
	while (*p)
		++p;
	return p - s;
}

/* Counts the kinds of characters in s with a switch. */
classify(s)
char *s;
{
	int c;

	vowels = consonants = blanks = 0;
	while (c = *s++) {
		switch (c) {
		case 'a':
		case 'e':
		case 'i':
		case 'o':
		case 'u':
			vowels++;
			break;
		case ' ':
			blanks++;
			break;
		default:
			if (c >= 'a' && c <= 'z')
				consonants++;
		}
	}
}

/* Copies s reversed into to. */
reverse(to, s)
char *to, *s;
{
	int n;

	n = length(s);
	do
		*to++ = s[--n];
	while (n > 0);
	*to = 0;
}

/* Copies s into to with every word's first letter in capitals. */
capitalise(to, s)
char to[], s[];
{
	int i, start;

	start = 1;
	for (i = 0; s[i]; i++) {
		if (start && s[i] >= 'a' && s[i] <= 'z')
			to[i] = s[i] - 'a' + 'A';
		else
			to[i] = s[i];
		start = s[i] == ' ';
	}
	to[i] = 0;
}

/* The sieve of Eratosthenes, printed as it goes. */
primes()
{
	int i, j;

	putstr("primes below 50:");
	for (i = 2; i < LIMIT; i++) {
		if (sieve[i])
			continue;
		putchar(' ');
		putnum(i);
		for (j = i * i; j < LIMIT; j += i)
			sieve[j] = 1;
	}
	putchar('\n');
}

/* The first ten Fibonacci numbers, with a goto for the loop. */
fibonacci()
{
	int a, b, n, t;

	a = b = 1;
	n = 0;
	putstr("fib:");
again:
	putchar(' ');
	putnum(a);
	t = a + b;
	a = b;
	b = t;
	if (++n < 10)
		goto again;
	putchar('\n');
}

main()
{
	int i, sum;

	sort(numbers, COUNT);
	print_all("sorted:", numbers, COUNT);
	sum = 0;
	for (i = 0; i < COUNT; i++)
		sum += numbers[i];
	putstr("sum ");
	putnum(sum);
	putstr(", mean ");
	putnum(sum / COUNT);
	/* numbers[1] is -7 now: divided at run time, then folded. */
	putstr(", -7 / 2 = ");
	putnum(numbers[1] / 2);
	putstr(", -7 % 2 = ");
	putnum(numbers[1] % 2);
	putstr(", folded ");
	putnum(-7 / 2);
	putchar(' ');
	putnum(-7 % 2);
	putchar('\n');
	puts(text);
	classify(text);
	putstr("vowels ");
	putnum(vowels);
	putstr(", consonants ");
	putnum(consonants);
	putstr(", blanks ");
	putnum(blanks);
	putchar('\n');
	reverse(buffer, text);
	puts(buffer);
	capitalise(buffer, text);
	puts(buffer);
	primes();
	fibonacci();
	return 0;
}
