#!/usr/bin/env python3
"""Runs the end-to-end test programs and compares what they do exactly.

Every NAME.c in this folder is a program; NAME.out holds the exact bytes it
must write to standard output, NAME.status its exit status when that is not
0, NAME.in its standard input (none: empty), NAME.args its command-line words
and NAME.parts further source files (one a line, relative to this folder)
compiled after NAME.c into the same module. Programs compile as C (`vekrun`,
`vek -c`); an empty NAME.dialect marks a program of the vek dialect, which
compiles with `vekrun -8` (`vek` without -c). NAME.files, a folder, is what a
program that uses files finds on its drive: it runs in a fresh copy of it.
NAME.left, a folder, holds exactly the files the program must leave on its
drive, byte for byte (names compared in upper case, as DOS has them).

Programs compile with this folder as the working folder, so #include names
resolve here. A one-file program without NAME.files runs through
`vekrun NAME.c ARGS`. The others are built into a .COM first (`vekrun -o`, or
for parts `vek NAME.c PART...` into one module, then vek2nasm and NASM) and
run by vek86 in the fresh copy of NAME.files (an empty folder when there is
none), so that nothing they write lands here. A program with NAME.left is
built and run that way too.

    run_programs.py --vekrun PATH [--vek PATH --vek2nasm PATH --vek86 PATH] [-O] [NAME...]

With -O every program is compiled with vek -O (vekrun -O) and must still
write the same output, end with the same status and leave the same files.

Prints one line per program and a diff for each failure; the exit status is
1 when any program failed.
"""
import argparse
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# NASM options of the run path: a flat .COM, no optimisation, so that every
# jump keeps the size the module's "$+n" offsets count on.
NASM_OPTIONS = ["-f", "bin", "-O0"]
TIMEOUT_SECONDS = 60


class Outcome:
    def __init__(self, stdout, status, note=""):
        self.stdout = stdout
        self.status = status
        self.note = note  # what went wrong before the program ran, if anything


def printable(line):
    """Shows control bytes of an output line as escapes, so a diff is readable."""
    out = []
    for ch in line:
        if ch == "\n" or (" " <= ch <= "~"):
            out.append(ch)
        else:
            out.append("\\x%02x" % ord(ch))
    return "".join(out)


def show_diff(expected, actual, label="stdout"):
    """Returns a unified diff of two byte strings, one text line per line."""
    exp = expected.decode("latin-1").splitlines(True)
    act = actual.decode("latin-1").splitlines(True)
    lines = difflib.unified_diff(exp, act, "expected " + label, "actual " + label)
    text = "".join(printable(l if l.endswith("\n") else l + "\n") for l in lines)
    return text or "(the outputs differ only in a missing final line feed)\n"


