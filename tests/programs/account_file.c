/* A record file: structs written, updated in place and read back with
   fseek of long offsets, then a file of bare longs read out of order. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Includes the terminator, so a name has at most 11 characters. */
#define NAME 12

typedef struct {
    char name[NAME];
    long balance;
    unsigned short id;
    unsigned char flags;
} Account;

enum { ACTIVE = 1, FROZEN = 2 };

static const char FILE_NAME[] = "ACCTS.DAT";

/* Turns a record number into a byte offset; the cast keeps the product signed. The seek is also
   what lets a write follow a read on the same update stream, as C requires. Returns -1 on a failed
   seek or a short write. */
static int put(FILE *f, long index, const Account *a)
{
    if (fseek(f, index * (long)sizeof(Account), SEEK_SET) != 0) return -1;
    return fwrite(a, sizeof *a, 1, f) == 1 ? 0 : -1;
}

static int get(FILE *f, long index, Account *a)
{
    if (fseek(f, index * (long)sizeof(Account), SEEK_SET) != 0) return -1;
    return fread(a, sizeof *a, 1, f) == 1 ? 0 : -1;
}

int main(void)
{
    static const struct { const char *name; long opening; } seed[] = {
        {"ada", 150000L}, {"brian", -2500L}, {"chuck", 99999L},
        {"dennis", 1L << 20}, {"edsger", 0L},
    };
    FILE *f = fopen(FILE_NAME, "w+b");
    Account a;
    long i, n = sizeof seed / sizeof seed[0], total = 0, size;
    long longs[6];
    if (!f) { fprintf(stderr, "cannot open %s\n", FILE_NAME); return 1; }
    for (i = 0; i < n; i++) {
        /* Clears padding and the unused end of the name, so no stray bytes reach the file and
           strncpy's copy stays terminated. */
        memset(&a, 0, sizeof a);
        strncpy(a.name, seed[i].name, NAME - 1);
        a.balance = seed[i].opening;
        a.id = (unsigned short)(1000 + i);
        a.flags = ACTIVE;
        if (put(f, i, &a)) { puts("write failed"); return 1; }
    }
    /* transactions applied in place, newest record first */
    for (i = n - 1; i >= 0; i--) {
        if (get(f, i, &a)) { puts("read failed"); return 1; }
        a.balance += (i + 1) * 12345L;
        /* Only dennis gets here: 1048576 + 4 * 12345 = 1097956. ACTIVE stays set beside FROZEN. */
        if (a.balance > 1000000L) a.flags |= FROZEN;
        put(f, i, &a);
    }
    fseek(f, 0L, SEEK_END);
    size = ftell(f);
    printf("file holds %ld records\n", size / (long)sizeof(Account));
    rewind(f);
    /* The read past the last record comes back short and sets the end-of-file flag, so the summary
       prints eof 1 with a total of 1481250. */
    while (fread(&a, sizeof a, 1, f) == 1) {
        printf("%4u %-8s %9ld %s\n", a.id, a.name, a.balance,
               a.flags & FROZEN ? "frozen" : "active");
        total += a.balance;
    }
    printf("total %ld, eof %d\n", total, feof(f) != 0);
    fclose(f);
    /* a second file of bare longs, read back out of order */
    f = fopen("LONGS.DAT", "wb");
    /* Runs from -196611 to 131074, passing through 0 at index 3. */
    for (i = 0; i < 6; i++) { longs[i] = (i - 3) * 65537L; }
    fwrite(longs, sizeof(long), 6, f);
    fclose(f);
    f = fopen("LONGS.DAT", "rb");
    /* Visits 5, 3 and 1, giving 131074, 0 and -131074; i must be signed, since the loop ends at
       -1. */
    for (i = 5; i >= 0; i -= 2) {
        long v;
        fseek(f, i * (long)sizeof v, SEEK_SET);
        fread(&v, sizeof v, 1, f);
        printf("long[%ld] = %ld\n", i, v);
    }
    fclose(f);
    remove("LONGS.DAT");
    remove(FILE_NAME);
    return 0;
}
