int a; int a;
f(x, 3) { }
g(x y) { }
h(x) int z; { }
k(x, y) int x; int y; int w; { }
+ junk
m() { goto; 5 = 3; }
int cc[a];
int *pp = 5;
n() { int v; v = 1; lab: ; lab: ; }
o() { goto there; { int b; there: ; } }
p() { 1++;
