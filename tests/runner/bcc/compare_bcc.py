#!/usr/bin/env python3
"""Runs .COM files that another compiler built on vek86 and under DOSBox.

    compare_bcc.py --vek86 PATH --dosbox PATH --bcc PATH FOLDER/NAME...

Each NAME.c is compiled by dev86's bcc into a .COM (bcc -ansi -Md), which
then runs on both machines as compare_dos.py runs vek's programs, with the
same fixtures (NAME.in, .args, .files): both must write the same bytes on
standard output, end with the same status and leave the same files. There
is no NAME.out: bcc's library has faults of its own, so the two machines
are compared with each other, not with a hand-worked output.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "programs"))
import compare_dos  # noqa: E402
import run_programs  # noqa: E402


def build_with_bcc(tools, program, scratch):
    com = os.path.join(scratch, "PROG.COM")
    source = os.path.join(program.folder, program.name + ".c")
    proc = subprocess.run([tools.bcc, "-ansi", "-Md", "-o", com, source],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=scratch)
    if proc.returncode != 0 or not os.path.exists(com):
        return None, "bcc failed:\n" + proc.stdout.decode("latin-1", "replace")
    return com, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vek86", required=True)
    parser.add_argument("--dosbox", required=True)
    parser.add_argument("--bcc", required=True)
    parser.add_argument("programs", nargs="+")
    tools = parser.parse_args()
    tools.vek86 = os.path.abspath(tools.vek86)
    failed = 0
    for path in tools.programs:
        folder, name = os.path.split(os.path.abspath(path[:-2] if path.endswith(".c") else path))
        report = compare_dos.compare(tools, folder, name, build=build_with_bcc)
        if report is None:
            print("same    %s" % name)
        else:
            failed += 1
            print("FAILED  %s\n%s" % (name, report))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
