#!/usr/bin/env python3
"""Runs each program on vek86 and under DOSBox and requires the same behaviour.

    compare_dos.py --vekrun PATH --vek PATH --vek2nasm PATH --vek86 PATH
                   [--dosbox PATH] FOLDER/NAME...

A program is FOLDER/NAME.c with the fixtures run_programs.py describes
(NAME.out, .status, .in, .args, .parts, .files). It is built once into a
.COM, which then runs twice: on vek86, and on DOSBox, a DOS emulator written
by others. Both runs must write byte-identical standard output, end with the
same exit status and leave the same files behind; vek86's run must also
match NAME.out, NAME.status and NAME.left when they exist.

Each run gets a fresh copy of NAME.files (an empty folder without one) as
its current folder: vek86 runs in it, and DOSBox mounts it as drive C:, the
current drive. The files left in the two copies are compared after the run,
by path and contents; names are compared in upper case, since DOS names have
no case. Files in NAME.files need DOS names (8.3 characters).

DOSBox runs headless (SDL's dummy video and audio drivers) with a generated
configuration file. Its [autoexec] mounts the copy as C: and a folder holding
only RUN.BAT, PROG.COM and IN.TXT as D:, and calls D:\\RUN.BAT, which runs
    D:\\PROG.COM ARGS <D:\\IN.TXT >D:\\OUT.TXT
records the exit status with a chain of IF ERRORLEVEL tests into a variable
and then into D:\\STATUS.TXT, and returns to [autoexec], which ends DOSBox. Keeping the batch's files on a drive of
their own keeps both DOSBox's directory cache and the program's drive free
of unrelated files. The command tail DOSBox builds is the rest of the line
after the program name, with the redirections taken out; the words of
NAME.args are written one blank apart, which is also the tail vek86 gets
(" one two"). Words with the batch's own characters (% < > |) are refused.

Where DOSBox rightly behaves differently, a program says so in NAME.nodos:
its one line is the reason (for example that the program reads the
keyboard, which a redirected DOSBox run cannot feed), and the comparison is
skipped for that program alone with status 77 (CTest's skip code).

Prints one line per program and a report for each failure; exits 1 when
any program failed.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_programs  # noqa: E402  (the fixtures and the build are shared)

# DOSBox at full speed is slower than vek86 on long loops; its start takes
# about a second. The limit is only there to end a run that hangs.
DOSBOX_TIMEOUT_SECONDS = 300
SKIP_STATUS = 77
BATCH_CHARACTERS = "%<>|"

CONFIGURATION = """\
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[serial]
serial1=disabled
serial2=disabled
[dos]
keyboardlayout=none
[autoexec]
mount c "{drive}"
mount d "{batch}"
c:
call d:\\run.bat
exit
"""


def batch_text(args):
    """RUN.BAT: the run with its redirections, then the exit status."""
    line = "D:\\PROG.COM" + "".join(" " + a for a in args) + " <D:\\IN.TXT >D:\\OUT.TXT"
    lines = ["@ECHO OFF", line]
    # IF ERRORLEVEL n holds for every status n or above, so the last SET that
    # runs is the one for the status itself. (The shell opens a line's
    # redirection before it tests the IF, so the file is written only once.)
    lines += ["IF ERRORLEVEL %d SET STATUS=%d" % (n, n) for n in range(256)]
    lines.append("ECHO %STATUS%>D:\\STATUS.TXT")
    return "\r\n".join(lines) + "\r\n"


def run_dosbox(dosbox, com, program, scratch):
    """Runs the .COM under DOSBox; returns (Outcome, files left on C:)."""
    drive = run_programs.make_sandbox(program, os.path.join(scratch, "dosbox-c"))
    batch = os.path.join(scratch, "dosbox-d")
    os.makedirs(batch)
    with open(com, "rb") as src, open(os.path.join(batch, "PROG.COM"), "wb") as dst:
        dst.write(src.read())
    with open(os.path.join(batch, "IN.TXT"), "wb") as f:
        f.write(program.stdin)
    with open(os.path.join(batch, "RUN.BAT"), "w", newline="") as f:
        f.write(batch_text(program.args))
    conf = os.path.join(scratch, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(CONFIGURATION.format(drive=drive, batch=batch))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=scratch)
    log_path = os.path.join(scratch, "dosbox.log")
    with open(log_path, "wb") as log:
        try:
            subprocess.run([dosbox, "-conf", conf, "-noconsole"], stdin=subprocess.DEVNULL,
                           stdout=log, stderr=subprocess.STDOUT, env=env, cwd=scratch,
                           timeout=DOSBOX_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return run_programs.Outcome(b"", None, "DOSBox did not finish within %d s"
                                        % DOSBOX_TIMEOUT_SECONDS), {}
    out = run_programs.read_optional(os.path.join(batch, "OUT.TXT"), None)
    status = run_programs.read_optional(os.path.join(batch, "STATUS.TXT"), b"").strip()
    if out is None or not status.isdigit():
        with open(log_path, "rb") as log:
            return run_programs.Outcome(b"", None, "DOSBox did not run the batch to its end:\n"
                                        + log.read().decode("latin-1", "replace")), {}
    return run_programs.Outcome(out, int(status)), run_programs.folder_tree(drive)


def compare(tools, folder, name, build=None):
    """Returns None when both runs agree (and match the fixtures), else a report.

    `build(tools, program, scratch)` makes the .COM, returning (path, None)
    or (None, why); by default vek's run path builds it."""
    build = build or run_programs.build_com
    program = run_programs.Program(folder, name)
    for word in program.args:
        if any(c in word for c in BATCH_CHARACTERS):
            return "argument %r holds a character the batch line cannot carry\n" % word
    with tempfile.TemporaryDirectory() as scratch:
        com, why = build(tools, program, scratch)
        if com is None:
            return why + "\n"
        sandbox = run_programs.make_sandbox(program, os.path.join(scratch, "vek86-c"))
        mine = run_programs.run_vek86(tools.vek86, com, program, sandbox)
        if mine.status is None:
            return mine.note + "\n"
        mine_tree = run_programs.folder_tree(sandbox)
        left = run_programs.left_differences(program, sandbox)
        theirs, theirs_tree = run_dosbox(tools.dosbox, com, program, scratch)
    if theirs.status is None:
        return theirs.note
    report = left
    mismatch = ""
    if program.expected is not None:
        mismatch = run_programs.fixture_differences(program, mine)
    if mismatch:
        report += "vek86 does not match %s.out and .status:\n%s" % (name, mismatch)
    if theirs.stdout != mine.stdout:
        report += "DOSBox's standard output differs from vek86's:\n"
        report += run_programs.show_diff(mine.stdout, theirs.stdout, "stdout (vek86 / DOSBox)")
    if theirs.status != mine.status:
        report += "exit status: vek86 %d, DOSBox %d\n" % (mine.status, theirs.status)
    report += run_programs.tree_differences(mine_tree, theirs_tree, "vek86", "DOSBox")
    if report and mine.note:
        report += "vek86's messages:\n" + mine.note
    return report or None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vekrun", required=True)
    parser.add_argument("--vek", required=True)
    parser.add_argument("--vek2nasm", required=True)
    parser.add_argument("--vek86", required=True)
    parser.add_argument("--dosbox", default="dosbox")
    parser.add_argument("-O", dest="optimize", action="store_true",
                        help="compile with vek -O")
    parser.add_argument("programs", nargs="+")
    tools = parser.parse_args()
    run_programs.absolute_tools(tools)
    failed = skipped = 0
    for path in tools.programs:
        folder, name = os.path.split(os.path.abspath(path[:-2] if path.endswith(".c") else path))
        reason = run_programs.read_optional(os.path.join(folder, name + ".nodos"), None)
        if reason is not None:
            skipped += 1
            print("skipped %s: %s" % (name, reason.decode().strip()))
            continue
        report = compare(tools, folder, name)
        if report is None:
            print("same    %s" % name)
        else:
            failed += 1
            print("FAILED  %s\n%s" % (name, report))
    if failed:
        return 1
    return SKIP_STATUS if skipped == len(tools.programs) else 0


if __name__ == "__main__":
    sys.exit(main())
