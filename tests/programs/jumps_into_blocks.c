/* Jumps into blocks that hold locals: case labels inside a switch body
   that declares locals, and gotos into and out of blocks with locals, in
   both directions. Each label such a jump reaches moves SP to its block's
   level, so the locals and the stack stay right (a wrong SP would lose the
   return address). Expected output from host gcc. */
void show(char *s, int v)
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

int pick(int x)
{
	switch (x) {
		int twice;
	case 1:
		twice = 2;
		return twice;
	case 2: {
		int a = 10, b = 20;
		return a + b + x;
	}
	default:
		twice = x * 2;
		return twice;
	}
}

int walk(int n)
{
	int total = 0;
	goto start;
	{
		int step;
again:
		step = 3;
		total += step;
		if (--n > 0)
			goto again;
		goto done;
	}
start:
	{
		int k = 100;
		total = k;
		goto again;
	}
done:
	return total;
}

int main()
{
	show("pick 1", pick(1));
	show("pick 2", pick(2));
	show("pick 7", pick(7));
	show("walk 3", walk(3));
	for (int i = 0; i < 3; i++) {
		int local = i * 5;
		switch (i) {
			int inner;
		case 0:
			inner = 1;
			show("case 0", inner + local);
			break;
		default:
			inner = 2;
			show("default", inner + local);
		}
	}
	return 0;
}
