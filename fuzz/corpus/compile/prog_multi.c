/* The first of three source files compiled into one module (the others are
   listed in multi.parts): globals, macros and functions defined in one file
   are seen by the files after it, and calls may name functions of a later
   file. */
#define BASE 100
int shared = 1;
char tag[] = "multi";

main()
{
	shared = shared + BASE;
	puts(tag);
	putnum(twice(shared));
	putchar('\n');
	putnum(third(5));
	putchar('\n');
	putnum(counted());
	putchar('\n');
	return finish();
}
