/* A struct defined in a header that two files of one program include:
   the second file's definition is the same, and so the same type. The
   files compile into one module (struct_parts.parts names the second);
   expected output from host gcc, which compiles them apart. */
#include <stdio.h>
#include "parts/record.h"

extern struct counter shared;

int main()
{
	struct counter a = new_counter("apples"), b = new_counter("figs");
	bump(&a, 3);
	bump(&b, 4);
	bump(&a, 1);
	printf("%s %d, %s %d, %s %d\n", a.name, a.count, b.name, b.count, shared.name, shared.count);
	return 0;
}
