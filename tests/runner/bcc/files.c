/* Files on drive C:: written, appended, read back line by line; one
   removed; a missing file cannot be opened. */
#include <stdio.h>

int main()
{
	FILE *f;
	char line[80];
	int n = 0;
	f = fopen("NOTES.TXT", "w");
	if (!f) return 1;
	fprintf(f, "first %d\n", 1);
	fputs("second\n", f);
	fclose(f);
	f = fopen("NOTES.TXT", "a");
	fprintf(f, "third %s\n", "line");
	fclose(f);
	f = fopen("NOTES.TXT", "r");
	while (fgets(line, sizeof line, f)) {
		n++;
		printf("%d: %s", n, line);
	}
	fclose(f);
	printf("missing: %s\n", fopen("NONE.TXT", "r") ? "opened" : "not found");
	f = fopen("GONE.TXT", "w");
	fputs("x", f);
	fclose(f);
	printf("unlink: %d\n", unlink("GONE.TXT"));
	return 0;
}
