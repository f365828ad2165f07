/* The first program: prints a greeting. */
main()
{
	puts("hello, world");
}
