int 9x; int x; int x;
main(){ 1 = 2; x(; goto 3; }
f(a,b) int c; {}
g(a b){}
h(1){}
