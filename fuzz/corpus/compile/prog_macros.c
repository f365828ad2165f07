/* #define without arguments (numbers, expressions, strings, a name that
   stands for another name), macros inside macros, names inside strings left
   alone, #ifdef/#ifndef/#else/#endif nested and skipped, #include of a
   header, and comments of every shape. */
#include "macros_defs.h"
#define SIZE 4
#define TWICE SIZE+SIZE
#define WIDE (SIZE*3)
#define PRINT putnum
#define NL putchar('\n')
#define MSG "macro string"
#define EMPTY

#ifdef SIZE
int sized = SIZE;
#else
int sized = -1;
#endif

#ifndef SIZE
int unset = 1;
#else
int unset = 2;
#endif

#ifdef NOTDEFINED
this text is skipped and never compiled
#ifdef SIZE
nor is this, the inner #ifdef counts
#else
nor this
#endif
still skipped
#else
int outer = 5;
#endif

#ifndef NOTDEFINED
#ifdef LIMIT
int both = 1;
#else
int both = 2;
#endif
#endif

int arr[SIZE];

main()
{
	int i;
	PRINT(SIZE); NL;
	PRINT(TWICE * 2); NL;      /* SIZE+SIZE*2, no parentheses */
	PRINT(WIDE * 2); NL;
	PRINT(LIMIT); NL;
	puts(MSG);
	puts("SIZE and LIMIT stay as written in a string");
	puts(GREETING);
	PRINT(fromhdr); NL;
	PRINT(sized); NL;
	PRINT(unset); NL;
	PRINT(outer); NL;
	PRINT(both); NL;
	for (i = 0; i < SIZE; i++)
		arr[i] = i * LIMIT;
	PRINT(arr[SIZE - 1]); NL;
	EMPTY PRINT(/* a comment inside */ 7 /* and another */); NL;
	PRINT(1/**/+/**/2); NL;
	/* a comment
	   over several lines
	   with SIZE in it */
	PRINT('S'); NL;
	return 0;
}
