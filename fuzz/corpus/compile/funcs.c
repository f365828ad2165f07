/* Old-style and prototype-style parameter lists, plus a call through a dereferenced function name. */
f(a, b) int a; char *b; { return a + *b; }
int g(x) { return x; }
main(argc, argv) int argc; char **argv; { f(1, "s"); (*g)(2); }
