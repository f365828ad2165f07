/* Names in C are told apart by 31 characters: names that the vek dialect
   takes for one (the same first 8) are different variables and functions
   here. Nothing depends on the width of int: the host's C compiler prints
   the same. */
#include <stdio.h>

int counter_a;
int counter_b;

increment_first(n)
int n;
{
	return n + 1;
}

increment_second(n)
int n;
{
	return n + 2;
}

main()
{
	int localvar1, localvar2;
	int a_name_of_exactly_thirty_one_c;
	counter_a = 1;
	counter_b = 2;
	localvar1 = 10;
	localvar2 = 20;
	a_name_of_exactly_thirty_one_c = 31;
	printf("%d %d\n", counter_a, counter_b);
	printf("%d %d\n", localvar1, localvar2);
	printf("%d %d\n", increment_first(5), increment_second(5));
	printf("%d\n", a_name_of_exactly_thirty_one_c);
	return 0;
}
