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
  - the instructions executed in all: the N of the count line vek86 -p
    ends with, as -c does ("instructions executed: N, DOS bytes: M"); a
    REP string instruction counts once per repetition;
  - the instructions executed in the compiled code, not the library: the
    rows of vek86 -p's profile that name the program's own functions. For
    vek's builds the profile reads NASM's listing, and the program's
    functions are the labels of the module's own lines; for bcc's, the
    script writes a listing in NASM's columns from the symbols that ld86
    prints (bcc -M), and the program's functions are those of the objects
    compiled from its sources. A library macro (vek's putc and getc)
    counts where it expands, in the compiled code.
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
import re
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
        self.code = None     # in the compiled code alone, not the library
        self.why = ""        # why there are no figures, when there are none
        self.note = ""       # what differs but is allowed to


def run(cmd, cwd, stdin=b""):
    try:
        return subprocess.run(cmd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              cwd=cwd, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return None


def vek86_has_profile(vek86):
    """Whether vek86 takes -p LISTING (the profile, then the count line)."""
    with tempfile.TemporaryDirectory() as tmp:
        com, listing = os.path.join(tmp, "END.COM"), os.path.join(tmp, "END.LST")
        with open(com, "wb") as f:
            f.write(b"\xb8\x00\x4c\xcd\x21")  # MOV AX,4C00h / INT 21h
        with open(listing, "w") as f:
            f.write("%6d %08X %-24s_main:\n" % (1, 0, ""))
        proc = run([vek86, "-p", listing, com], tmp)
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


# NASM's listing columns (as vek86 -p reads them): the offset in 7..14 and
# the source from 40, or after the "<n> " mark at 32 of an included file.
OFFSET_COLUMN, MARK_COLUMN, SOURCE_COLUMN = 7, 32, 40


def module_functions(listing):
    """The C names of the labels of the module's own lines in a NASM listing:
    its functions (and data, which no instruction runs in), not the
    library's, which are included files, nor the compiler's _VEKn."""
    names = set()
    with open(listing, encoding="latin-1") as f:
        for line in f:
            if len(line) <= SOURCE_COLUMN or line[MARK_COLUMN] == "<":
                continue
            label = re.match(r"_([A-Za-z0-9_]+):", line[SOURCE_COLUMN:])
            if label and not re.fullmatch(r"VEK\d+", label.group(1)):
                names.add(label.group(1))
    return names


def bcc_listing(link_map, program_modules, listing):
    """Writes, from the symbols ld86 -M lists, a listing in NASM's columns
    for vek86 -p: a code label of the program's own modules under its C
    name, the library's (bench/vek_names.c's too) as library names.
    Returns the C names of the program's own."""
    names = set()
    lines = []
    for row in link_map.decode("latin-1").splitlines():
        fields = row.split()
        # module, symbol, segment (0: code), address, flags; "a" is a constant
        if len(fields) < 5 or fields[2] != "0" or "a" in fields[4]:
            continue
        module, symbol, address = fields[0], fields[1], int(fields[3], 16)
        if address < 0x100:
            continue
        c_name = symbol[1:] if symbol.startswith("_") else symbol
        if module in program_modules and symbol.startswith("_"):
            names.add(c_name)
            label = symbol
        else:
            label = "_@" + c_name
        lines.append("%6d %08X %-24s%s:" % (len(lines) + 1, address - 0x100, "", label))
    with open(listing, "w") as f:
        f.write("\n".join(lines) + "\n")
    return names


def build(tools, program, how, scratch):
    """Builds one program one way; returns (.COM, listing, the C names of
    the program's own code, None) or (None, None, None, why)."""
    out = os.path.join(scratch, how.replace(" ", ""))
    os.makedirs(out)
    listing = os.path.join(out, "PROG.LST")
    if how.startswith("vek"):
        options = ["-O"] if how == "vek -O" else []
        com, why = run_programs.build_com(tools, program, out, options, listing)
        if com is None:
            return None, None, None, why
        return com, listing, module_functions(listing), None
    com = os.path.join(out, "PROG.COM")
    sources = [program.name + ".c"] + program.parts + [VEK_NAMES]
    proc = run(BCC + ["-M", "-o", com] + sources, program.folder)
    if proc is None or proc.returncode != 0:
        messages = b"" if proc is None else proc.stderr + proc.stdout
        first = [l for l in messages.decode("latin-1").splitlines()
                 if l.strip() and not l.startswith(" ")]
        return None, None, None, "bcc: " + (first[0].strip() if first else "did not finish")
    own = {os.path.splitext(os.path.basename(s))[0] for s in sources[:-1]}
    return com, listing, bcc_listing(proc.stdout, own, listing), None


def profile_rows(stderr):
    """{C name: instructions} from the rows of vek86 -p."""
    rows = {}
    for line in stderr.decode("latin-1").splitlines():
        row = re.match(r"\s*(\d+)\s+[\d.]+%\s+(\S+)$", line)
        if row:
            rows[row.group(2)] = rows.get(row.group(2), 0) + int(row.group(1))
    return rows


def output(data, how):
    """Output as compared: bcc's standard output is in DOS's text mode, which
    writes a line feed as CR LF; vek's library writes bytes as they are."""
    return data.replace(b"\r\n", b"\n") if how.startswith("bcc") else data


def measure(tools, program, how):
    m = Measure()
    with tempfile.TemporaryDirectory() as scratch:
        com, listing, own, why = build(tools, program, how, scratch)
        if com is None:
            m.why = why.splitlines()[0] if why else "no .COM"
            return m
        m.size = os.path.getsize(com)
        sandbox = run_programs.make_sandbox(program, os.path.join(scratch, "drive"))
        proc = run([tools.vek86, "-p", listing, com] + program.args, sandbox, program.stdin)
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
        m.total = counted_instructions(proc.stderr)
        m.code = sum(n for name, n in profile_rows(proc.stderr).items() if name in own)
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
    if not vek86_has_profile(tools.vek86):
        print("code_cost: %s has no -p (the profile and count of a run)" % tools.vek86,
              file=sys.stderr)
        return 2
    builds = [b for b in BUILDS if b != "vek -O" or vek_has_optimiser(tools.vek)]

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
