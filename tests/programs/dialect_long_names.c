/* A program of the vek dialect, which writes 8 characters of a name, calls
   library routines whose names are longer: vsnprintf, through a routine of
   its own that takes a variable number of arguments, and _flushall, the run
   time's flush of every stream. The program then ends through DOS itself,
   which closes the files but writes nothing that a stream still holds: the
   file's bytes (dialect_long_names.left) are there only because _flushall
   wrote them. Expected output worked out by hand:
   vsnprintf keeps 7 bytes and the zero of a size of 8 and returns the
   length of the whole text. */
#include <stdio.h>

char buf[12];

cut(last)
int last;
{
	int *ap;

	ap = &last + VEKARGC() - 1;
	return vsnprintf(buf, 8, *ap, ap - 1);
}

/* Ends the program at once with status 0 (DOS function 4Ch), without
   exit's flush of the streams. */
quit()
{
#asm
 MOV AX,4C00H
 INT 21H
#endasm
}

main()
{
	FILE *fp;
	int n;

	n = cut("%s=%d", "total", 1234);
	printf("%d [%s]\n", n, buf);
	n = cut("%x|%c", 255, 'z');
	printf("%d [%s]\n", n, buf);
	fp = fopen("out.txt", "wb");
	fputs("kept\n", fp);
	printf("flushed\n");
	_flushall();
	quit();
	return 1;
}
