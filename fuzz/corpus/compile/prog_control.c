/* if/else chains, while, do-while, for with and without its three parts,
   break and continue in nested loops, nine nested loops, goto forward and
   backward, early returns from inside loops. */
pr(s, n) char *s; int n;
{
	putstr(s);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

sign(n) int n;
{
	if (n < 0)
		return -1;
	else if (n == 0)
		return 0;
	else
		return 1;
}

classify(n) int n;
{
	if (n % 15 == 0)
		putstr("fizzbuzz");
	else if (n % 5 == 0)
		putstr("buzz");
	else if (n % 3 == 0)
		putstr("fizz");
	else
		putnum(n);
	putchar(' ');
}

find(p, n, v) int *p; int n, v;
{
	int i;
	for (i = 0; i < n; i++)
		if (p[i] == v)
			return i;
	return -1;
}

/* goto backward makes a loop; goto forward leaves two loops at once */
gotos(n) int n;
{
	int i, j, count;
	count = 0;
	i = 0;
again:
	count += i;
	i++;
	if (i <= n)
		goto again;
	pr("goto sum", count);
	for (i = 0; i < 10; i++)
		for (j = 0; j < 10; j++)
			if (i * j == 42)
				goto found;
	pr("not found", 0);
	return 0;
found:
	pr("found i", i);
	pr("found j", j);
	goto skip;
	pr("skipped", 1);
skip:
	return i * 10 + j;
}

int list[6] = {5, 8, 13, 21, 34, 55};

main()
{
	int i, j, k, n, t;
	int a, b, c, d, e, f, g, h;
	pr("sign", sign(-5));
	pr("sign", sign(0));
	pr("sign", sign(9));
	for (i = 1; i <= 15; i++)
		classify(i);
	putchar('\n');
	/* while with break and continue */
	i = 0;
	t = 0;
	while (1) {
		i++;
		if (i > 20)
			break;
		if (i % 2)
			continue;
		t += i;
	}
	pr("even sum", t);
	/* do-while runs at least once */
	n = 0;
	do
		n++;
	while (n < 0);
	pr("do once", n);
	n = 1;
	do {
		n = n * 3;
	} while (n < 500);
	pr("do", n);
	/* continue in a do-while goes to the test */
	i = 0;
	t = 0;
	do {
		i++;
		if (i == 3)
			continue;
		t += i;
	} while (i < 5);
	pr("do continue", t);
	/* for with parts left out */
	i = 0;
	for (; i < 4;)
		i++;
	pr("for no init", i);
	t = 0;
	for (i = 0;; i++) {
		if (i == 6)
			break;
		t += i;
	}
	pr("for no test", t);
	for (i = 0, j = 10; i < j; i++, j--)
		;
	pr("for comma", i * 100 + j);
	/* break and continue act on the innermost loop */
	t = 0;
	for (i = 0; i < 5; i++) {
		for (j = 0; j < 5; j++) {
			if (j == i)
				continue;
			if (j > 3)
				break;
			t += j;
		}
		if (i == 3)
			continue;
		t += 100;
	}
	pr("nested", t);
	k = 0;
	i = 0;
	while (i < 4) {
		j = 0;
		do {
			j++;
			if (j == 2)
				continue;
			k += i * j;
		} while (j < 3);
		i++;
	}
	pr("while do", k);
	/* nine loops deep */
	t = 0;
	for (a = 0; a < 2; a++)
	for (b = 0; b < 2; b++)
	for (c = 0; c < 2; c++)
	for (d = 0; d < 2; d++)
	for (e = 0; e < 2; e++)
	for (f = 0; f < 2; f++)
	for (g = 0; g < 2; g++)
	for (h = 0; h < 2; h++) {
		k = 0;
		while (k < 2) {
			k++;
			if (a + h == 2)
				break;
			t++;
		}
	}
	pr("nine", t);
	pr("find", find(list, 6, 21));
	pr("find", find(list, 6, 22));
	pr("gotos", gotos(4));
	/* conditions: assignment value, comparisons with zero, constants */
	i = 5;
	if (j = i - 5)
		pr("bad", j);
	else
		pr("assign zero", j);
	if (i != 0)
		pr("nonzero", i);
	if (i == 0)
		pr("bad", i);
	if (0)
		pr("bad", 0);
	if (1)
		pr("one", 1);
	i = -3;
	if (i < 0)
		pr("neg", i);
	if (i >= 0)
		pr("bad", i);
	if (i > 0)
		pr("bad", i);
	if (i <= 0)
		pr("nonpos", i);
	if (0 == i)
		pr("bad", i);
	if (0 != i)
		pr("zero left", i);
	if (i < 0 && i > -5 || i == 100)
		pr("and or", i);
	if (!(i + 3))
		pr("not", i);
	return 0;
}
