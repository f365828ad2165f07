/* Declaration forms at file scope, then locals before and after a statement. */
int *p[3]; char c[-1]; int a[] = 5; char *s = "ok"; int *q = "no";
main(){ int x; x=1; int y; }
