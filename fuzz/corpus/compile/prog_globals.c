/* Global data with and without initialisers: plain variables, negative and
   folded constants, partly filled arrays, char arrays from strings and from
   numbers, char pointers to string data, lists of declarators. */
int plain;
int seven = 7;
int minus = -300;
int folded = 2 + 3 * 4 - (10 / 3);
char letter = 'q';
char small = -5;
int table[5] = {1, -2, 3};
int big[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
int nums[] = {4, 5, 6};
char bytes[6] = {65, 66, 67};
char word[] = "word";
char sized[10] = "hi";
char *msg = "message";
int x1 = 1, x2, x3 = 3;
char *cp, ch = 'z';
int *ip;

pr(s, v) char *s; int v;
{
	putstr(s);
	putchar(' ');
	putnum(v);
	putchar('\n');
}

main()
{
	int i;
	pr("plain", plain);
	pr("seven", seven);
	pr("minus", minus);
	pr("folded", folded);
	pr("letter", letter);
	pr("small", small);
	for (i = 0; i < 5; i++)
		pr("table", table[i]);
	for (i = 0; i < 12; i++)
		pr("big", big[i]);
	pr("nums", nums[0] + nums[1] * 10 + nums[2] * 100);
	pr("b3", bytes[3]);
	putstr(bytes);
	putchar('\n');
	putstr(word);
	putchar('\n');
	pr("w4", word[4]);
	putstr(sized);
	putchar('\n');
	pr("sz9", sized[9]);
	putstr(msg);
	putchar('\n');
	pr("msg3", msg[3]);
	msg = msg + 3;
	puts(msg);
	pr("x", x1 * 100 + x2 * 10 + x3);
	pr("cp", cp == 0);
	pr("ch", ch);
	pr("ip", ip == 0);
	/* globals keep their values across calls */
	bump();
	bump();
	pr("plain2", plain);
	return 0;
}

bump()
{
	plain += seven;
}
