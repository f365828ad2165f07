#!/usr/bin/env python3
"""Rank the source lines of a callgrind profile by the instructions they executed themselves.

callgrind_annotate ranks functions; to say which line of a function is hot, this reads the
profile file and sums the exclusive cost (first event, Ir) per file:line. Costs of calls
made from a line are not counted for it.

Usage: callgrind_lines.py CALLGRIND.OUT [COUNT] [PATH-SUBSTRING]
"""

import collections
import re
import sys

FILE_KINDS = ("fl", "fi", "fe", "cfi", "cfl")
NAMED = re.compile(r"^(fl|fi|fe|fn|cfi|cfl|cfn|ob|cob)=\((\d+)\)(?: (.*))?$")


def rank(path, keep):
    files = {}
    file_now = fn_file = None
    cost = collections.Counter()
    total = 0
    line = 0
    skip_next = False
    with open(path, errors="replace") as fh:
        for raw in fh:
            raw = raw.rstrip("\n")
            m = NAMED.match(raw)
            if m:
                kind, ident, name = m.groups()
                # File names share one table (fl, fi, fe, cfi, cfl); other kinds have their own.
                if kind in FILE_KINDS:
                    if name is not None:
                        files[ident] = name
                    if kind == "fl":
                        fn_file = file_now = files.get(ident)
                    elif kind in ("fi", "fe"):
                        file_now = files.get(ident)
                elif kind == "fn":
                    file_now = fn_file
                continue
            if raw.startswith("calls="):
                skip_next = True
                continue
            if not raw or not (raw[0].isdigit() or raw[0] in "+-*"):
                continue
            parts = raw.split()
            pos = parts[0]
            if pos == "*":
                pass
            elif pos[0] in "+-":
                line += int(pos)
            else:
                line = int(pos)
            if skip_next:
                skip_next = False
                continue
            ir = int(parts[1]) if len(parts) > 1 else 0
            total += ir
            if file_now and keep in file_now:
                cost[(file_now, line)] += ir
    return cost, total


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.split("\n\n")[-1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    keep = sys.argv[3] if len(sys.argv) > 3 else ""
    cost, total = rank(sys.argv[1], keep)
    print("%15s %6s  %s" % ("Ir (self)", "%", "file:line"))
    for (f, ln), ir in cost.most_common(count):
        print("%15s %5.1f%%  %s:%d" % (format(ir, ","), 100.0 * ir / max(total, 1), f, ln))


if __name__ == "__main__":
    main()
