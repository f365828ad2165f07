/* extern in C: a declaration that the program never uses needs no
   definition anywhere, and one followed by its definition in the same file
   is that definition. Expected output from host gcc. */
extern int never_defined;
extern char *nowhere(int n);
extern int count;
int count = 5;
extern int table[];
int table[3] = {7, 8, 9};

int main()
{
	extern_test();
	return 0;
}

int extern_test()
{
	count = count + table[2];
	putnum(count);
	putchar('\n');
	return 0;
}
