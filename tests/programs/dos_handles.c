/* Handles and access through DOS, called from an #asm block: a program has
   20 handles (0 to 4 taken), the access a file was opened for is enforced,
   a write of no bytes cuts a file at the pointer, a create empties a file
   that exists, a file is read in pieces to its end, ? patterns, rename onto
   a name that exists, the current drive. It runs in a fresh copy of
   dos_handles.files; the files it leaves are compared with DOSBox's.
   Expected output worked out by hand; the exit status is the number of
   files it could open at once. */
#include "dos_call.h"

#define GETDRIVE 25

char piece[64], dta[64];

main()
{
	int h, n, opened, sum, total, i;

	opened = 0;
	int21(OPEN, 0, 0, 0, "DATA.TXT", 0);
	while (err == 0) {
		opened++;
		int21(OPEN, 0, 0, 0, "DATA.TXT", 0);
	}
	show("opened at once", opened);
	show("then", err);
	for (h = 5; h < 20; h++)
		int21(CLOSE, 0, h, 0, 0, 0);
	show("last close", err);

	h = int21(OPEN, 1, 0, 0, "DATA.TXT", 0);
	int21(READ, 0, h, 4, piece, 0);
	show("read what was opened for writing", err);
	int21(SEEK, 0, h, 0, 10, 0);
	show("cut at 10", int21(WRITE, 0, h, 0, piece, 0));
	int21(CLOSE, 0, h, 0, 0, 0);
	h = int21(OPEN, 0, 0, 0, "DATA.TXT", 0);
	int21(WRITE, 0, h, 4, "nope", 0);
	show("write what was opened for reading", err);
	show("its length", int21(SEEK, 2, h, 0, 0, 0));
	int21(CLOSE, 0, h, 0, 0, 0);

	h = int21(CREATE, 0, 0, 0, "OLD.TXT", 0);
	show("created again, length", int21(SEEK, 2, h, 0, 0, 0));
	int21(WRITE, 0, h, 4, "new\n", 0);
	int21(CLOSE, 0, h, 0, 0, 0);

	h = int21(OPEN, 0, 0, 0, "BIG.TXT", 0);
	sum = total = 0;
	while ((n = int21(READ, 0, h, 64, piece, 0)) > 0) {
		total = total + n;
		for (i = 0; i < n; i++)
			sum = sum + piece[i];
	}
	int21(CLOSE, 0, h, 0, 0, 0);
	show("read in pieces", total);
	show("byte sum", sum);

	int21(SETDTA, 0, 0, 0, dta, 0);
	show("files ????.TXT", found("????.TXT"));
	int21(FINDFIRST, 0, 0, 0, "*.D?T", 0);
	show("first *.D?T", err);
	putstr(dta + 30);
	putchar('\n');

	int21(RENAME, 0, 0, 0, "OTHER.DAT", "OLD.TXT");
	show("rename onto a file that exists", err);
	int21(DELETE, 0, 0, 0, "MISSING.TXT", 0);
	show("delete a missing file", err);
	show("drive", int21(GETDRIVE, 0, 0, 0, 0, 0) & 255);
	return opened;
}
