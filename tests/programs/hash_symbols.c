/* A hashed symbol table: chained records with a union of a long, a string
   and a function pointer, sorted with qsort and searched with bsearch. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>

#define BUCKETS 13

typedef enum { SYM_VAR = 1, SYM_FUNC, SYM_CONST = 10 } SymKind;

/* The union does not record which member is set; the kind in the symbol that holds it, and the
   code that adds it, decide which one may be read. */
typedef union {
    long number;
    const char *text;
    int (*fn)(int);
} Payload;

typedef struct sym {
    struct sym *next;
    SymKind kind;
    char name[10];
    Payload v;
    unsigned refs;
} Sym;

typedef struct {
    Sym *bucket[BUCKETS];
    int count;
} Table;

/* Unsigned arithmetic wraps, so a 16-bit and a 32-bit int may pick different buckets for a name;
   the printed output does not depend on this, as the symbols are sorted first. */
static unsigned hash(const char *s)
{
    unsigned h = 0;
    while (*s) h = h * 31u + (unsigned char)*s++;
    return h % BUCKETS;
}

/* Each hit adds to refs, so "pi", queried twice, is listed with 2 and "big", never queried, with
   0. */
static Sym *find(Table *t, const char *name)
{
    Sym *s;
    for (s = t->bucket[hash(name)]; s; s = s->next)
        if (strcmp(s->name, name) == 0) { s->refs++; return s; }
    return NULL;
}

/* Puts the symbol at the head of its chain without looking for an equal name, so a second one
   would hide the first from find. A name must fit in 9 characters to be found again; calloc's
   zeros end it and start refs at 0. */
static Sym *add(Table *t, const char *name, SymKind k)
{
    Sym **head = &t->bucket[hash(name)];
    Sym *s = (Sym *)calloc(1, sizeof(Sym));
    strncpy(s->name, name, sizeof s->name - 1);
    s->kind = k;
    s->next = *head;
    *head = s;
    t->count++;
    return s;
}

static int twice(int x) { return 2 * x; }
static int square(int x) { return x * x; }
static int negate(int x) { return -x; }

/* The array sorted holds pointers, so each argument is a pointer to a Sym pointer. */
static int cmp_sym(const void *a, const void *b)
{
    const Sym *const *x = (const Sym *const *)a;
    const Sym *const *y = (const Sym *const *)b;
    return strcmp((*x)->name, (*y)->name);
}

/* bsearch passes its key first, here the bare string, so only the second argument is an array
   element. */
static int cmp_key(const void *key, const void *elem)
{
    return strcmp((const char *)key, (*(const Sym *const *)elem)->name);
}

int main(void)
{
    static Table t;
    static const struct { const char *name; int (*fn)(int); } fns[] = {
        {"twice", twice}, {"square", square}, {"negate", negate}};
    Sym *all[32], *s, **hit;
    int i, n = 0;
    const char *queries[] = {"square", "pi", "nope", "greeting", "twice", "pi"};
    for (i = 0; i < 3; i++) add(&t, fns[i].name, SYM_FUNC)->v.fn = fns[i].fn;
    add(&t, "pi", SYM_CONST)->v.number = 314159L;
    add(&t, "greeting", SYM_VAR)->v.text = "hello";
    add(&t, "big", SYM_VAR)->v.number = -2000000000L;
    for (i = 0; i < (int)(sizeof queries / sizeof *queries); i++) {
        s = find(&t, queries[i]);
        if (!s) { printf("%-8s undefined\n", queries[i]); continue; }
        switch (s->kind) {
        case SYM_FUNC:
            printf("%-8s fn(7)=%d\n", s->name, s->v.fn(7));
            break;
        case SYM_CONST:
            /* 314159 splits into 3 and 14159, printed as 3.14159; the %05ld keeps leading zeros of
               the fraction. */
            printf("%-8s const %ld.%05ld\n", s->name, s->v.number / 100000L, s->v.number % 100000L);
            break;
        /* Reads text, so a variable holding a number, as "big" does, must not be among the
           queries. */
        default:
            printf("%-8s var '%s'\n", s->name, s->v.text);
        }
    }
    for (i = 0; i < BUCKETS; i++)
        for (s = t.bucket[i]; s; s = s->next) all[n++] = s;
    /* bsearch needs this order by name; it puts "pi" fourth, at index 3. */
    qsort(all, n, sizeof all[0], cmp_sym);
    for (i = 0; i < n; i++)
        printf("%s:%d:%u%s", all[i]->name, (int)all[i]->kind, all[i]->refs, i + 1 < n ? " " : "\n");
    hit = (Sym **)bsearch("pi", all, n, sizeof all[0], cmp_key);
    printf("bsearch pi: %s at %d\n", hit ? (*hit)->name : "-", hit ? (int)(hit - all) : -1);
    hit = (Sym **)bsearch("zz", all, n, sizeof all[0], cmp_key);
    printf("bsearch zz: %s\n", hit ? "found" : "missing");
    printf("count %d, sizeof(Payload) >= sizeof(long): %d\n", t.count, sizeof(Payload) >= sizeof(long));
    return 0;
}
