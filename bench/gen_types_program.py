#!/usr/bin/env python3
"""Generate a large C program that uses C's types, for vek -c beside tcc.

The program of gen_program.py, grown into the C that vek compiles with -c: every function
has a prototype at the top and an ANSI definition with its return type (int, unsigned,
char *, void; some static); the globals add unsigned, short, unsigned char, long and
unsigned long objects, typedef names, an enum, a two-dimensional array and an array of
strings; the bodies declare their locals with initialisers, after statements and in
`for (int k = 0; ...)`, keep a static local, and their expressions add casts, sizeof, ?:,
the comma operator, enum constants, unsigned division, remainder, shifts and comparisons,
long arithmetic, compound assignments, shifts and comparisons, and the members of a
struct (global, in an array, through a pointer and a local one) and of a union.

Every statement and brace stands on a line of its own, the names stay distinct in their
first 8 characters, and the program is accepted by gcc -std=c99, tcc and vek -c. The output
depends only on the requested line count and the seed.

Usage: gen_types_program.py LINES [--seed N] [-o FILE]
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_program  # noqa: E402
from gen_program import IND, NUM_FUNCS, WORDS  # noqa: E402

ENUM = ("M_OFF", "M_ON", "M_AUTO", "M_LAST")
RETURN = re.compile(r"^(\s*)return (.*);$")


class TypedGlobals(gen_program.Globals):
    """gen_program's globals and the typed ones."""

    def __init__(self, rng):
        super().__init__(rng)
        self.unsigneds = ["u%d" % i for i in range(20)]
        self.shorts = ["h%d" % i for i in range(10)]
        self.bytes = ["b%d" % i for i in range(6)]
        self.longs = ["l%d" % i for i in range(8)] + ["ul%d" % i for i in range(4)]

    def declarations(self):
        r = self.rng
        out = super().declarations()
        out.append("/* typed globals */")
        out.append("typedef unsigned int uword;")
        out.append("typedef char *text;")
        out.append("enum mode { M_OFF, M_ON = 4, M_AUTO, M_LAST = 9 };")
        for k, name in enumerate(self.unsigneds):
            if k % 3 == 0:
                out.append("uword %s = %du;" % (name, 30000 + r.below(30000)))
            else:
                out.append("static unsigned %s;" % name)
        for name in self.shorts:
            out.append("short %s = %d;" % (name, r.below(2000) - 1000))
        out.append("unsigned char %s;" % ", ".join(self.bytes))
        for name in self.longs:
            out.append("%s %s = %dL;" % ("unsigned long" if name[0] == "u" else "long", name,
                                         r.below(2000000000)))
        out.append("int grid[8][16];")
        out.append("struct rec { int count; char tag[8]; long total; struct rec *next; };")
        out.append("struct rec recs[8], *rp = recs;")
        out.append("union cell { int i; char c[2]; } cells[4];")
        out.append("enum mode gmode = M_ON;")
        out.append("static const char *names[] = {%s};" %
                   ", ".join('"%s"' % w for w in WORDS[:8]))
        return out


class TypedFunc(gen_program.Func):
    """A signature with a return type and typed parameters."""

    RETURNS = ("int", "int", "unsigned", "char *", "void")

    def __init__(self, index, rng):
        super().__init__(index, rng)
        self.returns = "int" if self.name == "main" else rng.pick(self.RETURNS)
        self.static = self.name != "main" and index % 3 == 1

    def prototype(self, named):
        kinds = {"int": "int %s", "cptr": "char *%s", "iptr": "int *%s"}
        params = [(kinds[kind] % (name if named else "")).strip()
                  for name, kind in zip("abc", self.args)]
        return "%s%s %s(%s)" % ("static " if self.static else "", self.returns, self.name,
                                ", ".join(params) or "void")


