#!/usr/bin/env python3
"""Differential test: random programs from gen.py run through vekrun, their
output and exit status compared with what the generator's evaluator worked
out.

    run_diff.py --vekrun PATH [--first N] [--count N] [--jobs N] [--keep DIR] [-O]

Prints how many programs agreed, the seeds that did not, and the diff of the
first few; with --keep the disagreeing programs are written to DIR as
SEED.c and SEED.expected. With -O the programs are compiled with vek -O
(vekrun -O). The exit status is 1 when any program disagreed.
"""
import argparse
import concurrent.futures
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "programs"))

import gen  # noqa: E402
from run_programs import run_vekrun, show_diff  # noqa: E402

SHOWN_DIFFS = 3


def check_seed(seed, vekrun, budget, optimize=False):
    """Returns None when the program for `seed` agreed, else a report."""
    src, expected, status = gen.generate(seed)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prog.c")
        with open(path, "w") as f:
            f.write(src)
        got = run_vekrun(vekrun, path, [], b"", tmp, budget, optimize=optimize)
    if got.status is None:
        return src, expected, status, got.note
    report = ""
    if got.stdout != expected.encode():
        report += show_diff(expected.encode(), got.stdout)
    if got.status != status:
        report += "exit status: expected %d, got %d\n" % (status, got.status)
    if report and got.note:
        report += "messages:\n" + got.note
    return (src, expected, status, report) if report else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vekrun", required=True)
    parser.add_argument("--first", type=int, default=1, help="first seed")
    parser.add_argument("--count", type=int, default=300, help="number of seeds")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--budget", type=int, help="instruction budget passed to vekrun")
    parser.add_argument("--keep", help="folder for the programs that disagreed")
    parser.add_argument("-O", dest="optimize", action="store_true", help="compile with vek -O")
    args = parser.parse_args()
    args.vekrun = os.path.abspath(args.vekrun)  # the programs run in their own folders
    seeds = range(args.first, args.first + args.count)
    failures = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {
            pool.submit(check_seed, s, args.vekrun, args.budget, args.optimize): s for s in seeds
        }
        for future in concurrent.futures.as_completed(futures):
            result = future.result()
            if result is not None:
                failures[futures[future]] = result
    for n, seed in enumerate(sorted(failures)):
        src, expected, status, report = failures[seed]
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            with open(os.path.join(args.keep, "%d.c" % seed), "w") as f:
                f.write(src)
            with open(os.path.join(args.keep, "%d.expected" % seed), "w") as f:
                f.write(expected + "[status %d]\n" % status)
        if n < SHOWN_DIFFS:
            print("seed %d disagreed:\n%s" % (seed, report))
    agreed = len(seeds) - len(failures)
    print("%d of %d programs agreed (seeds %d..%d)" % (agreed, len(seeds), seeds[0], seeds[-1]))
    if failures:
        print("disagreeing seeds: " + " ".join(str(s) for s in sorted(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
