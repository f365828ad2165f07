/* Initialisers on locals: scalars from any expression, char arrays from
   strings (sized by them or padded with zeros), int arrays from lists
   (partly given: the rest are zeros), copied afresh at every entry to the
   block. Expected output from host gcc. */
int base = 40;

int fill(int k)
{
	char word[] = "hello";
	int list[5] = {1, 2, 3};
	char padded[8] = "ab";
	int total = k + base;
	int i;
	word[0] = word[0] + k;
	for (i = 0; i < 5; i++)
		total += list[i];
	list[4] = 100;
	putstr(word);
	putchar(' ');
	putnum(sizeof word);
	putchar(' ');
	putnum(padded[1] + padded[7]);
	putchar(' ');
	return total;
}

int main()
{
	putnum(fill(1));
	putchar('\n');
	putnum(fill(2));
	putchar('\n');
	return 0;
}
