/* Includes that nest: each file's rest is compiled after the file it
   includes has ended, and a quoted name is found beside the file that
   includes it (nest/outer.h includes "deeper/inner.h", which includes
   "leaf.h" beside itself). */
int first = 1;
#include "nest/outer.h"
int last = 7;

main()
{
	putnum(first); putchar(' ');
	putnum(outer_before); putchar(' ');
	putnum(inner_before); putchar(' ');
	putnum(leaf); putchar(' ');
	putnum(inner_after); putchar(' ');
	putnum(outer_after); putchar(' ');
	putnum(last); putchar('\n');
	putnum(sum()); putchar('\n');
	return 0;
}
