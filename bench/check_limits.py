#!/usr/bin/env python3
"""Check that a program made by gen_program.py stays inside vek's fixed capacities.

vek stops or reports when a program outgrows one of its tables, so a benchmark source that
crossed a limit would time error handling instead of compiling. This reads the generated
layout (one statement or brace per line, as gen_program.py writes it) and checks:

  lines under 100 characters (128 allowed); every name at most 8 characters; at most 199
  global names; per function at most 799 bytes of string literals, at most 236 bytes of
  local-table entries (arguments, locals, labels: 6 bytes plus the name each), at most 9
  active loops and switches and at most 60 active cases.

Usage: check_limits.py FILE   (prints one line per fault; exit status 1 when there is one)
"""

import re
import sys

KEYWORDS = {"int", "char", "if", "else", "while", "do", "for", "switch", "case", "default",
            "break", "continue", "return", "goto", "extern", "define"}
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
CHAR_CONST = re.compile(r"'(?:[^'\\]|\\.)*'")
ESCAPE = re.compile(r"\\(?:[0-7]{1,3}|.)")
LOCAL_DECL = re.compile(r"^\s+(?:int|char)\s+(.*);")
ARG_DECL = re.compile(r"^(?:int|char)\s+(.*);")
FUNC_HEAD = re.compile(r"^([A-Za-z_]\w*)\((.*)\)\s*$")
LABEL = re.compile(r"^([A-Za-z_]\w*):\s*$")


def declarator_names(text):
    names = []
    for part in text.split(","):
        m = IDENT.search(part.replace("*", " "))
        if m:
            names.append(m.group(0))
    return names


def check(path):
    faults = []
    globals_seen = set()
    func = None
    local_bytes = label_bytes = literal_bytes = 0
    stack = []  # open braces: (kind, local bytes before it), kind "loop", "switch" or "block"
    cases = []  # cases seen in each open switch

    def fault(lineno, msg):
        faults.append("%s:%d: %s" % (path, lineno, msg))

    with open(path) as fh:
        for lineno, line in enumerate(fh, 1):
            line = line.rstrip("\n")
            if len(line) >= 100:
                fault(lineno, "line of %d characters" % len(line))
            code = STRING.sub('""', CHAR_CONST.sub("0", re.sub(r"/\*.*?\*/", "", line)))
            for name in IDENT.findall(code):
                if len(name) > 8 and name not in KEYWORDS:
                    fault(lineno, "name %s is longer than 8 characters" % name)
            stripped = code.strip()
            if not stack:
                head = FUNC_HEAD.match(code)
                if head:
                    func = head.group(1)
                    globals_seen.add(func)
                    args = declarator_names(head.group(2))
                    local_bytes = sum(6 + len(a) for a in args)
                    label_bytes = literal_bytes = 0
                    continue
                if func is None and ARG_DECL.match(code):
                    globals_seen.update(declarator_names(ARG_DECL.match(code).group(1)))
                    continue
            if func is not None:
                for lit in STRING.findall(line):
                    literal_bytes += len(ESCAPE.sub("x", lit)) + 1
                if literal_bytes > 799:
                    fault(lineno, "%s holds %d bytes of string literals" % (func, literal_bytes))
                    literal_bytes = -10**9
                decl = LOCAL_DECL.match(code)
                label = LABEL.match(code)
                # Labels outlive their block; other locals leave the table when it closes.
                if decl:
                    local_bytes += sum(6 + len(n) for n in declarator_names(decl.group(1)))
                if label:
                    label_bytes += 6 + len(label.group(1))
                if local_bytes + label_bytes > 236:
                    fault(lineno, "%s needs %d bytes of local table"
                          % (func, local_bytes + label_bytes))
            if stripped.startswith("case "):
                if cases:
                    cases[-1] += 1
                if sum(cases) > 60:
                    fault(lineno, "%d active cases" % sum(cases))
            opens = code.count("{")
            closes = code.count("}")
            for _ in range(closes):
                if not stack:
                    fault(lineno, "unbalanced }")
                    break
                kind, local_bytes = stack.pop()
                if kind == "switch":
                    cases.pop()
            for _ in range(opens):
                if re.match(r"(for|while|do)\b", stripped):
                    stack.append(("loop", local_bytes))
                elif stripped.startswith("switch"):
                    stack.append(("switch", local_bytes))
                    cases.append(0)
                else:
                    stack.append(("block", local_bytes))
            active = sum(1 for k, _ in stack if k != "block")
            if active > 9:
                fault(lineno, "%d active loops and switches" % active)
    if len(globals_seen) > 199:
        faults.append("%s: %d global names" % (path, len(globals_seen)))
    if stack:
        faults.append("%s: %d braces left open" % (path, len(stack)))
    return faults, len(globals_seen)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[-1])
    faults, count = check(sys.argv[1])
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print("%s: within vek's limits (%d global names)" % (sys.argv[1], count))


if __name__ == "__main__":
    main()
