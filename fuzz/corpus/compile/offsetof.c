/* Uses __offsetof as array size, initialiser, case label and return value, with member paths such
   as in.y[2]. */
struct in { char c; int y[4]; };
struct p { char a; long l; struct in in; unsigned f : 3; };
int n[__offsetof(struct p, in.y[2])] = { __offsetof(struct p, l) };
int bad = __offsetof(struct p, f) + __offsetof(int, x) + __offsetof(struct p, a.b);
int main() { switch (n[0]) { case __offsetof(struct p, in): return 1; } return __offsetof(struct p, zz[1]); }
