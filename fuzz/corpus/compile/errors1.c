int *pa[3];
char neg[-2];
int *ip = "x";
int (bad;
f(a, 3) {}
g(a b) {}
h(a) int z; {}
k() { int x; x = 1; int y; }
m() { switch (1) { int q; case 1: ; } }
n() { case 3: ; default: ; }
o() { int i; switch (i) { default: ; default: ; } }
p() { goto 5; goto nolab; }
q() { int r; r = &3; r = 4[2]; r = ); r = 1 + ; }
s() { break; continue; }
int cc = 1 + ;
int dd = r;
t() { 5 = 3; }
u() { ; } }
w() { { int a; goto lab; } lab: ; }
