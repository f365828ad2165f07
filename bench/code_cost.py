#!/usr/bin/env python3
"""What the test programs cost as vek builds them, beside dev86's bcc.

    bench/code_cost.py [--build DIR] [--jobs N] [NAME...]

Builds every program of tests/programs and every example (NAME... picks
some) three ways: with vek, with vek -O, and with `bcc -Md -O`. Each .COM
runs on vek86 with the program's input, arguments and a fresh copy of its
files. A build counts when it writes the program's expected output (NAME.out)
(bcc's in DOS's text mode, CR LF read as a line feed) and, where
NAME.status gives one, its exit status; a program whose main ends
without a return has no defined status in C, so there a difference is only
noted. Prints, per program and as geometric means over the programs that
every available build runs correctly:
  - the size of the .COM in bytes;
  - the instructions executed in all: the N of vek86 -c ("instructions
    executed: N, DOS bytes: M"); where vek86 has no -c, the least budget
    (vek86 -b) within which the run ends, found by bisection, which is the
    instructions plus what the DOS services charge for the bytes they move;
  - the instructions executed in the compiled code, not the library: from
    vek86 -p's profile; "-" while vek86 has no -p.
The vek -O column is "-" while vek writes the same module with -O as
without (vek reads its options without regard to case, and -o is accepted
and ignored). bcc's builds get bench/vek_names.c: putstr and putnum, the
two routines of vek's run time that the programs call and bcc's library
lacks, written in C. A program bcc does not compile (vek's #asm forms, a
routine only vek's library has) is listed with bcc's first message.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PROGRAMS = os.path.join(ROOT, "tests", "programs")
EXAMPLES = os.path.join(ROOT, "examples")
sys.path.insert(0, PROGRAMS)
import run_programs  # noqa: E402  (the programs' fixtures and the vek build)

BUILDS = ("vek", "vek -O", "bcc -O")
BCC = ["bcc", "-Md", "-O"]
VEK_NAMES = os.path.join(HERE, "vek_names.c")
TIMEOUT_SECONDS = 120
# The program the -O probe compiles: long enough to have loops, calls and
# comparisons for an optimiser to change.
PROBE = os.path.join(EXAMPLES, "sieve.c")


class Measure:
    def __init__(self):
        self.size = None     # .COM bytes
        self.total = None    # instructions executed in all
        self.code = None     # in the compiled code alone
        self.why = ""        # why there are no figures, when there are none
        self.note = ""       # what differs but is allowed to


def run(cmd, cwd, stdin=b""):
    try:
        return subprocess.run(cmd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              cwd=cwd, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return None


def vek86_has(vek86, option):
    """Whether vek86 takes `option` (today's vek86 refuses one it lacks as usage, 120)."""
    with tempfile.TemporaryDirectory() as tmp:
        com = os.path.join(tmp, "END.COM")
        with open(com, "wb") as f:
            f.write(b"\xb8\x00\x4c\xcd\x21")  # MOV AX,4C00h / INT 21h
        proc = run([vek86, option, com], tmp)
        return proc is not None and proc.returncode == 0


def vek_has_optimiser(vek):
    """Whether vek -O writes another module than vek does."""
    plain = run([vek, "-c", PROBE], EXAMPLES)
    optimised = run([vek, "-c", "-O", PROBE], EXAMPLES)
    return plain and optimised and plain.stdout != optimised.stdout


def counted_instructions(stderr):
    """N from the last line of vek86 -c, or None."""
    lines = stderr.decode("latin-1").strip().splitlines()
    prefix = "instructions executed: "
    if not lines or not lines[-1].startswith(prefix):
        return None
    return int(lines[-1][len(prefix):].split(",")[0])


def least_budget(vek86, com, program, scratch):
    """The least budget within which the run ends by itself, by bisection."""
    def ends(budget):
        sandbox = run_programs.make_sandbox(program, os.path.join(scratch, "b%d" % budget))
        proc = run([vek86, "-b", str(budget), com] + program.args, sandbox, program.stdin)
        return proc is not None and proc.returncode != 121
    low, high = 0, 100000
    while not ends(high):
        low, high = high, high * 2
        if high > 1 << 34:
            return None
    while high - low > 1:
        middle = (low + high) // 2
        if ends(middle):
            high = middle
        else:
            low = middle
    return high


def build(tools, program, how, scratch):
    """Builds one program one way; returns (path of the .COM, None) or (None, why)."""
    out = os.path.join(scratch, how.replace(" ", ""))
    os.makedirs(out)
    if how == "vek":
        return run_programs.build_com(tools, program, out)
    if how == "vek -O":
        return run_programs.build_com(tools, program, out, ["-O"])
    com = os.path.join(out, "PROG.COM")
    sources = [program.name + ".c"] + program.parts + [VEK_NAMES]
    proc = run(BCC + ["-o", com] + sources, program.folder)
    if proc is None or proc.returncode != 0:
        messages = b"" if proc is None else proc.stdout + proc.stderr
        first = [l for l in messages.decode("latin-1").splitlines() if l.strip()]
        return None, "bcc: " + (first[0].strip() if first else "did not finish")
    return com, None


def output(data, how):
    """Output as compared: bcc's standard output is in DOS's text mode, which
    writes a line feed as CR LF; vek's library writes bytes as they are."""
    return data.replace(b"\r\n", b"\n") if how.startswith("bcc") else data


def measure(tools, program, how):
    m = Measure()
    with tempfile.TemporaryDirectory() as scratch:
        com, why = build(tools, program, how, scratch)
        if com is None:
            m.why = why.splitlines()[0] if why else "no .COM"
            return m
        m.size = os.path.getsize(com)
        sandbox = run_programs.make_sandbox(program, os.path.join(scratch, "drive"))
        counting = ["-c"] if tools.counting else []
        proc = run([tools.vek86] + counting + [com] + program.args, sandbox, program.stdin)
        if proc is None:
            m.why = "did not finish"
            return m
        if output(proc.stdout, how) != output(program.expected, how):
            m.why = "wrong output"
            return m
        if program.status_given and proc.returncode != program.status:
            m.why = "status %d, not %d" % (proc.returncode, program.status)
            return m
        if proc.returncode != program.status:
            m.note = "status %d" % proc.returncode
        if tools.counting:
            m.total = counted_instructions(proc.stderr)
        else:
            m.total = least_budget(tools.vek86, com, program, scratch)
    return m


def programs(names):
    found = []
    for folder in (PROGRAMS, EXAMPLES):
        for f in sorted(os.listdir(folder)):
            if f.endswith(".c") and (not names or f[:-2] in names):
                program = run_programs.Program(folder, f[:-2])
                program.label = (f[:-2] if folder == PROGRAMS else "examples/" + f[:-2])
                program.status_given = os.path.exists(os.path.join(folder, f[:-2] + ".status"))
                if program.expected is not None:
                    found.append(program)
    return found


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


def cell(value, width):
    if value is None:
        return "-".rjust(width)
    if isinstance(value, float):
        return ("%.2f" % value).rjust(width)
    return str(value).rjust(width)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("names", nargs="*")
    tools = parser.parse_args()
    build_dir = os.path.abspath(tools.build)
    tools.vekrun = os.path.join(build_dir, "runner", "vekrun")
    tools.vek = os.path.join(build_dir, "compiler", "vek")
    tools.vek2nasm = os.path.join(build_dir, "runner", "vek2nasm")
    tools.vek86 = os.path.join(build_dir, "runner", "vek86")
    tools.counting = vek86_has(tools.vek86, "-c")
    profiling = vek86_has(tools.vek86, "-p")
    builds = [b for b in BUILDS if b != "vek -O" or vek_has_optimiser(tools.vek)]

    print("instructions in all: " + ("vek86 -c" if tools.counting else
          "vek86 has no -c: the least budget the run ends within (instructions + DOS bytes)"))
    print("instructions in the compiled code: " + ("vek86 -p" if profiling else
          "vek86 has no -p: not measured"))
    if "vek -O" not in builds:
        print("vek -O: writes the same module as vek today: not measured")
    print()

    todo = programs(set(tools.names))
    with ThreadPoolExecutor(max_workers=tools.jobs) as pool:
        futures = {(p.label, b): pool.submit(measure, tools, p, b) for p in todo for b in builds}
        results = {key: f.result() for key, f in futures.items()}

    width = 9
    group = width * len(BUILDS)
    titles = (".COM bytes", "instructions in all", "in the compiled code")
    print("%-18s" % "" + "".join(" |" + t.center(group) for t in titles))
    print("%-18s" % "program" + (" |" + "".join(cell(b, width) for b in BUILDS)) * len(titles))
    complete = []
    for p in todo:
        line = "%-18s" % p.label
        notes = []
        for field in ("size", "total", "code"):
            line += " |"
            for b in BUILDS:
                m = results.get((p.label, b))
                line += cell(getattr(m, field) if m else None, width)
        for b in builds:
            m = results[(p.label, b)]
            if m.why:
                notes.append("%s: %s" % (b, m.why))
            elif m.note:
                notes.append("%s: %s" % (b, m.note))
        print(line + ("   " + "; ".join(notes) if notes else ""))
        if all(results[(p.label, b)].total is not None for b in builds):
            complete.append(p.label)

    print()
    print("geometric means over the %d programs every build runs correctly:" % len(complete))
    if not complete:
        return 0
    means = {}
    line = "%-18s" % "geomean"
    for field in ("size", "total", "code"):
        line += " |"
        for b in BUILDS:
            values = [getattr(results[(n, b)], field) for n in complete] if b in builds else []
            ok = values and all(v for v in values)
            means[(field, b)] = geomean(values) if ok else None
            line += cell(round(means[(field, b)]) if ok else None, width)
    print(line)
    # Each build's means over bcc -O's, in the build's own columns.
    for b in builds:
        if b == "bcc -O":
            continue
        line = "%-18s" % (b + " / bcc -O")
        for field in ("size", "total", "code"):
            ours, theirs = means[(field, b)], means[(field, "bcc -O")]
            line += " |" + "".join(
                cell(ours / theirs, width) if c == b and ours and theirs else " " * width
                for c in BUILDS)
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
