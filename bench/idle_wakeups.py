#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How often the window program's threads wake while it waits with nothing to do:
the title screen, the editor and a drawn picture (the field-line mode after its fan),
each for a while with no input, under Xvfb.

    bench/idle_wakeups.py FIELDLINES_BINARY [--seconds S] [--settle S]

For every thread, from the scheduler's own counters: the wakeups (voluntary and
involuntary context switches, /proc/PID/task/TID/status) a second, and the CPU time
(/proc/PID/task/TID/schedstat) as a share of one core. A measurement, not a test."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
import window_test as w  # noqa: E402  (the Xvfb session and the screens' checks)


def roles(pid, counters):
    program, window = w.program_and_window_threads(pid, counters)
    return {tid: "program" if tid == program else "window" if tid == window else
            "window's" if name == "window" else name for tid, (name, _, _) in counters.items()}


def measure(session, what, seconds, settle):
    time.sleep(settle)
    pid = session.process.pid
    before, start = w.thread_counters(pid), time.monotonic()
    time.sleep(seconds)
    after, elapsed = w.thread_counters(pid), time.monotonic() - start
    rows = []
    names = roles(pid, after)
    for tid, (name, switches, cpu_ns) in sorted(after.items()):
        if tid not in before:
            continue
        _, switches0, cpu_ns0 = before[tid]
        rows.append((names[tid], tid, (switches - switches0) / elapsed,
                     100.0 * (cpu_ns - cpu_ns0) / 1e9 / elapsed))
    total_wakeups = sum(r[2] for r in rows)
    total_cpu = sum(r[3] for r in rows)
    print(f"{what}: {total_wakeups:.1f} wakeups/s, {total_cpu:.3f} % CPU in all ({len(rows)} threads, "
          f"{elapsed:.1f} s)")
    quiet = 0
    for name, tid, wakeups, cpu in rows:
        if name in ("program", "window") or wakeups > 0 or cpu > 0:
            print(f"  {name:<16} {tid:>8} {wakeups:8.1f} wakeups/s {cpu:8.3f} % CPU")
        else:
            quiet += 1
    if quiet:
        print(f"  {quiet} other threads: no wakeup")
    sys.stdout.flush()
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=10.0, help="how long each scene is measured")
    parser.add_argument("--settle", type=float, default=1.0, help="the pause before each measurement")
    args = parser.parse_args()

    s = w.Session(args.binary)
    try:
        s.wait_for("the title screen", lambda im: w.title_screen_shown(s, im))
        measure(s, "title screen", args.seconds, args.settle)
        s.key("Return")
        s.wait_for("the editor", lambda im: w.editor_shown(s, im))
        w.place_charge(s, 16, 6)
        measure(s, "editor", args.seconds, args.settle)
        w.open_menu(s)
        w.pick_menu_item(s, 2)
        s.wait_for("the fan", lambda im: w.fan_drawn(s, im))
        measure(s, "drawn picture (field-line mode)", args.seconds, args.settle)
    except w.Failure as failure:
        print("FAIL: " + str(failure), file=sys.stderr)
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
