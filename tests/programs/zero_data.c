/* Zero-filled data is not in the .COM image: it lies past it, and the
   start-up clears it at every start, whatever memory held. The first pass
   writes a pattern of its own into every zero-filled object (each must keep
   its pattern, so no two overlap), changes initialised data, and starts the
   program again at 100h. The second pass must find every zero-filled object
   zero again, the initialised data as the first pass left it (a start does
   not reload the image), and a heap block that lies past all of it.
   Expected output worked out by hand. */
char big[20000];
int count;
int words[300];
char *ptr;
int runs = 1;
char name[] = "zero";
int table[4] = {7, 0, 0, 9};
char tail[10];

/* 1 when the n bytes at p all hold c, else 0. */
all(p, n, c)
char *p;
int n, c;
{
	while (n--)
		if (*p++ != c)
			return 0;
	return 1;
}

fill(p, n, c)
char *p;
int n, c;
{
	while (n--)
		*p++ = c;
}

restart()
{
#asm
 MOV BX,256
 JMP BX
#endasm
}

show(what, ok)
char *what;
int ok;
{
	putstr(what);
	if (ok)
		putstr(": yes\n");
	else
		putstr(": NO\n");
}

main()
{
	char *block;

	if (runs == 1) {
		fill(big, 20000, 42);
		count = -1;
		fill(words, 600, 85);
		ptr = name;
		fill(tail, 10, 1);
		show("patterns kept",
		     all(big, 20000, 42) && count == -1 && all(words, 600, 85) &&
		     ptr == name && all(tail, 10, 1));
		runs = 2;
		table[1] = 5;
		restart();
	}
	show("big zero", all(big, 20000, 0));
	show("count zero", count == 0);
	show("words zero", all(words, 600, 0));
	show("ptr zero", ptr == 0);
	show("tail zero", all(tail, 10, 0));
	putstr(name);
	putchar(' ');
	putnum(runs);
	putchar(' ');
	putnum(table[0]);
	putnum(table[1]);
	putnum(table[2]);
	putnum(table[3]);
	putchar('\n');
	block = malloc(1000);
	fill(block, 1000, 99);
	show("heap apart", block != 0 && all(big, 20000, 0) && all(tail, 10, 0));
	return 0;
}
