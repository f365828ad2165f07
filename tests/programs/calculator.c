/* A calculator by recursive descent: each line of standard input is an
   expression of + - * / % with parentheses and unary minus; prints its value,
   "division by zero", or the column where the syntax stops making sense.
   The functions are static and the first is declared before its use. */
#include <stdio.h>
#include <ctype.h>

static const char *p;
static int error;

static int expr(void);

static void skip(void)
{
    while (*p == ' ' || *p == '\t')
        p++;
}

static int primary(void)
{
    int v = 0;

    skip();
    if (*p == '(') {
        p++;
        v = expr();
        skip();
        if (*p == ')')
            p++;
        else
            error = 1;
        return v;
    }
    if (*p == '-') {
        p++;
        return -primary();
    }
    if (!isdigit(*p)) {
        error = 1;
        return 0;
    }
    while (isdigit(*p))
        v = v * 10 + (*p++ - '0');
    return v;
}

static int term(void)
{
    int v = primary();

    for (;;) {
        char op;
        int r;
        skip();
        op = *p;
        if (op != '*' && op != '/' && op != '%')
            return v;
        p++;
        r = primary();
        if (op == '*')
            v *= r;
        else if (r == 0) {
            error = 2;
            return 0;
        } else
            v = op == '/' ? v / r : v % r;
    }
}

static int expr(void)
{
    int v = term();

    for (;;) {
        skip();
        if (*p == '+') {
            p++;
            v += term();
        } else if (*p == '-') {
            p++;
            v -= term();
        } else
            return v;
    }
}

int main(void)
{
    char line[128];

    while (fgets(line, sizeof line, stdin) != NULL) {
        int v;
        p = line;
        error = 0;
        v = expr();
        skip();
        if (*p != '\n' && *p != '\0')
            error = 1;
        if (error == 2)
            printf("division by zero\n");
        else if (error)
            printf("syntax error at column %d\n", (int)(p - line) + 1);
        else
            printf("%d\n", v);
    }
    return 0;
}
