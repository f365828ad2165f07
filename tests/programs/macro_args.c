/* Macros with parameters: nested calls, arguments expanded before they are
   put in, rescanning, "#" and "##", a call over two lines, #if with
   expressions and defined, #elif, #undef, __LINE__. */
#define SQUARE(x) ((x) * (x))
#define PICK(c, a, b) ((c) * (a) + !(c) * (b))
#define MAX(a, b) PICK((a) > (b), a, b)
#define APPLY(f, v) f(v)
#define STR(x) #x
#define XSTR(x) STR(x)
#define CAT(a, b) a##b
#define SIZE 6
#define NL putchar('\n')

#if defined(SIZE) && SIZE * 2 == 12
int sized = SIZE;
#elif 1
int sized = -1;
#else
int sized = -2;
#endif

#if !defined SIZE || SIZE < 0
int wrong = 1;
#elif SIZE > 100
int wrong = 2;
#else
int wrong = 0;
#endif

#undef NL
#define NL putchar(10)

int CAT(val, 1) = 41;

larger(a, b)
int a, b;
{
	return MAX(a, b);
}

main()
{
	putnum(SQUARE(7)); NL;
	putnum(SQUARE(1 + 2)); NL;
	putnum(MAX(SQUARE(2), 3)); NL;
	putnum(APPLY(SQUARE, 5)); NL;
	putnum(larger(-4,
	              -9)); NL;
	puts(STR(a + b));
	puts(XSTR(SIZE));
	putnum(CAT(val, 1) + 1); NL;
	putnum(sized); NL;
	putnum(wrong); NL;
	putnum(__LINE__); NL;
	return 0;
}
