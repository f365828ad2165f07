/* const, volatile, register and auto on locals; a void * filled through an
   unsigned char * and read back as char *; char ** out-parameters that
   split a string in place. */
#include <stdio.h>
#include <string.h>

static void fill(void *dst, int c, unsigned n)
{
    unsigned char *p = (unsigned char *)dst;
    while (n--)
        *p++ = (unsigned char)c;
}

static void split(char *s, char **first, char **rest)
{
    *first = s;
    while (*s && *s != ' ')
        s++;
    if (*s)
        *s++ = '\0';
    *rest = s;
}

int main(void)
{
    const int k = 7;
    volatile int v = 2;
    register int r;
    auto int a = 1;
    const char *msg = "const";
    int sum = 0;
    char buf[10];
    void *vp;
    char line[] = "alpha beta gamma";
    char *first, *rest;
    char **pp = &first;

    for (r = 0; r < k; r++)
        sum += r * v + a;
    printf("%s %d\n", msg, sum);

    fill(buf, 'z', sizeof buf - 1);
    buf[9] = '\0';
    vp = buf;
    printf("%s %d\n", (char *)vp, (int)strlen(buf));

    split(line, &first, &rest);
    printf("[%s] [%s] %c\n", first, rest, **pp);
    split(rest, &first, &rest);
    printf("[%s] [%s]\n", first, rest);
    return 0;
}
