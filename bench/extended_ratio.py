#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The software extended arithmetic against the x87's: the same benchmarks of two
builds, one made with -DFIELDLINES_SOFT_EXTENDED=ON, run in turn in one run.

    extended_ratio.py X87_BUILD SOFTWARE_BUILD [--rounds N] [--cpus LIST]

Each round runs every benchmark once in each build (alternating, so that the load of
the machine falls on both alike), each as a median of 3 repetitions; the table gives
the median over the rounds and the ratio software / x87. --cpus pins both programs
(taskset -c). Benchmarks: the exact step written plainly in extended arithmetic
(every operation software or x87), the tracer's step (mostly in double) and the
heaviest fan on one thread and on every usable core.
"""
import argparse
import json
import statistics
import subprocess
import sys

CASES = [
    # program, filter, the row's name
    ("trace_step_bench", "BM_PlainExactStep/charges:10/kind:1$", "plain extended step, 10 charges, field line"),
    ("trace_step_bench", "BM_PlainExactStep/charges:10/kind:2$", "plain extended step, 10 charges, equipotential"),
    ("trace_step_bench", "BM_ExactStep/charges:10/kind:1$", "tracer's step, 10 charges, field line"),
    ("trace_step_bench", "BM_ExactStep/charges:10/kind:2$", "tracer's step, 10 charges, equipotential"),
    ("fan_bench", "BM_HeaviestFan/threads:1/lanes:0/", "heaviest fan, 1 thread"),
    ("fan_bench", "BM_HeaviestFan/threads:0/lanes:0/", "heaviest fan, every core"),
]


def run(build, program, pattern, cpus):
    command = [f"{build}/bench/{program}", f"--benchmark_filter={pattern}", "--benchmark_repetitions=3",
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    if cpus:
        command = ["taskset", "-c", cpus] + command
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry["time_unit"]]
            return entry["real_time"] * unit
    sys.exit(f"{program}: no benchmark matches {pattern}")


def shown(seconds):
    for unit, scale in (("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds:.3g} s"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("x87_build")
    parser.add_argument("software_build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpus")
    args = parser.parse_args()
    times = {name: ([], []) for _, _, name in CASES}
    for _ in range(args.rounds):
        for program, pattern, name in CASES:
            times[name][0].append(run(args.x87_build, program, pattern, args.cpus))
            times[name][1].append(run(args.software_build, program, pattern, args.cpus))
    print("| Benchmark | x87 | software | software ÷ x87 |")
    print("| --- | ---: | ---: | ---: |")
    for _, _, name in CASES:
        x87, soft = (statistics.median(t) for t in times[name])
        print(f"| {name} | {shown(x87)} | {shown(soft)} | {soft / x87:.2f} |")


if __name__ == "__main__":
    main()
