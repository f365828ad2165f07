/* Pointers to int and char: scaled arithmetic, differences, comparisons,
   indirection with increments, addresses of locals, globals and elements,
   and pointers passed to functions. */
int gi[6];
char gs[8];
int *gp;
char *gcp;

pr(s, v) char *s; int v;
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

swap(p, q) int *p, *q;
{
	int t;
	t = *p;
	*p = *q;
	*q = t;
}

/* The store keeps the low byte of v, so setc(&c, 300) leaves 44 in c. */
setc(p, v) char *p; int v;
{
	*p = v;
}

/* The test uses n before the decrement, so the body runs n times and not at all for 0; n must not
   be negative. */
sum(p, n) int *p; int n;
{
	int s;
	s = 0;
	while (n--)
		s += *p++;
	return s;
}

main()
{
	int a, b, i;
	int loc[4];
	int *p, *q;
	char *s, *t;
	char c;
	for (i = 0; i < 6; i++)
		gi[i] = i * 10;
	p = gi;
	pr("*p", *p);
	pr("*(p+1)", *(p + 1));
	pr("p[4]", p[4]);
	q = p + 5;
	pr("*q", *q);
	/* Differences count elements, not bytes: this is 5, and the reverse is -5. */
	pr("q-p", q - p);
	pr("p-q", p - q);
	pr("q<p", q < p);
	pr("q>p", q > p);
	pr("p<=p", p <= gi);
	pr("q>=p", q >= p);
	pr("q==p", q == p);
	pr("q!=p", q != p);
	q--;
	pr("q--", *q);
	q -= 2;
	pr("q-=2", *q);
	q += 1;
	pr("q+=1", *q);
	/* From here p visits gi[1], gi[2], gi[1] and gi[0]; the writes through p further down rely on
	   it being back at the start. */
	pr("*p++", *p++);
	pr("then", *p);
	pr("*++p", *++p);
	pr("*p--", *p--);
	pr("*--p", *--p);
	pr("back", p == gi);
	*p++ = 7;
	*p++ = 8;
	pr("gi0", gi[0]);
	pr("gi1", gi[1]);
	(*p)++;
	pr("gi2", gi[2]);
	++*p;
	pr("gi2b", gi[2]);
	*p += 100;
	pr("gi2c", gi[2]);
	/* gi now holds 7, 8, 122, 30, 40, 50, so the sum is 257. */
	pr("sum", sum(gi, 6));
	pr("sum3", sum(&gi[3], 3));
	/* addresses of locals */
	a = 1;
	b = 2;
	swap(&a, &b);
	pr("a", a);
	pr("b", b);
	p = &a;
	*p = 42;
	pr("a42", a);
	for (i = 0; i < 4; i++)
		loc[i] = i + 1;
	p = loc;
	q = &loc[3];
	pr("lq-p", q - p);
	pr("lsum", sum(loc, 4));
	swap(loc, &loc[3]);
	pr("loc0", loc[0]);
	pr("loc3", loc[3]);
	/* char pointers step by one */
	s = gs;
	/* Seven letters, a to g, and the zero after them fill the 8 bytes of gs exactly. */
	for (i = 0; i < 7; i++)
		*s++ = 'a' + i;
	*s = 0;
	pr("s-gs", s - gs);
	putstr(gs);
	putchar('\n');
	t = gs + 2;
	pr("*t", *t);
	pr("t[1]", t[1]);
	t++;
	pr("t++", *t);
	setc(t, 'Z');
	putstr(gs);
	putchar('\n');
	setc(&c, 300);
	pr("c", c);
	/* global pointers */
	gp = &gi[1];
	pr("*gp", *gp);
	gp++;
	pr("gp++", *gp);
	pr("gp-gi", gp - gi);
	gcp = gs;
	gcp += 3;
	pr("*gcp", *gcp);
	/* The negative subscript reads gs[2], still 'c', while gs[3] is already the Z stored by setc. */
	pr("gcp[-1]", gcp[-1]);
	pr("null", gcp == 0);
	gcp = 0;
	pr("null2", gcp == 0);
	return 0;
}
