/* Exercises struct and union declarations: a forward typedef, a nested struct with bit-fields,
   partial initialisers, and structs passed and returned by value. */
struct node; typedef struct node Node;
struct node { int v; Node *next; struct { char c; int f : 3; unsigned u : 13; } in; };
union u { int i; char b[3]; } uu, *up = &uu;
struct node n[2] = { { 1 }, { 2, 0, { 'x', -1, 7 } } };
struct node make(struct node a) { a.v++; return a; }
int main() { struct node m = make(n[1]); up->b[2] = m.in.f; m.in.u += 9;
  return m.v + n[0].next->v + m.in.f + uu.i + sizeof(union u) + m.zz + m->v; }
struct node { int w; }; struct x { struct x y; int : 0; char q : 2; };
