/* stdlib.h for C: the library's header (the one the dialect reads), whole,
   then the prototypes of its routines, and div_t and ldiv_t, the records
   that div and ldiv return: the quotient (toward zero) and remainder. */
/* stdlib.h: atoi itoa abs rand srand qsort malloc calloc realloc free exit.
   Sizes are unsigned; malloc gives NULL when a request does not fit. */
#ifndef NULL
#define NULL 0
#endif
#ifndef RAND_MAX
#define RAND_MAX 32767
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#endif
int atoi(const char *s);
long atol(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
char *itoa(int n, char *s, int base);
int abs(int n);
long labs(long n);
#ifndef _VEK_DIV_T
#define _VEK_DIV_T
typedef struct {
	int quot, rem;
} div_t;
typedef struct {
	long quot, rem;
} ldiv_t;
#endif
div_t div(int n, int d);
ldiv_t ldiv(long n, long d);
int rand(void);
void srand(unsigned seed);
void qsort(void *base, unsigned n, unsigned size, int (*compare)());
void *bsearch(const void *key, const void *base, unsigned n, unsigned size, int (*compare)());
void *malloc(unsigned n);
void *calloc(unsigned n, unsigned size);
void *realloc(void *p, unsigned n);
void free(void *p);
void exit(int status);
char *getenv(const char *name);
int system(const char *command);
