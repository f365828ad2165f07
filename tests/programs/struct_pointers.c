/* Records reached in other ways: returned through a function pointer (as
   maker(2) and (*maker)(3)), copied between the objects two calls return
   pointers to, kept in a static local, assigned between elements of an
   array through a pointer, and chosen by ?:. Expected output from host
   gcc: nothing printed depends on the width of int or on the layout. */
#include <stdio.h>
struct p { int x, y; char n[3]; };
struct p (*maker)(int);
struct p mk(int v) { struct p r; r.x = v; r.y = -v; r.n[0] = 'a' + v; r.n[1] = 0; return r; }
int counter(void) { static struct p s; s.x++; return s.x; }
struct p *pick(struct p *a, struct p *b, int k) { return k ? a : b; }
int main() {
  struct p a, b, arr[3], *q;
  int i;
  maker = mk;
  a = maker(2);
  b = (*maker)(3);
  printf("%d %d %s %d %d %s\n", a.x, a.y, a.n, b.x, b.y, b.n);
  *pick(&a, &b, 1) = *pick(&a, &b, 0);
  printf("%d %s\n", a.x, a.n);
  counter(); counter();
  printf("%d\n", counter());
  for (i = 0; i < 3; i++) arr[i] = mk(i);
  q = arr;
  q[1] = q[2];
  (q + 2)->x = 40;
  printf("%d %d %d %s\n", arr[0].x, arr[1].x, arr[2].x, arr[1].n);
  printf("%d\n", (i > 1 ? a : b).x);
  return 0;
}
