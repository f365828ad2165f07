/* A program may define its own putchar: every call in the module then goes
   to it and the library's is not linked in. This one writes upper case and
   counts what it wrote. */
int written;
char one[2];

putchar(c) int c;
{
	if (c >= 'a' && c <= 'z')
		c = c - 32;
	one[0] = c;
	putstr(one);
	written++;
	return c;
}

main()
{
	char *s;
	s = "shout this\n";
	while (*s)
		putchar(*s++);
	puts("puts is not affected");
	putnum(written);
	putchar('\n');
	return putchar('x');
}
