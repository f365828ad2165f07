/* A program of the vek dialect, which writes 8 characters of a name, calls
   library routines whose names are longer: vsnprintf, through a routine of
   its own that takes a variable number of arguments, localtime, and
   _flushall, the run time's flush of every stream. The program then ends
   through DOS itself, which closes the files but writes nothing that a
   stream still holds: the file's bytes (dialect_long_names.left) are there
   only because _flushall wrote them. Expected output worked out by hand:
   vsnprintf keeps 7 bytes and the zero of a size of 8 and returns the
   length of the whole text; the second 1000000000 is 2001-09-09 01:46:40,
   a Sunday (day 0 of the week) and day 251 of the year counted from 0 (the
   host's gmtime agrees). */
#include <stdio.h>
#include <time.h>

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
	int n, t[2], *tm;

	n = cut("%s=%d", "total", 1234);
	printf("%d [%s]\n", n, buf);
	n = cut("%x|%c", 255, 'z');
	printf("%d [%s]\n", n, buf);
	t[0] = -13824;	/* 1000000000 is 3B9ACA00h, the low word first */
	t[1] = 15258;
	tm = localtime(t);
	printf("%d-%d-%d %d:%d:%d %d %d\n", tm[5] + 1900, tm[4] + 1, tm[3], tm[2], tm[1],
	       tm[0], tm[6], tm[7]);
	fp = fopen("out.txt", "wb");
	fputs("kept\n", fp);
	printf("flushed\n");
	_flushall();
	quit();
	return 1;
}
