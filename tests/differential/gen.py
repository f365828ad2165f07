#!/usr/bin/env python3
"""Generates a random program in the vek dialect together with the
output and exit status it must produce.

The program is built as a small tree, written out as source text, and run by
the evaluator below with the target's exact arithmetic: int is 16-bit two's
complement and wraps, a char store keeps the low byte as a signed value, a
char is widened with its sign, division truncates toward zero, shifts right
copy the sign, && and || stop early, operands and arguments are evaluated
left to right. Divisors are made odd (never zero) and shift counts masked to
0..15 by construction; the rare program whose run would still give a
quotient the 8086 cannot hold (-32768 among them), or run too long, is
discarded and the next one is drawn from
the same seed, so every seed yields one program deterministically.

Every capacity of the dialect is respected: short lines, few names, no more
than three nested loops, at most eight cases per switch, expressions small
enough for the staging buffer, no string literals.

    gen.py SEED [--out PROG.c] [--expect PROG.out]  (default: both to stdout)
"""
import argparse
import random
import sys

MAX_STEPS = 60000  # evaluator steps a program may take; keeps runs short
MAX_LINE = 120  # a source line is read as at most 126 characters with its line feed


def wrap(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def wrap8(v):
    v &= 0xFF
    return v - 0x100 if v & 0x80 else v


class Fault(Exception):
    """The generated program would fault or run too long; draw another."""


class Break(Exception):
    pass


class Continue(Exception):
    pass


class Return(Exception):
    def __init__(self, value):
        self.value = value


def divide(a, b):
    if b == 0:
        raise Fault("division by zero")
    q = abs(a) // abs(b)
    q = q if (a < 0) == (b < 0) else -q
    # The 8086's IDIV faults on a quotient outside -32767..32767 (-32768 too).
    if not -32767 <= q <= 32767:
        raise Fault("quotient overflow")
    return q


BINARY = {
    "+": lambda a, b: wrap(a + b),
    "-": lambda a, b: wrap(a - b),
    "*": lambda a, b: wrap(a * b),
    "/": divide,
    "%": lambda a, b: wrap(a - divide(a, b) * b),
    "&": lambda a, b: a & b,
    "|": lambda a, b: a | b,
    "^": lambda a, b: a ^ b,
    "<<": lambda a, b: wrap(a << b),
    ">>": lambda a, b: a >> b,
    "==": lambda a, b: int(a == b),
    "!=": lambda a, b: int(a != b),
    "<": lambda a, b: int(a < b),
    "<=": lambda a, b: int(a <= b),
    ">": lambda a, b: int(a > b),
    ">=": lambda a, b: int(a >= b),
}
UNARY = {"-": lambda a: wrap(-a), "~": lambda a: ~a, "!": lambda a: int(a == 0)}
COMPOUND = ["+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>"]
ARRAY_LEN = 8  # every array has 8 elements; indexes are masked with & 7


class Var:
    def __init__(self, name, ctype, scope, is_array=False):
        self.name, self.ctype, self.scope, self.is_array = name, ctype, scope, is_array


class Func:
    def __init__(self, name, params, locals_, body, result):
        self.name, self.params, self.locals, self.body, self.result = (
            name, params, locals_, body, result)


# ---------------------------------------------------------------------------
# Building the program tree.
# Expressions: ("num", v) ("var", Var) ("elem", Var, idx) ("deref", Var, idx)
# ("bin", op, a, b) ("logic", op, a, b) ("un", op, a) ("call", Func, args)
# ("set", Var|None, op, value, idx) ("step", Var, "++"|"--", prefix)
# Statements: ("expr", e) ("print", e) ("if", c, then, else) ("for", k, n, body)
# ("while", k, n, body) ("do", k, n, body) ("switch", e, cases, default)
# ("break",) ("continue",) ("block", locals, body) ("return", e)


class Builder:
    def __init__(self, rng):
        self.rng = rng
        self.globals = []
        self.funcs = []

    def pick(self, seq):
        return seq[self.rng.randrange(len(seq))]

    def chance(self, p):
        return self.rng.random() < p

    def constant(self):
        r = self.rng.random()
        if r < 0.5:
            return self.rng.randint(-20, 40)
        if r < 0.8:
            return self.rng.randint(-300, 1000)
        return self.rng.randint(-32768, 32767)

    def scalars(self, scope):
        return [v for v in scope if not v.is_array]

    def arrays(self, scope):
        return [v for v in scope if v.is_array]

    def expr(self, scope, budget, callable_funcs, lvalues):
        """An expression of at most `budget` nodes over the names in scope."""
        if budget <= 1:
            return self.leaf(scope)
        r = self.rng.random()
        if r < 0.45:
            op = self.pick(list(BINARY))
            left = self.expr(scope, budget // 2, callable_funcs, lvalues)
            right = self.expr(scope, budget // 2, callable_funcs, lvalues)
            if op in ("/", "%"):
                right = ("bin", "|", right, ("num", 1))  # odd, so never 0
            elif op in ("<<", ">>"):
                right = ("bin", "&", right, ("num", 15))
            return ("bin", op, left, right)
        if r < 0.55:
            return ("logic", self.pick(["&&", "||"]),
                    self.expr(scope, budget // 2, callable_funcs, lvalues),
                    self.expr(scope, budget // 2, callable_funcs, lvalues))
        if r < 0.65:
            return ("un", self.pick(list(UNARY)), self.expr(scope, budget - 1, callable_funcs,
                                                             lvalues))
        if r < 0.75 and callable_funcs:
            f = self.pick(callable_funcs)
            share = max(1, (budget - 1) // max(1, len(f.params)))
            return ("call", f, [self.expr(scope, min(share, 3), callable_funcs, lvalues)
                                for _ in f.params])
        # Assignments used as values only name ints: the value of a char
        # assignment is the right side as computed, not the byte stored.
        ints = [v for v in lvalues if v.ctype == "int"]
        if r < 0.83 and ints:
            v = self.pick(ints)
            if self.chance(0.5):
                return ("step", v, self.pick(["++", "--"]), self.chance(0.5))
            return ("set", v, None, self.expr(scope, budget // 2, callable_funcs, []), None)
        if r < 0.92 and self.arrays(scope) and budget >= 3:
            a = self.pick(self.arrays(scope))
            kind = "deref" if self.chance(0.3) else "elem"
            return (kind, a, self.index(scope, budget))
        return self.leaf(scope)

    def fit(self, make):
        """An expression from `make` whose code fits the staging buffer."""
        for _ in range(50):
            e = make()
            if code_bytes(e) <= STAGE_LIMIT:
                return e
        raise Fault("no expression small enough")

    def index(self, scope, budget=5):
        # each level of indexing takes two from the budget, so nesting ends
        inner = self.expr(scope, budget - 2, [], [])
        return ("bin", "&", inner, ("num", ARRAY_LEN - 1))

    def leaf(self, scope):
        names = self.scalars(scope)
        if names and self.chance(0.6):
            return ("var", self.pick(names))
        return ("num", self.constant())

    def statement(self, scope, writable, counters, depth, in_loop, in_switch, funcs):
        """One statement; `writable` are the names a statement may assign."""
        r = self.rng.random()
        nested = depth < 3
        small = lambda: self.expr(scope, 7, funcs, [])
        if r < 0.25:
            return ("print", self.fit(lambda: self.expr(scope, 9, funcs, writable)))
        if r < 0.5 or not nested:
            return self.assignment(scope, writable, funcs)
        if r < 0.6:
            then = self.statements(scope, writable, counters, depth + 1, in_loop, in_switch,
                                   funcs, 2)
            other = (self.statements(scope, writable, counters, depth + 1, in_loop, in_switch,
                                     funcs, 2) if self.chance(0.5) else None)
            return ("if", self.fit(lambda: self.expr(scope, 7, funcs, writable)), then, other)
        if r < 0.75 and counters:
            kind = self.pick(["for", "while", "do"])
            k = counters[0]
            inner_scope = scope + [k]
            # a loop inside a switch body is still in the switch: no block locals there
            body = self.statements(inner_scope, writable, counters[1:], depth + 1, True,
                                   in_switch, funcs, 3)
            if self.chance(0.4):
                jump = ("if", small(), [(self.pick(["break", "continue"]),)], None)
                body.insert(self.rng.randrange(len(body) + 1), jump)
            return (kind, k, self.rng.randint(0, 5), body)
        if r < 0.87:
            values = sorted(set(self.rng.randint(-3, 9) for _ in range(self.rng.randint(1, 6))))
            cases = []
            for v in values:
                body = self.statements(scope, writable, counters, depth + 1, in_loop, True,
                                       funcs, 2)
                if self.chance(0.7):
                    body.append(("break",))
                cases.append((v, body))
            default = None
            if self.chance(0.5):
                default = (self.rng.randrange(len(cases) + 1),
                           self.statements(scope, writable, counters, depth + 1, in_loop,
                                           True, funcs, 2))
            subject = self.fit(lambda: self.expr(scope, 5, funcs, []))
            if self.chance(0.7):
                subject = ("bin", "%", subject, ("num", 11))
            return ("switch", subject, cases, default)
        if not in_switch:
            # a block with its own locals, shadowing nothing
            fresh = [Var("b%d%d" % (depth, i), self.pick(["int", "char"]), "local")
                     for i in range(self.rng.randint(1, 2))]
            inner = scope + fresh
            body = [("expr", self.fit(lambda: ("set", v, None, small(), None))) for v in fresh]
            body += self.statements(inner, writable + fresh, counters, depth + 1, in_loop,
                                    in_switch, funcs, 2)
            return ("block", fresh, body)
        return self.assignment(scope, writable, funcs)

    def statements(self, scope, writable, counters, depth, in_loop, in_switch, funcs, most):
        return [self.statement(scope, writable, counters, depth, in_loop, in_switch, funcs)
                for _ in range(self.rng.randint(1, most))]

    def assignment(self, scope, writable, funcs):
        arrays = self.arrays(scope)
        if arrays and self.chance(0.3):
            a = self.pick(arrays)
            op = self.pick(COMPOUND) if self.chance(0.3) else None
            return ("expr", self.fit(lambda: ("set", a, op, self.value_for(op, scope, funcs),
                                              self.index(scope))))
        v = self.pick(writable)
        r = self.rng.random()
        if r < 0.15:
            return ("expr", ("step", v, self.pick(["++", "--"]), self.chance(0.5)))
        op = self.pick(COMPOUND) if r < 0.45 else None
        return ("expr", self.fit(lambda: ("set", v, op, self.value_for(op, scope, funcs), None)))

    def value_for(self, op, scope, funcs):
        value = self.expr(scope, 9, funcs, [])
        if op in ("/", "%"):
            value = ("bin", "|", value, ("num", 1))
        elif op in ("<<", ">>"):
            value = ("bin", "&", value, ("num", 15))
        return value

    def function(self, index, most_params=3):
        params = [Var("p%d" % i, self.pick(["int", "char"]), "local")
                  for i in range(self.rng.randint(0, most_params))]
        locals_ = [Var("v%d" % i, self.pick(["int", "char"]), "local")
                   for i in range(self.rng.randint(0, 3))]
        counters = [Var("k%d" % i, "int", "local") for i in range(2)]
        scope = self.globals + params + locals_
        writable = self.scalars(self.globals) + params + locals_
        callable_funcs = self.funcs[:]  # only earlier functions: no recursion
        # each local is set before anything reads it
        body = [("expr", ("set", v, None,
                          self.expr(self.globals + params + locals_[:i], 5, callable_funcs, []),
                          None))
                for i, v in enumerate(locals_)]
        body += self.statements(scope, writable, counters, 1, False, False, callable_funcs, 4)
        result = self.fit(lambda: self.expr(scope, 7, callable_funcs, []))
        return Func("f%d" % index, params, locals_ + counters, body, result)

    def program(self):
        for i in range(self.rng.randint(2, 5)):
            self.globals.append(Var("g%d" % i, self.pick(["int", "char"]), "global"))
            self.globals[-1].init = self.constant() if self.chance(0.6) else None
        for ctype in ("int", "char"):
            arr = Var("a" + ctype[0], ctype, "global", is_array=True)
            arr.init = [self.constant() for _ in range(self.rng.randint(0, ARRAY_LEN))]
            self.globals.append(arr)
        for i in range(self.rng.randint(1, 4)):
            self.funcs.append(self.function(i))
        main = self.function(len(self.funcs), most_params=0)
        main.name = "main"
        return main


# ---------------------------------------------------------------------------
# Writing the tree as source text.

PRECEDENCE_FREE = ("num", "var", "elem", "deref", "call")


def text(e):
    kind = e[0]
    if kind == "num":
        v = e[1]
        if 32 < v < 127 and chr(v) not in "'\\" and v % 7 == 0:
            return "'%s'" % chr(v)  # now and then as a character constant
        return "(%d)" % v if v < 0 else str(v)
    if kind == "var":
        return e[1].name
    if kind == "elem":
        return "%s[%s]" % (e[1].name, text(e[2]))
    if kind == "deref":
        return "*(%s + %s)" % (e[1].name, text(e[2]))
    if kind in ("bin", "logic"):
        return "(%s %s %s)" % (text(e[2]), e[1], text(e[3]))
    if kind == "un":
        return "(%s%s)" % (e[1], text(e[2]))
    if kind == "call":
        return "%s(%s)" % (e[1].name, ", ".join(text(a) for a in e[2]))
    if kind == "set":
        target = e[1].name if e[4] is None else "%s[%s]" % (e[1].name, text(e[4]))
        return "(%s %s= %s)" % (target, e[2] or "", text(e[3]))
    if kind == "step":
        return "(%s%s)" % (e[2], e[1].name) if e[3] else "(%s%s)" % (e[1].name, e[2])
    raise ValueError(kind)


def write_statements(body, depth, out):
    pad = "\t" * depth
    for s in body:
        kind = s[0]
        if kind == "expr":
            line = text(s[1])
            if line.startswith("(") and line.endswith(")") and s[1][0] == "set":
                line = line[1:-1]
            out.append(pad + line + ";")
        elif kind == "print":
            out.append(pad + "pn(%s);" % text(s[1]))
        elif kind == "if":
            out.append(pad + "if (%s) {" % text(s[1]))
            write_statements(s[2], depth + 1, out)
            if s[3] is not None:
                out.append(pad + "} else {")
                write_statements(s[3], depth + 1, out)
            out.append(pad + "}")
        elif kind == "for":
            k = s[1].name
            out.append(pad + "for (%s = 0; %s < %d; %s++) {" % (k, k, s[2], k))
            write_statements(s[3], depth + 1, out)
            out.append(pad + "}")
        elif kind == "while":
            k = s[1].name
            out.append(pad + "%s = 0;" % k)
            out.append(pad + "while (%s < %d) {" % (k, s[2]))
            out.append(pad + "\t%s++;" % k)
            write_statements(s[3], depth + 1, out)
            out.append(pad + "}")
        elif kind == "do":
            k = s[1].name
            out.append(pad + "%s = 0;" % k)
            out.append(pad + "do {")
            out.append(pad + "\t%s++;" % k)
            write_statements(s[3], depth + 1, out)
            out.append(pad + "} while (%s < %d);" % (k, s[2]))
        elif kind == "switch":
            out.append(pad + "switch (%s) {" % text(s[1]))
            cases, default = s[2], s[3]
            for i in range(len(cases) + 1):
                if default is not None and default[0] == i:
                    out.append(pad + "default:")
                    write_statements(default[1], depth + 1, out)
                if i < len(cases):
                    out.append(pad + "case %d:" % cases[i][0])
                    write_statements(cases[i][1], depth + 1, out)
            out.append(pad + "}")
        elif kind in ("break", "continue"):
            out.append(pad + kind + ";")
        elif kind == "block":
            out.append(pad + "{")
            for v in s[1]:
                out.append(pad + "\t%s %s;" % (v.ctype, v.name))
            write_statements(s[2], depth + 1, out)
            out.append(pad + "}")
        else:
            raise ValueError(kind)


def source(globals_, funcs, main):
    out = ["/* generated */"]
    for g in globals_:
        if g.is_array:
            init = " = {%s}" % ", ".join(str(v) for v in g.init) if g.init else ""
            out.append("%s %s[%d]%s;" % (g.ctype, g.name, ARRAY_LEN, init))
        else:
            out.append("%s %s%s;" % (g.ctype, g.name,
                                     "" if g.init is None else " = %d" % g.init))
    out += ["", "pn(n) int n;", "{", "\tputnum(n);", "\tputchar(10);", "}"]
    # functions are written in reverse, so most calls name a later definition
    for f in list(reversed(funcs)) + [main]:
        names = ", ".join(p.name for p in f.params)
        out.append("")
        out.append("%s(%s)" % (f.name, names))
        for p in f.params:
            out.append("%s %s;" % (p.ctype, p.name))
        out.append("{")
        for v in f.locals:
            out.append("\t%s %s;" % (v.ctype, v.name))
        write_statements(f.body, 1, out)
        out.append("\treturn %s;" % text(f.result))
        out.append("}")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# The evaluator.


class Machine:
    def __init__(self, globals_):
        self.globals = {}
        for g in globals_:
            if g.is_array:
                cells = [self.narrow(g, v) for v in g.init] + [0] * (ARRAY_LEN - len(g.init))
                self.globals[g.name] = cells
            else:
                self.globals[g.name] = self.narrow(g, g.init or 0)
        self.output = []
        self.steps = 0
        self.frames = []

    @staticmethod
    def narrow(var, v):
        return wrap8(v) if var.ctype == "char" else wrap(v)

    def tick(self):
        self.steps += 1
        if self.steps > MAX_STEPS:
            raise Fault("runs too long")

    def frame_of(self, var):
        if var.scope == "global":
            return self.globals
        return self.frames[-1]

    def load(self, var):
        value = self.frame_of(var)[var.name]
        if value is None:
            raise Fault("reads a local before setting it")
        return value

    def store(self, var, v, index=None):
        v = self.narrow(var, v)
        if index is None:
            self.frame_of(var)[var.name] = v
        else:
            self.frame_of(var)[var.name][index] = v
        return v

    def eval(self, e):
        self.tick()
        kind = e[0]
        if kind == "num":
            return wrap(e[1])
        if kind == "var":
            return self.load(e[1])
        if kind in ("elem", "deref"):
            return self.globals[e[1].name][self.eval(e[2])]
        if kind == "bin":
            a = self.eval(e[2])
            return BINARY[e[1]](a, self.eval(e[3]))
        if kind == "logic":
            a = self.eval(e[2])
            if e[1] == "&&":
                return int(a != 0 and self.eval(e[3]) != 0)
            return int(a != 0 or self.eval(e[3]) != 0)
        if kind == "un":
            return UNARY[e[1]](self.eval(e[2]))
        if kind == "call":
            return self.call(e[1], [self.eval(a) for a in e[2]])
        if kind == "set":
            var, op, value, idx = e[1], e[2], e[3], e[4]
            index = None if idx is None else self.eval(idx)
            if op is None:
                return self.store(var, self.eval(value), index)
            old = self.load(var) if index is None else self.globals[var.name][index]
            return self.store(var, BINARY[op](old, self.eval(value)), index)
        if kind == "step":
            var, op, prefix = e[1], e[2], e[3]
            old = self.load(var)
            new = self.store(var, old + (1 if op == "++" else -1))
            return new if prefix else old
        raise ValueError(kind)

    def call(self, f, args):
        frame = {}
        for p, a in zip(f.params, args):
            frame[p.name] = self.narrow(p, a)  # a char parameter reads the low byte
        for v in f.locals:
            frame[v.name] = None  # unset: its stack slot holds whatever was there
        self.frames.append(frame)
        try:
            self.run(f.body)
            return self.eval(f.result)
        except Return as r:
            return r.value
        finally:
            self.frames.pop()

    def run(self, body):
        for s in body:
            self.tick()
            kind = s[0]
            if kind == "expr":
                self.eval(s[1])
            elif kind == "print":
                self.output.append("%d\n" % self.eval(s[1]))
            elif kind == "if":
                if self.eval(s[1]):
                    self.run(s[2])
                elif s[3] is not None:
                    self.run(s[3])
            elif kind in ("for", "while", "do"):
                self.loop(kind, s[1], s[2], s[3])
            elif kind == "switch":
                self.switch(s)
            elif kind == "break":
                raise Break()
            elif kind == "continue":
                raise Continue()
            elif kind == "block":
                frame = self.frames[-1]
                saved = {v.name: frame.get(v.name) for v in s[1]}
                for v in s[1]:
                    frame[v.name] = None
                try:
                    self.run(s[2])
                finally:
                    for name, value in saved.items():
                        frame[name] = value

    def loop(self, kind, k, n, body):
        frame = self.frames[-1]
        frame[k.name] = 0
        while True:
            self.tick()
            if kind == "for" and frame[k.name] >= n:
                break
            if kind == "while" and frame[k.name] >= n:
                break
            if kind != "for":
                frame[k.name] += 1
            try:
                self.run(body)
            except Break:
                break
            except Continue:
                pass
            if kind == "for":
                frame[k.name] += 1
            if kind == "do" and frame[k.name] >= n:
                break

    def switch(self, s):
        value = self.eval(s[1])
        cases, default = s[2], s[3]
        # the sequence of bodies in source order, as written out by write_statements
        seq = []
        for i in range(len(cases) + 1):
            if default is not None and default[0] == i:
                seq.append(("default", default[1]))
            if i < len(cases):
                seq.append((cases[i][0], cases[i][1]))
        start = next((i for i, (v, _) in enumerate(seq) if v == value), None)
        if start is None:
            start = next((i for i, (v, _) in enumerate(seq) if v == "default"), None)
        if start is None:
            return
        try:
            for _, body in seq[start:]:
                self.run(body)
        except Break:
            pass


def code_bytes(e):
    """A generous estimate of the assembly text an expression compiles to; the
    text of one expression must fit the compiler's 1200-byte staging buffer."""
    kind = e[0]
    if kind in ("num", "var"):
        return 60
    if kind in ("elem", "deref"):
        return 110 + code_bytes(e[2])
    if kind == "bin":
        return 90 + code_bytes(e[2]) + code_bytes(e[3])
    if kind == "logic":
        return 130 + code_bytes(e[2]) + code_bytes(e[3])
    if kind == "un":
        return 50 + code_bytes(e[2])
    if kind == "call":
        return 50 + sum(20 + code_bytes(a) for a in e[2])
    if kind == "set":
        return (90 + code_bytes(e[3]) + (0 if e[4] is None else 110 + code_bytes(e[4])))
    if kind == "step":
        return 90
    raise ValueError(kind)


STAGE_LIMIT = 1000


def generate(seed):
    """Returns (source text, expected output, expected status) for a seed."""
    for attempt in range(1000):
        rng = random.Random("%d/%d" % (seed, attempt))
        b = Builder(rng)
        try:
            main = b.program()
        except Fault:
            continue
        src = source(b.globals, b.funcs, main)
        if max(len(line) for line in src.split("\n")) > MAX_LINE:
            continue
        m = Machine(b.globals)
        try:
            status = m.call(main, [])
        except Fault:
            continue
        return src, "".join(m.output), status & 255
    raise RuntimeError("no program for seed %d" % seed)


def main():
    parser = argparse.ArgumentParser(description="Generates one random test program.")
    parser.add_argument("seed", type=int)
    parser.add_argument("--out")
    parser.add_argument("--expect")
    args = parser.parse_args()
    src, output, status = generate(args.seed)
    if args.out:
        with open(args.out, "w") as f:
            f.write(src)
    else:
        sys.stdout.write(src)
    expect = output + "[status %d]\n" % status
    if args.expect:
        with open(args.expect, "w") as f:
            f.write(expect)
    else:
        sys.stdout.write("/* expected:\n" + expect + "*/\n")


if __name__ == "__main__":
    main()
