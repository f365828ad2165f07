/* The type of an expression decides its arithmetic: a comparison and "!"
   give an int, so adding 1 to them adds 1 even when the operands were int
   pointers (the dialect added 2 before), and a string literal points at
   chars ("*" fetched a word from it before). Expected output from host gcc:
   none of it depends on the width of int. */
pr(s, v) char *s; int v;
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

int nums[4];

main()
{
	int *p, *q;
	char *s;
	p = nums;
	q = nums + 2;
	pr("p<q+1", (p < q) + 1);
	pr("p==q+1", (p == q) + 1);
	pr("!p+1", !p + 1);
	pr("q-p", q - p);
	pr("*lit", *"AB");
	s = "xyz";
	pr("*(s+1)", *(s + 1));
	return 0;
}
