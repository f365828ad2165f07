/* A program that works with files through DOS, called from an #asm block:
   create, write, open, read, move the pointer, rename, delete, attributes,
   find first/next, a subfolder, and the errors DOS gives for a missing file
   and a missing folder. It runs in a fresh copy of dos_files.files; the
   files it leaves are compared with DOSBox's. Expected output worked out by
   hand. */
#include "dos_call.h"

char buf[64], dta[64];

/* Writes n bytes of buf to standard output through handle 1. */
echo(n)
int n;
{
	int21(WRITE, 0, 1, n, buf, 0);
}

main()
{
	int h, n;

	h = int21(CREATE, 0, 0, 0, "NEW.TXT", 0);
	show("create", h);
	show("write", int21(WRITE, 0, h, 16, "made by int 21h\n", 0));
	int21(CLOSE, 0, h, 0, 0, 0);
	show("close", err);

	h = int21(OPEN, 0, 0, 0, "data.txt", 0);
	n = int21(READ, 0, h, 64, buf, 0);
	show("read", n);
	echo(n);
	show("read at the end", int21(READ, 0, h, 64, buf, 0));
	int21(CLOSE, 0, h, 0, 0, 0);

	h = int21(OPEN, 2, 0, 0, "DATA.TXT", 0);
	show("end at", int21(SEEK, 2, h, 0, 0, 0));
	show("append", int21(WRITE, 0, h, 9, "appended\n", 0));
	int21(CLOSE, 0, h, 0, 0, 0);

	h = int21(OPEN, 0, 0, 0, "Data.Txt", 0);
	show("at", int21(SEEK, 0, h, 0, 15, 0));
	echo(int21(READ, 0, h, 3, buf, 0));
	putchar('\n');
	int21(CLOSE, 0, h, 0, 0, 0);

	int21(RENAME, 0, 0, 0, "OLD.TXT", "RENAMED.TXT");
	show("rename", err);
	int21(DELETE, 0, 0, 0, "GONE.TXT", 0);
	show("delete", err);
	int21(OPEN, 0, 0, 0, "GONE.TXT", 0);
	show("open a deleted file", err);
	int21(OPEN, 0, 0, 0, "NODIR\\X.TXT", 0);
	show("open in a missing folder", err);
	int21(CLOSE, 0, 19, 0, 0, 0);
	show("close a handle not open", err);

	h = int21(CREATE, 0, 0, 0, "SUB\\INNER.TXT", 0);
	int21(WRITE, 0, h, 6, "inner\n", 0);
	int21(CLOSE, 0, h, 0, 0, 0);
	show("create in SUB", err);

	int21(ATTRIBUTES, 0, 0, 0, "SUB", 0);
	show("SUB is a folder", (rcx & 16) != 0);

	int21(SETDTA, 0, 0, 0, dta, 0);
	show("files *.TXT", found("*.TXT"));
	show("then", err);
	return 0;
}
