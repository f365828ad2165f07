#!/usr/bin/env python3
"""Generate a large, realistic C program in the dialect vek accepts.

The program uses only what vek's language offers (char and int, pointers, one-dimensional
arrays, functions without a return type defined K&R-style, decimal constants, character
constants and string literals) and stays inside every fixed capacity of the compiler:

  * 150 globals and 40 functions: 190 global names of the 199 the table holds; the program
    grows by lengthening the function bodies, never by adding names;
  * names of at most 8 characters, distinct in their first 8;
  * few, short locals, arguments and labels (the local table holds 250 bytes);
  * at most 6 string literals of at most 30 characters per function (800-byte queue);
  * loops and switches nested at most 5 deep (9 allowed), at most 8 cases per switch and
    at most 2 switches nested (60 active cases allowed);
  * moderate expressions, so one expression's text stays well inside the staging buffer;
  * lines well under 100 characters (128 allowed);
  * locals only at the start of a block, no local initialisers; no locals in a block inside
    a switch body; functions that use goto declare no locals in nested blocks.

The same program is accepted by gcc -std=gnu89, tcc and bcc, so it can be fed to all of
them side by side. The output depends only on the requested line count and the seed.

Usage: gen_program.py LINES [--seed N] [-o FILE]
"""

import argparse
import sys

NUM_FUNCS = 40
MAX_LOOP_NEST = 5
MAX_DEPTH = 4
MAX_LITERALS = 6
MAX_CASES = 8
IND = "    "  # one level of indentation

WORDS = ("alpha beta gamma delta token count value error line input output buffer "
         "table entry list next last first size mode flag state done ready").split()