class TypedGenerator(gen_program.Generator):
    def __init__(self, lines, seed):
        super().__init__(lines, seed)
        self.g = TypedGlobals(self.r)
        self.funcs = [TypedFunc(i, self.r) for i in range(NUM_FUNCS)]

    # ---- expressions -------------------------------------------------------------------

    def atom(self, b):
        r = self.r
        c = r.below(30)
        if c < 20:
            return super().atom(b)
        g = self.g
        if c < 22:
            return r.pick(g.unsigneds + ["uu"])
        if c < 23:
            return r.pick(g.shorts)
        if c < 24:
            return r.pick(g.bytes)
        if c < 25:
            return "grid[%s][%s]" % (self.index(b, 8), self.index(b, 16))
        if c < 26:
            return r.pick(ENUM)
        if c < 27:
            return r.pick(("sizeof(int)", "sizeof w", "sizeof(uword)", "sizeof m / sizeof m[0]",
                           "sizeof(char *)"))
        if c < 28:
            return "(%s)%s" % (r.pick(("int", "unsigned", "char", "short", "unsigned char")),
                               super().atom(b))
        if c < 29:
            return "names[%s]" % self.index(b, 8) + "[0]"
        x = r.below(8)
        if x < 2:
            return "(int)(%s >> %d)" % (r.pick(g.longs), r.below(24))
        if x < 3:
            return "recs[%s].count" % self.index(b, 8)
        if x < 4:
            return "rp->%s" % r.pick(("count", "tag[%s]" % self.index(b, 8), "next->count"))
        if x < 5:
            return "cells[%s].%s" % (self.index(b, 4), r.pick(("i", "c[0]", "c[1]")))
        if x < 6:
            return "own.%s" % r.pick(("count", "tag[%s]" % self.index(b, 8)))
        return "st"

    def expr(self, b, depth=0):
        r = self.r
        c = r.below(14)
        if c < 10 or depth >= 2:
            return super().expr(b, depth)
        if c < 12:
            text = "%s ? %s : %s" % (self.cond(b), self.atom(b), self.atom(b))
        elif c < 13:
            u = r.pick(self.g.unsigneds + ["uu"])
            text = "%s %s %s" % (u, r.pick(("/", "%", ">>", "<<")), 1 + r.below(7))
        else:
            text = "(%s, %s)" % (self.atom(b), self.atom(b))
        return "(%s)" % text if depth > 0 else text

    def cond(self, b):
        r = self.r
        if r.chance(15):
            u = r.pick(self.g.unsigneds + ["uu"])
            return "%s %s %s" % (u, r.pick(("<", ">", "<=", ">=")), r.pick(
                ("%du" % r.below(60000), r.pick(self.g.unsigneds), "uu")))
        if r.chance(5):
            return "gmode == %s" % r.pick(ENUM)
        if r.chance(5):
            return "%s %s %dL" % (r.pick(self.g.longs), r.pick(("<", ">", "!=")),
                                  r.below(100000000))
        return super().cond(b)

    def call(self, b, simple=False):
        # A void function has no value: expressions call the others.
        r = self.r
        text = super().call(b, simple)
        name = text[:text.index("(")]
        f = next(f for f in self.funcs if f.name == name)
        if f.returns == "void":
            return "(%s, %s)" % (text, self.atom(b))
        if f.returns == "char *":
            return "*" + text
        return text

    # ---- statements --------------------------------------------------------------------

    def simple(self, b, ind, comments=True):
        r = self.r
        c = r.below(24)
        if c < 15:
            return super().simple(b, ind, comments)
        g = self.g
        if c < 16:
            return [ind + r.pick(("rp = &recs[%s];" % self.index(b, 8),
                                  "rp->count = %s;" % self.expr(b),
                                  "recs[%s].total += %s;" % (self.index(b, 8), self.atom(b)),
                                  "rp->next = rp + 1;",
                                  "own.next = rp;",
                                  "own.count += %s;" % self.atom(b),
                                  "cells[%s].i = %s;" % (self.index(b, 4), self.expr(b))))]
        c -= 2
        if c < 16:
            return [ind + "%s = %s %s %s;" % (r.pick(g.longs), r.pick(g.longs),
                                              r.pick(("+", "-", "*", "/", "%", "&", "|", "^")),
                                              r.pick((r.pick(g.longs), "%dL" % (1 + r.below(
                                                  99999)), "(long)(%s)" % self.atom(b))))]
        if c < 17:
            return [ind + "%s %s %s;" % (r.pick(g.longs), r.pick(("+=", "-=", "<<=", ">>=")),
                                         r.pick(("1", "3", "(long)" + self.atom(b))))]
        if c < 18:
            return [ind + "%s = %s;" % (r.pick(self.g.unsigneds + ["uu"]), self.expr(b))]
        if c < 19:
            return [ind + "%s = (short)(%s);" % (r.pick(self.g.shorts), self.expr(b))]
        if c < 20:
            return [ind + "st += %s;" % self.atom(b)]
        if c < 21:
            return [ind + "gmode = %s;" % r.pick(ENUM)]
        return [ind + "%s = (%s)(%s);" % (r.pick(self.g.bytes), "unsigned char", self.expr(b))]

    def stmt(self, b, ind, depth, loops, in_switch, in_loop):
        r = self.r
        if (loops < gen_program.MAX_LOOP_NEST and not in_switch and not b.func.uses_goto
                and r.chance(5)):
            # A loop variable of its own, declared in the for.
            lines = [ind + "for (int e = 0; e < %s; e++) {" % r.pick(("8", "n", "M_LAST"))]
            saved = b.int_vars
            b.int_vars = b.int_vars + ["e"]
            lines += self.block(b, ind, depth, loops + 1, in_switch, True, 4)
            b.int_vars = saved
            return lines
        return super().stmt(b, ind, depth, loops, in_switch, in_loop)

    # ---- functions ---------------------------------------------------------------------

    def function(self, f, budget):
        r = self.r
        b = gen_program.Body(f)
        lines = ["", "/* %s: %s the %s */" % (f.name, r.pick(WORDS), r.pick(WORDS))]
        lines.append(f.prototype(True))
        lines.append("{")
        lines.append(IND + "int i = 0, j = %d, k = 0, n = %s, t = 0;" % (
            r.below(50), r.pick(("LIMIT", "NBUF", str(1 + r.below(100))))))
        lines.append(IND + "char w[32];")
        lines.append(IND + "char *p = w, *s = w, ch = 'a';")
        lines.append(IND + "int m[16];")
        lines.append(IND + "int *q = m;")
        lines.append(IND + "static int st = 0;")
        lines.append(IND + "st++;")
        lines.append(IND + "uword uu = %du;" % r.below(65535))
        lines.append(IND + "struct rec own;")
        lines.append(IND + "own.count = st;")
        self.fill_body(b, lines, budget)
        # The early returns the statements hold, made to fit the function's type.
        if f.returns == "void":
            lines = [RETURN.sub(r"\1return;", line) for line in lines]
        elif f.returns == "char *":
            lines = [RETURN.sub(r"\1return (char *)(\2);", line) for line in lines]
        if f.returns == "void":
            lines.append(IND + "return;")
        elif f.returns == "char *":
            lines.append(IND + "return %s;" % r.pick(("p", "s", "names[%s]" % self.index(b, 8))))
        elif f.returns == "unsigned":
            lines.append(IND + "return (unsigned)(%s);" % self.expr(b))
        else:
            lines.append(IND + "return %s;" % self.expr(b))
        lines.append("}")
        return lines

    def program(self):
        out = ["/* generated benchmark program of C's types: %d lines requested */"
               % self.target]
        for name, value in self.macros:
            out.append("#define %s %d" % (name, value))
        out += self.g.declarations()
        out.append("/* prototypes */")
        for f in self.funcs:
            out.append(f.prototype(False) + ";")
        per_func = max(14, (self.target - len(out)) // NUM_FUNCS)
        for f in self.funcs:
            out += self.function(f, per_func)
        return out


def main():
    gen_program.main(TypedGenerator, __doc__.split("\n")[0])


if __name__ == "__main__":
    main()
