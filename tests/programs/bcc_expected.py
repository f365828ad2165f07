#!/usr/bin/env python3
"""Checks hand-worked expected outputs against another 8086 compiler.

    bcc_expected.py --bcc PATH --dosbox PATH NAME...

Each NAME.c of this folder whose NAME.out was worked out by hand for a
16-bit int is compiled by dev86's bcc (bcc -ansi -Md, with
bench/vek_names.c for the run-time routines only vek's library has) into a
.COM that runs under DOSBox as compare_dos.py runs vek's programs. What it
writes (DOS's text mode: CR LF read as a line feed) and its exit status must
be NAME.out and NAME.status, but for the lines listed in BCC_DIFFERS, where
bcc is the one that is wrong and the reason is given from C's rules.

bcc -ansi compiles C89: the C99 habits a program uses (a declaration after a
statement or in a for) are rewritten first, by the edits in C89_EDITS, into
the C89 form that means the same.

Prints one line per program and a report for each failure; exits 1 when any
program failed.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_dos  # noqa: E402
import run_programs  # noqa: E402

VEK_NAMES = os.path.join(HERE, "..", "..", "bench", "vek_names.c")

# (text in NAME.c, its C89 form): applied in order, each must be found once.
C89_EDITS = {
    "unsigned_ops": [
        ("\tunsigned short h = 3;\n", "\tunsigned short h = 3;\n\tunsigned k;\n"),
        ("for (unsigned k = 65530;", "for (k = 65530;"),
    ],
}

# (line of NAME.out, the line bcc's program writes instead, why bcc is wrong).
BCC_DIFFERS = {
    "unsigned_ops": [
        ("i/2 0", "i/2 -1",
         "bcc divides by a constant power of two with an arithmetic shift, which rounds down, "
         "though it rounds toward zero when it divides by a variable (-1 / two is 0 there); "
         "C99 wants toward zero, C89 one direction of the implementation's choosing, and "
         "the 8086's IDIV, which vek uses, truncates: -1 / 2 is 0"),
    ],
    "casts_sizeof": [
        ("(char)x -1", "(char)x 255",
         "bcc's plain char is unsigned; C leaves that to the implementation and vek's char is "
         "signed, as CBW extends it, so (char)255 is -1"),
    ],
}


def c89_source(name, scratch):
    """NAME.c with its C89 edits applied, in the scratch folder."""
    with open(os.path.join(HERE, name + ".c")) as f:
        text = f.read()
    for old, new in C89_EDITS.get(name, []):
        if text.count(old) != 1:
            raise ValueError("%s.c: the text %r to rewrite for C89 is not there once" % (name, old))
        text = text.replace(old, new)
    path = os.path.join(scratch, name + ".c")
    with open(path, "w") as f:
        f.write(text)
    return path


def build_with_bcc(bcc, name, scratch):
    com = os.path.join(scratch, "PROG.COM")
    proc = subprocess.run([bcc, "-ansi", "-Md", "-o", com, c89_source(name, scratch),
                           os.path.abspath(VEK_NAMES)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=scratch)
    if proc.returncode != 0 or not os.path.exists(com):
        return None, "bcc failed:\n" + proc.stdout.decode("latin-1", "replace")
    return com, None


def check(tools, name):
    """None when bcc's program writes NAME.out (but for BCC_DIFFERS), else a report."""
    program = run_programs.Program(HERE, name)
    if program.expected is None:
        return "no expected output %s.out\n" % name
    with tempfile.TemporaryDirectory() as scratch:
        com, why = build_with_bcc(tools.bcc, name, scratch)
        if com is None:
            return why
        got, _ = compare_dos.run_dosbox(tools.dosbox, com, program, scratch)
    if got.status is None:
        return got.note
    expected = program.expected.decode("latin-1").split("\n")
    written = got.stdout.replace(b"\r\n", b"\n").decode("latin-1").split("\n")
    known = {line: (theirs, why) for line, theirs, why in BCC_DIFFERS.get(name, [])}
    report = ""
    for line in known:
        if line not in expected:
            report += "BCC_DIFFERS names %r, which %s.out does not hold\n" % (line, name)
    # bcc's line stands in for each listed one, in place.
    wanted = [known[line][0] if line in known else line for line in expected]
    if written != wanted:
        report += run_programs.show_diff("\n".join(wanted).encode(), "\n".join(written).encode(),
                                         "stdout (%s.out with bcc's known faults / bcc)" % name)
    if got.status != program.status:
        report += "exit status: expected %d, bcc's program %d\n" % (program.status, got.status)
    return report or None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bcc", required=True)
    parser.add_argument("--dosbox", required=True)
    parser.add_argument("programs", nargs="+")
    tools = parser.parse_args()
    failed = 0
    for name in tools.programs:
        report = check(tools, name)
        if report is None:
            print("same    %s" % name)
        else:
            failed += 1
            print("FAILED  %s\n%s" % (name, report))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
