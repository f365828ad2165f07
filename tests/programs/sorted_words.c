/* A program written as C programmers write it: typedef of an enum,
   static functions with prototype-style parameters, const pointers to
   pointers, qsort with a comparator, an initialised array of strings, a
   static local in a for that declares its variable, unsigned, a cast,
   sizeof, ?: and main(int argc, char *argv[]). Expected output from host
   gcc, run with the argument "hello". */
#include <stdio.h>
#include <string.h>
#include <stdlib.h>

typedef enum { SHORT_WORD, LONG_WORD } kind_t;
#define MAXW 8

static int count_chars(const char *s)
{
	int n = 0;
	while (*s++)
		n++;
	return n;
}

static int compare(const void *a, const void *b)
{
	const char *const *x = a;
	const char *const *y = b;
	return strcmp(*x, *y);
}

kind_t classify(const char *w) { return count_chars(w) > 4 ? LONG_WORD : SHORT_WORD; }

int main(int argc, char *argv[])
{
	char *words[MAXW] = {"pear", "apple", "fig", "banana"};
	unsigned total = 0;
	int n = 4;
	qsort(words, n, sizeof words[0], compare);
	for (int i = 0; i < n; i++) {
		static int seen;
		seen++;
		total += (unsigned)count_chars(words[i]);
		printf("%d %s %s\n", seen, words[i], classify(words[i]) == LONG_WORD ? "long" : "short");
	}
	printf("total %u, argc %d, %s\n", total, argc, argc > 1 ? argv[1] : "none");
	return 0;
}
