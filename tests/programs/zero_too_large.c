/* Zero-filled data that would end past offset FF00h leaves no room for a
   stack below the top of the segment: the start-up stops before main with
   "not enough memory for the program's data" on standard error and status
   120, on vek86 and under DOS alike. Nothing reaches standard output. */
char big[32000], more[32000], rest[1000];

main()
{
	putstr("not reached\n");
	return big[0] + more[0] + rest[0];
}
