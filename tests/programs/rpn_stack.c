/* An RPN calculator on longs: a struct stack, an enum of results with a
   table of messages, strtok and strtol. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>

#define DEPTH 16

typedef struct stack {
    long items[DEPTH];
    /* Counts the values held and is also the index of the next free slot, so the latest value is
       items[top - 1]. */
    int top;
    const char *name;
} Stack;

enum status { OK, UNDERFLOW, OVERFLOW, DIVZERO, BADTOKEN };

/* Indexed by enum status, so the order here must match the enum. */
static const char *const messages[] = {
    "ok", "stack underflow", "stack overflow", "division by zero", "bad token"
};

static enum status push(Stack *s, long v)
{
    if (s->top >= DEPTH) return OVERFLOW;
    s->items[s->top++] = v;
    return OK;
}

static enum status pop(Stack *s, long *v)
{
    if (s->top <= 0) return UNDERFLOW;
    *v = s->items[--s->top];
    return OK;
}

static enum status apply(Stack *s, int op)
{
    long a, b;
    enum status st;
    if ((st = pop(s, &b)) != OK) return st;
    /* The right operand comes off first, so "5 3 -" gives 2. Nothing popped is put back on an
       error: "1 0 /" and "3 4 #" both end at depth 0. */
    if ((st = pop(s, &a)) != OK) return st;
    switch (op) {
    case '+': a += b; break;
    case '-': a -= b; break;
    case '*': a *= b; break;
    case '/':
    case '%':
        if (b == 0) return DIVZERO;
        a = op == '/' ? a / b : a % b;
        break;
    case '&': a &= b; break;
    case '|': a |= b; break;
    case '^': a ^= b; break;
    case '<': a <<= (int)b; break;
    case '>': a >>= (int)b; break;
    default: return BADTOKEN;
    }
    return push(s, a);
}

static enum status eval(Stack *s, char *line)
{
    char *tok;
    enum status st = OK;
    s->top = 0;
    for (tok = strtok(line, " \t\n"); tok && st == OK; tok = strtok(NULL, " \t\n")) {
        /* A minus sign counts as part of a number only when a digit follows; a lone "-" goes on to
           apply as an operator. Base 0 lets strtol take 0x7fff as hexadecimal. */
        if (isdigit((unsigned char)tok[0]) ||
            (tok[0] == '-' && isdigit((unsigned char)tok[1])))
            st = push(s, strtol(tok, NULL, 0));
        else if (strcmp(tok, "dup") == 0) {
            long v;
            /* With 16 values held, the first push refills the popped slot and the second returns
               OVERFLOW, leaving the stack as it was. */
            if ((st = pop(s, &v)) == OK && (st = push(s, v)) == OK) st = push(s, v);
        } else if (strcmp(tok, "swap") == 0) {
            long x, y;
            if ((st = pop(s, &x)) == OK && (st = pop(s, &y)) == OK) {
                /* Cannot overflow, as the two pops have just freed two slots. */
                push(s, x);
                st = push(s, y);
            }
        } else if (tok[1] == '\0')
            st = apply(s, tok[0]);
        else
            st = BADTOKEN;
    }
    return st;
}

int main(void)
{
    static const char *const programs[] = {
        "3 4 + 5 *",
        "100000 3 /",
        "-100000 7 %",
        "2 dup * dup * dup *",
        "1 20 <",
        "0x7fff 1 + 0xffff &",
        "-65536 4 >",
        "1 0 /",
        "+",
        "5 6 swap -",
        "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
        "3 4 #",
        "12345678 100 * 1000 /"
    };
    Stack s;
    char line[80];
    unsigned i;
    s.name = "main";
    for (i = 0; i < sizeof programs / sizeof *programs; i++) {
        enum status st;
        /* strtok writes terminators into its input, so it works on a copy; each program must fit
           in 80 bytes with its terminator. */
        strcpy(line, programs[i]);
        st = eval(&s, line);
        /* A program must leave exactly one value; with more left over it prints "ok" and the depth
           instead. */
        if (st == OK && s.top == 1)
            printf("%-32s = %ld\n", programs[i], s.items[0]);
        else
            printf("%-32s : %s (depth %d)\n", programs[i], messages[st], s.top);
    }
    return 0;
}
