/* A small interpreter: a reverse Polish calculator reading its program from
   standard input. Numbers are pushed; + - * / % combine the top two; d
   duplicates, x exchanges, n negates; >v stores into variable v (a..z), <v
   pushes it; p prints the top, = prints and pops; ? jumps back to the last
   [ while the popped value is nonzero. Errors end the run with status 2. */
int stack[32];
int sp;
int vars[26];
char prog[400];
int plen;

push(v) int v;
{
	if (sp >= 32)
		fail("overflow");
	stack[sp++] = v;
}

pop()
{
	if (sp <= 0)
		fail("underflow");
	return stack[--sp];
}

fail(s) char *s;
{
	putstr("error: ");
	puts(s);
	exit(2);
}

isdigit(c) int c;
{
	return c >= '0' && c <= '9';
}

run()
{
	int pc, a, b, loop;
	char c;
	pc = 0;
	loop = -1;
	while (pc < plen) {
		c = prog[pc++];
		if (isdigit(c)) {
			a = c - '0';
			while (pc < plen && isdigit(prog[pc]))
				a = a * 10 + prog[pc++] - '0';
			push(a);
			continue;
		}
		switch (c) {
		case ' ':
		case '\n':
			break;
		case '+':
			b = pop();
			push(pop() + b);
			break;
		case '-':
			b = pop();
			push(pop() - b);
			break;
		case '*':
			b = pop();
			push(pop() * b);
			break;
		case '/':
		case '%':
			b = pop();
			a = pop();
			if (b == 0)
				fail("division by zero");
			if (c == '/')
				push(a / b);
			else
				push(a % b);
			break;
		case 'd':
			a = pop();
			push(a);
			push(a);
			break;
		case 'x':
			b = pop();
			a = pop();
			push(b);
			push(a);
			break;
		case 'n':
			push(-pop());
			break;
		case '>':
			vars[prog[pc++] - 'a'] = pop();
			break;
		case '<':
			push(vars[prog[pc++] - 'a']);
			break;
		case 'p':
			a = pop();
			push(a);
			putnum(a);
			putchar('\n');
			break;
		case '=':
			putnum(pop());
			putchar('\n');
			break;
		case '[':
			loop = pc;
			break;
		case '?':
			if (pop())
				pc = loop;
			break;
		default:
			putstr("unknown: ");
			putchar(c);
			putchar('\n');
			exit(2);
		}
	}
}

main()
{
	int c;
	while ((c = getchar()) != -1 && plen < 400)
		prog[plen++] = c;
	run();
	putnum(sp);
	puts(" left");
	return 0;
}