def run_vekrun(vekrun, source, args, stdin_bytes, cwd, budget=None, dialect=False,
               optimize=False):
    """Compiles and runs one source file through vekrun (with -O: optimised)."""
    cmd = [vekrun] + (["-8"] if dialect else []) + (["-O"] if optimize else [])
    if budget:
        cmd += ["-b", str(budget)]
    cmd += [source] + list(args)
    try:
        proc = subprocess.run(cmd, input=stdin_bytes, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, cwd=cwd, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return Outcome(b"", None, "vekrun did not finish within %d s" % TIMEOUT_SECONDS)
    return Outcome(proc.stdout, proc.returncode,
                   proc.stderr.decode("latin-1", "replace"))


def build_com(tools, program, out_dir, vek_options=(), listing=None):
    """Builds a program's .COM in out_dir; returns (path, None) or (None, why).

    vek_options, when given, go to vek, and NASM writes its listing to
    `listing` when that is given; vek then runs on its own (as for several
    source files) rather than through vekrun."""
    com = os.path.join(out_dir, "PROG.COM")
    optimize = getattr(tools, "optimize", False)
    if optimize and "-O" not in vek_options:
        vek_options = list(vek_options) + ["-O"]
    if not program.parts and (not vek_options or list(vek_options) == ["-O"]) and not listing:
        mode = (["-8"] if program.dialect else []) + (["-O"] if optimize else [])
        proc = subprocess.run([tools.vekrun] + mode + ["-o", com, program.name + ".c"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, cwd=program.folder,
                              timeout=TIMEOUT_SECONDS)
        if proc.returncode != 0:
            return None, "vekrun -o failed:\n" + proc.stdout.decode("latin-1", "replace")
        return com, None
    if not (tools.vek and tools.vek2nasm):
        return None, "needs --vek and --vek2nasm for its several source files"
    mac = os.path.join(out_dir, "prog.mac")
    asm = os.path.join(out_dir, "prog.asm")
    with open(mac, "wb") as out:
        mode = [] if program.dialect else ["-c"]
        comp = subprocess.run([tools.vek] + mode + list(vek_options) + [program.name + ".c"]
                              + program.parts,
                              stdout=out,
                              stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                              cwd=program.folder, timeout=TIMEOUT_SECONDS)
    messages = comp.stderr.decode("latin-1", "replace")
    if comp.returncode != 0 or "**** " in messages:
        return None, "vek reported errors:\n" + messages
    steps = [
        [tools.vek2nasm, "-o", asm, mac],
        ["nasm"] + NASM_OPTIONS + (["-l", listing] if listing else []) + ["-o", com, asm],
    ]
    for step in steps:
        proc = subprocess.run(step, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              cwd=program.folder, timeout=TIMEOUT_SECONDS)
        if proc.returncode != 0:
            return None, "%s failed:\n%s" % (
                os.path.basename(step[0]), proc.stdout.decode("latin-1", "replace"))
    return com, None


def make_sandbox(program, path):
    """The folder a program sees as its drive: a fresh copy of NAME.files."""
    if program.files:
        shutil.copytree(program.files, path)
    else:
        os.makedirs(path)
    return path


def run_vek86(vek86, com, program, sandbox):
    """Runs a built .COM on vek86 with the sandbox as its working folder."""
    try:
        proc = subprocess.run([vek86, com] + program.args, input=program.stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=sandbox,
                              timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return Outcome(b"", None, "vek86 did not finish within %d s" % TIMEOUT_SECONDS)
    return Outcome(proc.stdout, proc.returncode, proc.stderr.decode("latin-1", "replace"))


def folder_tree(path):
    """What a run left in its folder: {NAME: bytes, or None for a folder}."""
    tree = {}
    for root, dirs, files in os.walk(path):
        rel = os.path.relpath(root, path)
        for d in dirs:
            tree[os.path.normpath(os.path.join(rel, d)).upper()] = None
        for f in files:
            with open(os.path.join(root, f), "rb") as data:
                tree[os.path.normpath(os.path.join(rel, f)).upper()] = data.read()
    return tree


def tree_differences(first, second, first_label, second_label):
    """How two folder trees differ ("" when they do not), the first as expected."""
    report = ""
    for name in sorted(set(first) | set(second)):
        if name not in second:
            report += "file left by %s only: %s\n" % (first_label, name)
        elif name not in first:
            report += "file left by %s only: %s\n" % (second_label, name)
        elif first[name] != second[name]:
            if first[name] is None or second[name] is None:
                report += "a folder on one and a file on the other: %s\n" % name
            else:
                report += "file %s differs:\n%s" % (name, show_diff(
                    first[name], second[name], "%s (%s / %s)" % (name, first_label, second_label)))
    return report


def left_differences(program, sandbox):
    """How the files left in the sandbox differ from NAME.left ("" if not)."""
    if not program.left:
        return ""
    return tree_differences(folder_tree(program.left), folder_tree(sandbox),
                            program.name + ".left", "the run")


def fixture_differences(program, got):
    """How a run's output and status differ from NAME.out and NAME.status ("" if not)."""
    report = ""
    if got.stdout != program.expected:
        report += show_diff(program.expected, got.stdout)
    if got.status != program.status:
        report += "exit status: expected %d, got %d\n" % (program.status, got.status)
    return report


def absolute_tools(tools):
    """Makes the tools given absolute paths, as programs build in their own folder."""
    for tool in ("vekrun", "vek", "vek2nasm", "vek86"):
        if getattr(tools, tool):
            setattr(tools, tool, os.path.abspath(getattr(tools, tool)))


def read_optional(path, default=b""):
    if os.path.exists(path):
        with open(path, "rb") as f:
            return f.read()
    return default


class Program:
    """One program and its fixtures, read from FOLDER/NAME.*."""

    def __init__(self, folder, name):
        base = os.path.join(folder, name)
        self.folder = folder
        self.name = name
        self.expected = read_optional(base + ".out", None)
        self.status = int(read_optional(base + ".status", b"0").decode().strip() or "0")
        self.stdin = read_optional(base + ".in")
        self.args = shlex.split(read_optional(base + ".args").decode())
        self.parts = [p for p in read_optional(base + ".parts").decode().split("\n")
                      if p.strip()]
        self.files = base + ".files" if os.path.isdir(base + ".files") else None
        self.left = base + ".left" if os.path.isdir(base + ".left") else None
        self.dialect = os.path.exists(base + ".dialect")


def check_program(name, tools):
    """Runs one program; returns None when it behaved exactly, else a report."""
    program = Program(HERE, name)
    if program.expected is None:
        return "no expected output %s.out\n" % name
    report = ""
    if program.parts or program.files or program.left:
        if not tools.vek86:
            return "needs --vek86 to run a built .COM\n"
        with tempfile.TemporaryDirectory() as tmp:
            com, why = build_com(tools, program, tmp)
            if com is None:
                return why + "\n"
            sandbox = make_sandbox(program, os.path.join(tmp, "drive"))
            got = run_vek86(tools.vek86, com, program, sandbox)
            if got.status is not None:
                report += left_differences(program, sandbox)
    else:
        got = run_vekrun(tools.vekrun, name + ".c", program.args, program.stdin, HERE,
                         dialect=program.dialect, optimize=tools.optimize)
    if got.status is None:
        return got.note + "\n"
    report += fixture_differences(program, got)
    if report and got.note:
        report += "messages:\n" + got.note
    return report or None


def all_programs():
    return sorted(f[:-2] for f in os.listdir(HERE) if f.endswith(".c"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vekrun", required=True)
    parser.add_argument("--vek")
    parser.add_argument("--vek2nasm")
    parser.add_argument("--vek86")
    parser.add_argument("-O", dest="optimize", action="store_true",
                        help="compile with vek -O")
    parser.add_argument("names", nargs="*")
    tools = parser.parse_args()
    absolute_tools(tools)
    names = tools.names or all_programs()
    failed = 0
    for name in names:
        report = check_program(name[:-2] if name.endswith(".c") else name, tools)
        if report is None:
            print("ok      %s" % name)
        else:
            failed += 1
            print("FAILED  %s\n%s" % (name, report))
    print("%d of %d programs behaved as expected" % (len(names) - failed, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
