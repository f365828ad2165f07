/* The first program: prints the line "hello, world" (the same text is in hello.out). */
main()
{
	puts("hello, world");
}
