/* The dialect's fseek and ftell, whose offset and result are ints: an
   offset from the start is unsigned (40000 is 40000, though the constant
   wraps to -25536), the others signed, and ftell's result is the
   position modulo 65536. The file is 70,000 bytes, the byte at each
   position the position's low byte. C's long forms are lib_seek_long's.
   Expected output worked out by hand. */
#include <stdio.h>

main()
{
	int *fp, i, n, r, c;

	fp = fopen("short.txt", "rb");
	r = fseek(fp, 0, SEEK_END);
	printf("short.txt: %d, %u bytes\n", r, ftell(fp));
	fclose(fp);

	fp = fopen("seek.dat", "w+b");
	n = 0;
	for (i = 0; i < 7; i++)
		while (n != (i + 1) * 10000)
			fputc(n++ & 255, fp);
	printf("written: ftell %u\n", ftell(fp));
	r = fseek(fp, 40000, SEEK_SET);
	c = fgetc(fp);
	printf("to 40000: %d, byte %d, ftell %u\n", r, c, ftell(fp));
	r = fseek(fp, -30000, SEEK_CUR);
	c = fgetc(fp);
	printf("back 30000: %d, byte %d, ftell %u\n", r, c, ftell(fp));
	r = fseek(fp, -2, SEEK_END);
	c = fgetc(fp);
	printf("2 before the end: %d, byte %d, ftell %u\n", r, c, ftell(fp));
	rewind(fp);
	c = fgetc(fp);
	printf("rewound: byte %d, ftell %u\n", c, ftell(fp));
	fclose(fp);
	printf("removed: %d\n", remove("seek.dat"));
	return 0;
}
