/* fseek and ftell in C take and give a long. A seek past the end and a
   write make a file of 70,001 bytes; positions past 65535 are reached from
   the start, the position and the end, and ftell tells them while the
   stream writes, after it read ahead and with neither. The dialect's int
   forms are lib_files'. Expected output worked out by hand. */
#include <stdio.h>

int main(void)
{
	FILE *fp;
	long end;
	int r, c;

	fp = fopen("short.txt", "rb");
	r = fseek(fp, 0L, SEEK_END);
	printf("short.txt: %d, %ld bytes\n", r, ftell(fp));
	fclose(fp);

	fp = fopen("big.dat", "w+b");
	r = fseek(fp, 70000L, SEEK_SET);
	printf("past the end: %d, ftell %ld\n", r, ftell(fp));
	fputc('X', fp);
	printf("a byte written: ftell %ld\n", ftell(fp));
	r = fseek(fp, 0L, SEEK_END);
	end = ftell(fp);
	printf("the end: %d, ftell %ld\n", r, end);
	r = fseek(fp, -1L, SEEK_END);
	c = fgetc(fp);
	printf("last byte: %d, %c, ftell %ld\n", r, c, ftell(fp));
	r = fseek(fp, -65537L, SEEK_CUR);
	printf("back 65537: %d, ftell %ld\n", r, ftell(fp));
	r = fseek(fp, 65536L, SEEK_SET);
	printf("to 65536: %d, ftell %ld\n", r, ftell(fp));
	r = fseek(fp, end - 65537L, SEEK_CUR);
	c = fgetc(fp);
	printf("on by 4464: %d, %c, ftell %ld\n", r, c, ftell(fp));
	r = fseek(fp, -end, SEEK_END);
	printf("the start: %d, ftell %ld\n", r, ftell(fp));
	fclose(fp);
	printf("removed: %d\n", remove("big.dat"));
	return 0;
}
