/* Array initialisers with nested braces, flat lists, designators and strings; in r the designator
   [2] makes three rows and leaves row 1 zero. */
int m[2][3] = {{1, 2}, {4, 5, 6}};
int f[2][2] = {1, 2, 3};
int r[][2] = {{1}, [2] = {5, 6}};
char w[2][4] = {"ab", {'c', 'd'}};
char t[3] = "abc";
char *p[] = {"x", [3] = "y"};
int d[4] = {[1][0] = 1, [9] = 2, 3, 4, 5, 6};
int x;
int x = 5;
g(k)
{
    extern int x;
    static int s[2][2] = {{1}, 2};
    int a[2][2] = {k, [1] = {k + 1, g(k)}};
    char c[2][3] = {"toolong", {k}};
    int b[] = {1, k};
    int y = {k};
    return a[1][1] + s[0][0] + x;
}
