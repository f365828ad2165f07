/* A tiny interpreter: a table of operations in structs holding function
   pointers, an assembler with strtok and atoi, a machine record. */
#include <stdio.h>
#include <string.h>
#include <stdlib.h>

/* Named before the struct is defined so that Handler can take a pointer to it. */
typedef struct machine Machine;
typedef void (*Handler)(Machine *, int);

struct machine {
    long acc;
    long regs[4];
    int pc;
    int halted;
    unsigned steps;
};

struct op {
    const char *name;
    Handler run;
    /* Tells assemble whether the next token is this operation's argument or another operation. */
    unsigned char takes_arg;
};

static void op_load(Machine *m, int a) { m->acc = a; }
/* The argument is a register number, masked to 0..3, whereas load and mul use theirs as a plain
   value. */
static void op_add(Machine *m, int a) { m->acc += m->regs[a & 3]; }
static void op_mul(Machine *m, int a) { m->acc *= a; }
static void op_store(Machine *m, int a) { m->regs[a & 3] = m->acc; }
static void op_dec(Machine *m, int a) { (void)a; m->regs[0]--; }
/* run adds 1 to pc after each handler, so the target is stored one short: jnz 4 sets 3 and
   execution goes on at 4. */
static void op_jnz(Machine *m, int a) { if (m->regs[0]) m->pc = a - 1; }
static void op_print(Machine *m, int a) { (void)a; printf("acc=%ld r=%ld,%ld,%ld,%ld\n", m->acc, m->regs[0], m->regs[1], m->regs[2], m->regs[3]); }
static void op_halt(Machine *m, int a) { (void)a; m->halted = 1; }

static const struct op ops[] = {
    {"load", op_load, 1}, {"add", op_add, 1}, {"mul", op_mul, 1},
    {"store", op_store, 1}, {"dec", op_dec, 0}, {"jnz", op_jnz, 1},
    {"print", op_print, 0}, {"halt", op_halt, 0},
};
#define NOPS (sizeof ops / sizeof ops[0])

struct insn { const struct op *op; int arg; };

static const struct op *lookup(const char *name)
{
    const struct op *p;
    for (p = ops; p < ops + NOPS; p++)
        if (!strcmp(p->name, name)) return p;
    return 0;
}

/* Returns the number of instructions, or -1 for an unknown name, a missing argument or more than
   max instructions. src must fit in 200 bytes with its null. */
static int assemble(const char *src, struct insn *code, int max)
{
    char buf[200], *t;
    int n = 0;
    /* strtok writes nulls into the text it splits, and the sources are string literals, so it
       works on a copy. */
    strcpy(buf, src);
    for (t = strtok(buf, " ;\n"); t != NULL; t = strtok(NULL, " ;\n")) {
        const struct op *o = lookup(t);
        if (!o) { printf("unknown op '%s'\n", t); return -1; }
        if (n >= max) return -1;
        code[n].op = o;
        code[n].arg = 0;
        if (o->takes_arg) {
            /* Continues the same scan as the loop, so the loop's next token is the one after the
               argument. */
            t = strtok(NULL, " ;\n");
            if (!t) { printf("missing argument for %s\n", o->name); return -1; }
            code[n].arg = atoi(t);
        }
        n++;
    }
    return n;
}

static void run(const struct insn *code, int n)
{
    Machine m;
    /* Starts pc, steps, halted and the registers at zero, which the loop below relies on. */
    memset(&m, 0, sizeof m);
    /* Ends on halt, on running past the last instruction or after 1000 steps, which stops a jnz
       loop that never reaches zero. The first program makes ten passes of five instructions, plus
       four before and two after: 56 steps. */
    while (!m.halted && m.pc < n && m.steps < 1000u) {
        const struct insn *i = &code[m.pc];
        (*i->op->run)(&m, i->arg);
        m.pc++;
        m.steps++;
    }
    printf("halted=%d pc=%d steps=%u\n", m.halted, m.pc, m.steps);
}

int main(void)
{
    static const char *progs[] = {
        "load 10; store 0; load 0; store 1; add 1; mul 3; store 1; dec; jnz 4; print; halt",
        "load 7; mul 1000; store 2; add 2; add 2; mul 10; print",
        "load 1; frob 2",
        "load",
    };
    struct insn code[32];
    int i, n;
    for (i = 0; i < (int)(sizeof progs / sizeof progs[0]); i++) {
        n = assemble(progs[i], code, 32);
        printf("program %d: %d instructions\n", i, n);
        /* A failed assembly is reported as -1 instructions and not run; the last two programs take
           this path. */
        if (n > 0) run(code, n);
    }
    return 0;
}
