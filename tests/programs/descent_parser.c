/* A recursive-descent parser and evaluator of long expressions: an enum
   of tokens, a switch per level, variables, ?: and error reports. */
#include <stdio.h>
#include <ctype.h>
#include <string.h>
#include <stdlib.h>

/* Evaluates each expression while parsing it, with no tree in between. next keeps one token of
   lookahead in the Lexer; a parsing function starts with its first token already there and leaves
   the first token it did not use. Precedence comes from the call chain expr, compare, sum, term,
   primary, with the tightest binding last. The first error is kept in the Lexer, and main checks
   it after the parse. */
typedef enum { T_NUM, T_IDENT, T_PLUS, T_MINUS, T_STAR, T_SLASH, T_LPAREN, T_RPAREN,
               T_ASSIGN, T_QUEST, T_COLON, T_LT, T_END, T_ERROR } Kind;

typedef struct {
    const char *p;
    Kind kind;
    long value;
    char name;
    int error;
} Lexer;

/* Kept between lines, so x = 1000 is still seen by later expressions. */
static long vars[26];

static void next(Lexer *lx)
{
    while (*lx->p == ' ') lx->p++;
    if (isdigit((unsigned char)*lx->p)) {
        lx->value = 0;
        while (isdigit((unsigned char)*lx->p)) lx->value = lx->value * 10 + (*lx->p++ - '0');
        lx->kind = T_NUM;
        return;
    }
    if (islower((unsigned char)*lx->p)) { lx->name = *lx->p++; lx->kind = T_IDENT; return; }
    switch (*lx->p) {
    /* Returns without moving p, so the end can be read again and again without passing the zero
       byte. */
    case '\0': lx->kind = T_END; return;
    case '+': lx->kind = T_PLUS; break;
    case '-': lx->kind = T_MINUS; break;
    case '*': lx->kind = T_STAR; break;
    case '/': lx->kind = T_SLASH; break;
    case '(': lx->kind = T_LPAREN; break;
    case ')': lx->kind = T_RPAREN; break;
    case '=': lx->kind = T_ASSIGN; break;
    case '?': lx->kind = T_QUEST; break;
    case ':': lx->kind = T_COLON; break;
    case '<': lx->kind = T_LT; break;
    default: lx->kind = T_ERROR; break;
    }
    lx->p++;
}

static long expr(Lexer *lx);

/* Reports only the first error of a line, because parsing goes on after it. p already stands past
   the current token, so the text shown is what follows that token. */
static void fail(Lexer *lx, const char *what)
{
    if (!lx->error) printf("  error: %s at '%s'\n", what, lx->p);
    lx->error = 1;
}

/* primary: NUM | IDENT [ "=" expr ] | "(" expr ")" | "-" primary */
static long primary(Lexer *lx)
{
    long v = 0;
    switch (lx->kind) {
    case T_NUM: v = lx->value; next(lx); break;
    case T_IDENT: {
        /* Saved before next, which overwrites lx->name when another variable follows. */
        char n = lx->name;
        next(lx);
        /* The right side is a whole expr, so a = b = c = 17 assigns from right to left. */
        if (lx->kind == T_ASSIGN) { next(lx); v = vars[n - 'a'] = expr(lx); }
        else v = vars[n - 'a'];
        break;
    }
    case T_LPAREN:
        next(lx);
        v = expr(lx);
        if (lx->kind != T_RPAREN) fail(lx, "expected )"); else next(lx);
        break;
    /* Recursing into primary makes the minus bind tighter than * and /: -(-(-5)) * 70000 is -5 *
       70000 = -350000. */
    case T_MINUS: next(lx); v = -primary(lx); break;
    default: fail(lx, "unexpected token"); break;
    }
    return v;
}

static long term(Lexer *lx)
{
    long v = primary(lx);
    while (lx->kind == T_STAR || lx->kind == T_SLASH) {
        /* The operator has to be saved, since next replaces lx->kind before the right operand is
           read. */
        Kind k = lx->kind;
        long r;
        next(lx);
        r = primary(lx);
        if (k == T_STAR) v *= r;
        else if (r == 0) { fail(lx, "divide by zero"); v = 0; }
        else v /= r;
    }
    return v;
}

static long sum(Lexer *lx)
{
    long v = term(lx);
    for (;;) {
        if (lx->kind == T_PLUS) { next(lx); v += term(lx); }
        else if (lx->kind == T_MINUS) { next(lx); v -= term(lx); }
        else return v;
    }
}

static long compare(Lexer *lx)
{
    long v = sum(lx);
    /* Gives 1 or 0 and groups from the left, so a second < compares that result. */
    while (lx->kind == T_LT) { next(lx); v = v < sum(lx); }
    return v;
}

/* expr: compare [ "?" expr ":" expr ] */
static long expr(Lexer *lx)
{
    long c = compare(lx), a, b;
    if (lx->kind != T_QUEST) return c;
    next(lx);
    /* Both branches are evaluated whatever c is, including any assignments in them; c only picks
       the value returned. */
    a = expr(lx);
    if (lx->kind != T_COLON) { fail(lx, "expected :"); return 0; }
    next(lx);
    b = expr(lx);
    return c ? a : b;
}

int main(void)
{
    static const char *const lines[] = {
        "1 + 2 * 3", "(1 + 2) * 3", "x = 1000", "y = x * x * 3", "y / 7 - -x",
        "x < y ? 111 : 222", "y < x ? 111 : x < 5 ? 333 : 444", "a = b = c = 17",
        "a + b + c", "8 / (4 - 4)", "(1 + 2", "3 $ 4", "-(-(-5)) * 70000",
    };
    size_t i;
    for (i = 0; i < sizeof lines / sizeof lines[0]; i++) {
        Lexer lx;
        long v;
        lx.p = lines[i];
        lx.error = 0;
        /* Loads the first token; expr would otherwise test a kind that was never set. */
        next(&lx);
        v = expr(&lx);
        /* expr stops at a token it cannot use: for "3 $ 4" it returns 3 with $ pending, which is
           caught here. */
        if (!lx.error && lx.kind != T_END) fail(&lx, "trailing input");
        if (!lx.error) printf("%-34s => %ld\n", lines[i], v);
        else printf("%-34s => error\n", lines[i]);
    }
    return 0;
}
