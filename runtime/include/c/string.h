/* string.h for C: the library's header (the one the dialect reads), whole,
   then the prototypes of its routines. */
/* string.h: strlen strcpy strncpy strcat strncat strcmp strncmp strchr
   strrchr strstr memcpy memmove memset memcmp. Bytes compare as 0..255. */
#ifndef NULL
#define NULL 0
#endif
#ifndef _VEK_SIZE_T
#define _VEK_SIZE_T
typedef unsigned size_t;
#endif
unsigned strlen(const char *s);
char *strcpy(char *d, const char *s);
char *strncpy(char *d, const char *s, unsigned n);
char *strcat(char *d, const char *s);
char *strncat(char *d, const char *s, unsigned n);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, unsigned n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strstr(const char *s, const char *t);
unsigned strspn(const char *s, const char *set);
unsigned strcspn(const char *s, const char *set);
char *strtok(char *s, const char *set);
void *memcpy(void *d, const void *s, unsigned n);
void *memmove(void *d, const void *s, unsigned n);
void *memset(void *d, int c, unsigned n);
int memcmp(const void *a, const void *b, unsigned n);
void *memchr(const void *s, int c, unsigned n);
char *strerror(int n);
