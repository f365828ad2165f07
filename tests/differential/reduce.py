#!/usr/bin/env python3
"""Shrinks a disagreeing random program: drops statements, one at a time, as
long as vekrun and the evaluator still disagree, and prints what is left with
both results.

    reduce.py --vekrun PATH SEED
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402


def build(seed):
    """The tree of the program that gen.generate(seed) writes."""
    wanted = gen.generate(seed)[0]
    for attempt in range(1000):
        b = gen.Builder(random.Random("%d/%d" % (seed, attempt)))
        main = b.program()
        src = gen.source(b.globals, b.funcs, main)
        if src == wanted:
            return b, main
    raise RuntimeError("seed %d not reproduced" % seed)


def outcome(b, main, vekrun):
    """(expected, actual) for the current tree, or None when it cannot run."""
    src = gen.source(b.globals, b.funcs, main)
    m = gen.Machine(b.globals)
    try:
        status = m.call(main, []) & 255
    except gen.Fault:
        return None
    expected = "".join(m.output) + "[status %d]\n" % status
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prog.c")
        with open(path, "w") as f:
            f.write(src)
        proc = subprocess.run([vekrun, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=60)
    actual = proc.stdout.decode("latin-1") + "[status %d]\n" % proc.returncode
    return expected, actual


def statement_lists(body):
    """Every statement list inside `body`, `body` itself first."""
    yield body
    for s in body:
        for part in s[1:]:
            if isinstance(part, list) and (not part or isinstance(part[0], tuple)):
                if part and isinstance(part[0][0], str):
                    yield from statement_lists(part)
                else:  # switch cases: (value, body) pairs
                    for case in part:
                        if isinstance(case, tuple) and isinstance(case[1], list):
                            yield from statement_lists(case[1])
            elif isinstance(part, tuple) and len(part) == 2 and isinstance(part[1], list):
                yield from statement_lists(part[1])  # a switch's default


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vekrun", required=True)
    parser.add_argument("seed", type=int)
    args = parser.parse_args()
    b, main_func = build(args.seed)
    funcs = b.funcs + [main_func]
    first = outcome(b, main_func, args.vekrun)
    if first is None or first[0] == first[1]:
        print("seed %d agrees" % args.seed)
        return 0
    changed = True
    while changed:
        changed = False
        for f in funcs:
            for body in list(statement_lists(f.body)):
                i = 0
                while i < len(body):
                    removed = body.pop(i)
                    now = outcome(b, main_func, args.vekrun)
                    if now is not None and now[0] != now[1]:
                        changed = True
                    else:
                        body.insert(i, removed)
                        i += 1
    expected, actual = outcome(b, main_func, args.vekrun)
    sys.stdout.write(gen.source(b.globals, b.funcs, main_func))
    sys.stdout.write("/* expected:\n%s   actual:\n%s*/\n" % (expected, actual))
    return 1


if __name__ == "__main__":
    sys.exit(main())
