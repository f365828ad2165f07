/* A file of fixed-size records kept as arrays of char: a name of up to 11
   characters and a signed 16-bit balance stored low byte first. Writes five
   records with fwrite, changes the third in place (r+b, fseek, fread,
   fwrite), then reads the file back to its end with fread. */
#include <stdio.h>
#include <string.h>

#define NAME_LEN 12
#define REC_SIZE (NAME_LEN + 2)
#define NRECS 5

static void put_record(char *rec, const char *name, int balance)
{
    memset(rec, 0, REC_SIZE);
    strncpy(rec, name, NAME_LEN - 1);
    rec[NAME_LEN] = (char)(balance & 0xFF);
    rec[NAME_LEN + 1] = (char)((balance >> 8) & 0xFF);
}

static int get_balance(const char *rec)
{
    return (signed char)rec[NAME_LEN + 1] * 256 + (unsigned char)rec[NAME_LEN];
}

int main(void)
{
    const char *names[NRECS];
    int balances[NRECS];
    char rec[REC_SIZE];
    char name[NAME_LEN];
    FILE *fp;
    int i;
    int sum = 0;

    names[0] = "alice";
    names[1] = "bob";
    names[2] = "carol";
    names[3] = "dave";
    names[4] = "eve";
    balances[0] = 100;
    balances[1] = -250;
    balances[2] = 7000;
    balances[3] = 0;
    balances[4] = -12345;

    fp = fopen("ACCOUNTS.DAT", "wb");
    if (fp == NULL) {
        printf("cannot create ACCOUNTS.DAT\n");
        return 1;
    }
    for (i = 0; i < NRECS; i++) {
        put_record(rec, names[i], balances[i]);
        if (fwrite(rec, REC_SIZE, 1, fp) != 1)
            printf("write %d failed\n", i);
    }
    fclose(fp);

    fp = fopen("ACCOUNTS.DAT", "r+b");
    fseek(fp, 2L * REC_SIZE, SEEK_SET);
    if (fread(rec, REC_SIZE, 1, fp) != 1)
        printf("read failed\n");
    strcpy(name, rec);
    put_record(rec, name, get_balance(rec) + 500);
    fseek(fp, 2L * REC_SIZE, SEEK_SET);
    fwrite(rec, sizeof rec, 1, fp);
    fclose(fp);

    fp = fopen("ACCOUNTS.DAT", "rb");
    i = 0;
    while (fread(rec, sizeof rec, 1, fp) == 1) {
        int b = get_balance(rec);
        printf("%2d %-11s %6d\n", i++, rec, b);
        sum += b;
    }
    printf("file is %d bytes\n", (int)ftell(fp));
    fclose(fp);
    printf("total %d\n", sum);
    return 0;
}
