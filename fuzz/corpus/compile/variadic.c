/* Walks unnamed arguments from __vargs: sum reads the int at ap and leaves ap two bytes lower for
   the next. */
int sum(int n, ...) { char *ap; int s = 0; ap = __vargs; while (n--) s += *(int *)((ap -= 2) + 2); return s; }
static char *pick(char c, char s[], ...) { if (c) return s; return *(char **)__vargs; }
void none(...) { }
int fixed(int a) { return *__vargs; }
int f(int n, int n, ...) { goto out; { int x = n; } out: return n; }
main() { int (*fp)(int, ...) = sum; sum(3, 1, 'a', fp(1, 2)); pick('x', "a", "b"); }
