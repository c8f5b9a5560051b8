#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The longest click: 24 charges and an equipotential click whose two traces both
run to the tracer's step limit (1,000,000 segments each), timed in the headless
runner as a whole process.

    bench/click_timing.py FIELDLINES_REPLAY [--runs N] [--cpus LIST]

Each run times the session with the click and the same session without it (the
title, the charges placed in the editor, the equipotential mode), without a log;
the click's time is the difference. Prints the median, the spread (lowest and
highest) and the median of the session without the click. --cpus pins the runner
to those cores (taskset), e.g. 0,1 for two cores. A measurement, not a test."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# Column, row, strength: an arrangement where both traces through the click loop
# around groups of charges without coming back near their start (the same as in
# bench/longest_click.h, for the step's benchmark and tests).
CHARGES = [(12, 9, 3), (14, 9, 3), (10, 7, -1), (13, 12, 1), (5, 3, 1), (15, 13, 1), (17, 10, 1), (27, 4, -1),
           (2, 12, 1), (17, 7, -1), (29, 13, 1), (24, 17, -2), (27, 12, 1), (26, 13, -2), (25, 3, 2), (18, 16, 1),
           (27, 7, -4), (30, 10, 4), (23, 11, -1), (2, 14, -1), (2, 16, 1), (25, 12, 1), (28, 7, 1), (29, 2, -4)]
CLICK = (79, 91)


def session(with_click):
    lines = ["key enter", "mouse 320 250 0"]
    for column, row, q in CHARGES:
        # Each press moves the charge one step: the left button towards -4, the right towards +4.
        button = 2 if q > 0 else 1
        for _ in range(abs(q)):
            lines += [f"mouse {20 * column} {18 * row} {button}", f"mouse {20 * column} {18 * row} 0"]
    # The menu button, held; then item 3, equipotential lines.
    lines += ["mouse 600 330 1", "mouse 300 172 1", "mouse 300 172 0"]
    if with_click:
        lines += [f"mouse {CLICK[0]} {CLICK[1]} 1", f"mouse {CLICK[0]} {CLICK[1]} 0"]
    return "\n".join(lines) + "\n"


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 3:  # the script used up, waiting for input
        sys.exit(f"the runner ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("replay")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--cpus", default=None, help="cores to pin the runner to (taskset -c)")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        scripts = {}
        for name, with_click in (("click", True), ("prefix", False)):
            scripts[name] = os.path.join(tmp, name + ".txt")
            with open(scripts[name], "w") as f:
                f.write(session(with_click))
        pin = ["taskset", "-c", args.cpus] if args.cpus else []
        clicks, prefixes = [], []
        for _ in range(args.runs):
            prefix = timed(pin + [args.replay, "--script", scripts["prefix"]])
            whole = timed(pin + [args.replay, "--script", scripts["click"]])
            prefixes.append(prefix)
            clicks.append(whole - prefix)
    cpus = args.cpus or "all usable"
    print(f"capped 24-charge click, cores {cpus}: median {statistics.median(clicks):.3f} s "
          f"(spread {min(clicks):.3f}-{max(clicks):.3f} s, {args.runs} runs); "
          f"the session without it {statistics.median(prefixes):.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