class Rng:
    """xorshift64*: a tiny generator whose sequence never depends on the Python version."""

    def __init__(self, seed):
        self.s = (seed * 0x9E3779B97F4A7C15 + 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF
        if self.s == 0:
            self.s = 1

    def next(self):
        x = self.s
        x ^= (x >> 12)
        x ^= (x << 25) & 0xFFFFFFFFFFFFFFFF
        x ^= (x >> 27)
        self.s = x
        return ((x * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF) >> 32

    def below(self, n):
        return self.next() % n

    def chance(self, percent):
        return self.below(100) < percent

    def pick(self, seq):
        return seq[self.below(len(seq))]


class Globals:
    """The 150 file-level objects: their names, kinds and sizes."""

    def __init__(self, rng):
        self.ints = ["v%d" % i for i in range(60)]
        self.chars = ["c%d" % i for i in range(20)]
        self.int_arrays = [("ia%d" % i, 8 << (i % 4)) for i in range(20)]  # 8..64 elements
        self.char_arrays = [("ca%d" % i, 16 << (i % 3)) for i in range(20)]  # 16..64 bytes
        self.int_ptrs = ["ip%d" % i for i in range(15)]
        self.char_ptrs = ["cp%d" % i for i in range(15)]
        self.rng = rng

    def count(self):
        return (len(self.ints) + len(self.chars) + len(self.int_arrays) + len(self.char_arrays)
                + len(self.int_ptrs) + len(self.char_ptrs))

    def declarations(self):
        r = self.rng
        out = ["/* globals: counters, flags, tables and cursors */"]
        ints = self.ints
        for i in range(0, len(ints), 6):
            group = ints[i:i + 6]
            if i % 12 == 0:
                out.append("int %s;" % ", ".join(group))
            else:
                for name in group:
                    if r.chance(50):
                        out.append("int %s = %d;" % (name, r.below(1000)))
                    else:
                        out.append("int %s;" % name)
        for i in range(0, len(self.chars), 5):
            out.append("char %s;" % ", ".join(self.chars[i:i + 5]))
        for name, size in self.int_arrays:
            if r.chance(25):
                vals = ", ".join(str(r.below(500)) for _ in range(4))
                out.append("int %s[%d] = {%s};" % (name, size, vals))
            else:
                out.append("int %s[%d];" % (name, size))
        for k, (name, size) in enumerate(self.char_arrays):
            if k % 5 == 0:
                out.append('char %s[%d] = "%s";' % (name, size, r.pick(WORDS)))
            else:
                out.append("char %s[%d];" % (name, size))
        for i in range(0, len(self.int_ptrs), 5):
            out.append("int *%s;" % ", *".join(self.int_ptrs[i:i + 5]))
        for k, name in enumerate(self.char_ptrs):
            if k % 4 == 0:
                out.append('char *%s = "%s %s";' % (name, r.pick(WORDS), r.pick(WORDS)))
            else:
                out.append("char *%s;" % name)
        return out


class Func:
    """Signature of one generated function: its name and argument kinds."""

    KINDS = ("int", "cptr", "iptr")

    def __init__(self, index, rng):
        self.name = "main" if index == NUM_FUNCS - 1 else "f%d" % index
        self.args = [] if self.name == "main" else [
            rng.pick(self.KINDS) for _ in range(index % 4)]
        self.uses_goto = index % 5 == 2


class Body:
    """State while one function body is generated."""

    def __init__(self, func):
        self.func = func
        self.int_vars = ["i", "j", "k", "n", "t"]
        self.cptrs = ["p", "s"]
        self.iptrs = ["q"]
        self.literals = 0
        self.labels = 0
        self.pending_gotos = []
        for name, kind in zip("abc", func.args):
            {"int": self.int_vars, "cptr": self.cptrs, "iptr": self.iptrs}[kind].append(name)


class Generator:
    def __init__(self, lines, seed):
        self.r = Rng(seed)
        self.target = lines
        self.g = Globals(self.r)
        self.funcs = [Func(i, self.r) for i in range(NUM_FUNCS)]
        self.macros = [("NBUF", 64), ("LIMIT", 100), ("STEP", 3), ("MASK", 15), ("EOL", 10)]

    # ---- expressions -------------------------------------------------------------------

    def const(self):
        r = self.r
        c = r.below(10)
        if c < 5:
            return str(r.below(10))
        if c < 7:
            return str(r.below(1000))
        if c < 8:
            return self.macros[r.below(len(self.macros))][0]
        return r.pick(("'a'", "'z'", "'0'", "' '", "'\\n'", "'\\t'", "'\\0'", "'x'"))

    def index(self, b, size):
        r = self.r
        c = r.below(4)
        if c == 0:
            return str(r.below(size))
        if c == 1:
            return r.pick(b.int_vars[:4])
        return "%s & %d" % (r.pick(b.int_vars), size - 1)

    def atom(self, b):
        r = self.r
        g = self.g
        c = r.below(20)
        if c < 6:
            return r.pick(b.int_vars)
        if c < 9:
            return self.const()
        if c < 12:
            return r.pick(g.ints)
        if c == 12:
            return r.pick(g.chars)
        if c < 15:
            name, size = r.pick(g.int_arrays)
            return "%s[%s]" % (name, self.index(b, size))
        if c == 15:
            name, size = r.pick(g.char_arrays)
            return "%s[%s]" % (name, self.index(b, size))
        if c == 16:
            return "*" + r.pick(b.cptrs)
        if c == 17:
            return "%s[%s]" % (r.pick(b.iptrs), self.index(b, 8))
        if c == 18:
            return "w[%s]" % self.index(b, 32)
        return "m[%s]" % self.index(b, 16)

    def expr(self, b, depth=0):
        r = self.r
        c = r.below(10)
        if depth >= 2 or c < 3:
            return self.atom(b)
        if c < 8:
            op = r.pick(("+", "+", "-", "-", "*", "&", "|", "^", "/", "%", "<<", ">>"))
            left = self.expr(b, depth + 1)
            if op in ("/", "%"):
                right = str(1 + r.below(9))
            elif op in ("<<", ">>"):
                right = str(1 + r.below(4))
            else:
                right = self.expr(b, depth + 1)
            text = "%s %s %s" % (left, op, right)
            return "(%s)" % text if depth > 0 else text
        if c == 8:
            return r.pick(("-", "!", "~")) + self.atom(b)
        return self.call(b, simple=True)

    def cond(self, b):
        r = self.r
        c = r.below(10)
        rel = r.pick(("<", "<=", ">", ">=", "==", "!="))
        if c < 5:
            return "%s %s %s" % (self.atom(b), rel, self.atom(b))
        if c < 7:
            rel2 = r.pick(("<", ">", "==", "!="))
            return "%s %s %s %s %s %s %s" % (
                self.atom(b), rel, self.atom(b), r.pick(("&&", "||")),
                self.atom(b), rel2, self.const())
        if c < 8:
            return "*%s" % r.pick(b.cptrs)
        if c < 9:
            return "!" + r.pick(b.int_vars)
        return "%s %s %s" % (self.expr(b, 1), rel, self.atom(b))

    def call(self, b, simple=False):
        r = self.r
        f = r.pick(self.funcs[:-1])
        args = []
        for kind in f.args:
            if kind == "int":
                args.append(self.atom(b) if simple else self.expr(b, 1))
            elif kind == "cptr":
                args.append(r.pick(b.cptrs + ["w", r.pick(self.g.char_arrays)[0]]))
            else:
                args.append(r.pick(b.iptrs + ["m", r.pick(self.g.int_arrays)[0]]))
        return "%s(%s)" % (f.name, ", ".join(args))

    def int_lvalue(self, b):
        r = self.r
        c = r.below(10)
        if c < 5:
            return r.pick(b.int_vars)
        if c < 7:
            return r.pick(self.g.ints)
        if c < 8:
            name, size = r.pick(self.g.int_arrays)
            return "%s[%s]" % (name, self.index(b, size))
        if c < 9:
            return "m[%s]" % self.index(b, 16)
        return "*" + r.pick(b.iptrs)

    def char_value(self, b):
        """An operand stored into a char: a number that fits, or any other operand."""
        text = self.expr(b, 1)
        return str(int(text) % 128) if text.isdigit() else text

    def literal(self, b):
        r = self.r
        b.literals += 1
        words = " ".join(r.pick(WORDS) for _ in range(1 + r.below(3)))
        return '"%s%s"' % (words[:26], r.pick(("", "\\n", ": ", "\\t")))

    # ---- statements --------------------------------------------------------------------

    def simple(self, b, ind, comments=True):
        r = self.r
        c = r.below(40 if comments else 36)
        if c < 14:
            op = r.pick(("=", "=", "=", "=", "+=", "-=", "|=", "&="))
            return [ind + "%s %s %s;" % (self.int_lvalue(b), op, self.expr(b))]
        if c < 17:
            return [ind + "%s%s;" % (r.pick(b.int_vars), r.pick(("++", "--")))]
        if c < 18:
            return [ind + "%s%s;" % (r.pick(("++", "--")), r.pick(self.g.ints))]
        if c < 21:
            return [ind + "%s = %s;" % (r.pick(b.int_vars), self.call(b))]
        if c < 23:
            return [ind + self.call(b) + ";"]
        if c < 25:
            p = r.pick(b.cptrs)
            x = r.below(4)
            if x == 0:
                return [ind + "%s = %s;" % (p, r.pick(self.g.char_arrays)[0])]
            if x == 1:
                return [ind + "%s = w + (%s);" % (p, self.index(b, 32))]
            if x == 2:
                return [ind + "*%s++ = %s;" % (p, r.pick(("'a'", "' '", "ch", str(r.below(100)))))]
            return [ind + "%s = %s;" % (p, r.pick(self.g.char_ptrs))]
        if c < 27:
            q = r.pick(b.iptrs)
            x = r.below(3)
            if x == 0:
                name, size = r.pick(self.g.int_arrays)
                return [ind + "%s = &%s[%s];" % (q, name, self.index(b, size))]
            if x == 1:
                return [ind + "%s = %s + %d;" % (q, q, 1 + r.below(3))]
            return [ind + "%s = %s;" % (r.pick(self.g.int_ptrs), q)]
        if c < 29:
            return [ind + "%s = %s;" % (r.pick(self.g.chars + ["ch"]),
                                        r.pick(("*p++", "*s", "ch", str(self.r.below(128)),
                                                "'a'", "'\\n'")))]
        if c < 31:
            name, size = r.pick(self.g.char_arrays)
            return [ind + "%s[%s] = %s;" % (name, self.index(b, size), self.char_value(b))]
        if c < 33:
            return [ind + "w[%s] = %s;" % (self.index(b, 32), self.char_value(b))]
        if c < 34 and b.literals < MAX_LITERALS:
            return [ind + "%s = %s;" % (r.pick(b.cptrs), self.literal(b))]
        if c < 36:
            return [ind + "%s = %s;" % (r.pick(b.int_vars),
                                        "%s || %s" % (self.cond(b), self.atom(b)))]
        if c < 37:
            return [ind + "/* %s %s */" % (r.pick(WORDS), r.pick(WORDS))]
        return [ind + "%s = %s; /* %s */" % (r.pick(b.int_vars), self.expr(b), r.pick(WORDS))]

    def block(self, b, ind, depth, loops, in_switch, in_loop, max_stmts):
        """A braced list of statements; returns its lines, the "{" on the caller's line."""
        r = self.r
        lines = []
        if (not b.func.uses_goto and not in_switch and depth > 0 and r.chance(15)):
            lines.append(ind + IND + "int u, v;")
            saved = b.int_vars
            b.int_vars = b.int_vars + ["u", "v"]
            lines.append(ind + IND + "u = %s;" % self.expr(b))
        else:
            saved = None
        for _ in range(1 + r.below(max_stmts)):
            lines += self.stmt(b, ind + IND, depth + 1, loops, in_switch, in_loop)
        if saved is not None:
            b.int_vars = saved
        lines.append(ind + "}")
        return lines

    def stmt(self, b, ind, depth, loops, in_switch, in_loop):
        r = self.r
        c = r.below(100)
        deep = depth >= MAX_DEPTH
        if deep or c < 50:
            if in_loop and r.chance(4):
                return [ind + "if (%s) %s;" % (self.cond(b), r.pick(("break", "continue")))]
            if b.func.uses_goto and r.chance(3) and b.labels < 4:
                b.labels += 1
                lab = "lab%d" % b.labels
                b.pending_gotos.append(lab)
                return [ind + "if (%s) goto %s;" % (self.cond(b), lab)]
            return self.simple(b, ind)
        if c < 65:
            lines = [ind + "if (%s) {" % self.cond(b)]
            body = self.block(b, ind, depth, loops, in_switch, in_loop, 4)
            if r.chance(40):
                body[-1] = ind + "} else {"
                lines += body
                lines += self.block(b, ind, depth, loops, in_switch, in_loop, 3)
            else:
                lines += body
            return lines
        if c < 68:
            return ([ind + "if (%s)" % self.cond(b)] + self.simple(b, ind + IND, False)
                    + [ind + "else"] + self.simple(b, ind + IND, False))
        if loops >= MAX_LOOP_NEST:
            return self.simple(b, ind)
        if c < 76:
            v = r.pick(b.int_vars[:4])
            limit = r.pick((str(1 + r.below(50)), "n", "LIMIT", r.pick(self.g.ints)))
            lines = [ind + "for (%s = 0; %s < %s; %s++) {" % (v, v, limit, v)]
            return lines + self.block(b, ind, depth, loops + 1, in_switch, True, 5)
        if c < 82:
            lines = [ind + "while (%s) {" % self.cond(b)]
            return lines + self.block(b, ind, depth, loops + 1, in_switch, True, 5)
        if c < 85:
            lines = [ind + "do {"]
            lines += self.block(b, ind, depth, loops + 1, in_switch, True, 4)
            lines[-1] = ind + "} while (%s);" % self.cond(b)
            return lines
        if c < 92 and in_switch < 2:
            return self.switch(b, ind, depth, loops, in_switch, in_loop)
        if c < 96:
            return [ind + "if (%s)" % self.cond(b),
                    ind + IND + "return %s;" % self.expr(b)]
        return self.simple(b, ind)

    def switch(self, b, ind, depth, loops, in_switch, in_loop):
        r = self.r
        n = 2 + r.below(MAX_CASES - 1)
        values = sorted(set(r.below(40) for _ in range(n)))
        lines = [ind + "switch (%s) {" % r.pick((r.pick(b.int_vars), r.pick(self.g.ints),
                                               "*" + r.pick(b.cptrs)))]
        for v in values:
            lines.append(ind + "case %d:" % v)
            for _ in range(1 + r.below(3)):
                lines += self.stmt(b, ind + IND, depth + 1, loops + 1, in_switch + 1, in_loop)
            lines.append(ind + IND + "break;")
        if r.chance(60):
            lines.append(ind + "default:")
            lines += self.simple(b, ind + IND, False)
        lines.append(ind + "}")
        return lines

    # ---- functions ---------------------------------------------------------------------

    def fill_body(self, b, lines, budget):
        """Statements after a function's declarations until it has `budget` lines (the
        closing lines left over), with the labels its gotos name placed among them."""
        r = self.r
        goal = budget - 2
        while len(lines) < goal:
            if goal - len(lines) < 60:
                lines += self.simple(b, IND)
            else:
                lines += self.stmt(b, IND, 0, 0, 0, False)
            while b.pending_gotos and r.chance(30):
                lines.append("%s:" % b.pending_gotos.pop(0))
                lines += self.simple(b, IND)
        for lab in b.pending_gotos:
            lines.append("%s:" % lab)
            lines += self.simple(b, IND)

    def function(self, f, budget):
        r = self.r
        b = Body(f)
        arg_names = "abc"[:len(f.args)]
        lines = ["", "/* %s: %s the %s */" % (f.name, r.pick(WORDS), r.pick(WORDS))]
        lines.append("%s(%s)" % (f.name, ", ".join(arg_names)))
        for name, kind in zip(arg_names, f.args):
            lines.append({"int": "int %s;", "cptr": "char *%s;", "iptr": "int *%s;"}[kind] % name)
        lines.append("{")
        lines.append(IND + "int i, j, k, n, t;")
        lines.append(IND + "char *p, *s, ch;")
        lines.append(IND + "int *q;")
        lines.append(IND + "char w[32];")
        lines.append(IND + "int m[16];")
        lines.append(IND + "i = j = k = t = 0;")
        lines.append(IND + "n = %s;" % r.pick(("LIMIT", "NBUF", str(1 + r.below(100)))))
        lines.append(IND + "p = s = w;")
        lines.append(IND + "q = m;")
        self.fill_body(b, lines, budget)
        lines.append(IND + "return %s;" % self.expr(b))
        lines.append("}")
        return lines

    def program(self):
        out = ["/* generated benchmark program: %d lines requested */" % self.target]
        for name, value in self.macros:
            out.append("#define %s %d" % (name, value))
        out += self.g.declarations()
        per_func = max(12, (self.target - len(out)) // NUM_FUNCS)
        for f in self.funcs:
            out += self.function(f, per_func)
        return out


def main(generator=None, description=None):
    """The command line of a generator: the Generator class's own, or another's."""
    ap = argparse.ArgumentParser(description=description or __doc__.split("\n")[0])
    ap.add_argument("lines", type=int, help="approximate number of source lines")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-o", "--output", help="output file (default standard output)")
    args = ap.parse_args()
    gen = (generator or Generator)(args.lines, args.seed)
    text = "\n".join(gen.program()) + "\n"
    if args.output:
        with open(args.output, "w") as fh:
            fh.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
