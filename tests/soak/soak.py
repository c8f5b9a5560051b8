#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Soak test of fieldlines: random sessions for the headless runner.

Every run is a random script of presses, drags, holds and releases of every button
mask anywhere on the screen, keys of every kind at any time (into the title screen,
the password prompt, or the buffer while nobody reads it), menu picks of every
item, placements in the editor and clicks in both drawing modes, with and without
a password on the command line.  The generator follows the program's screens
loosely (title, editor, menu, prompt, mode) so that the sessions really reach
every one of them, and mixes noise into every phase.

A run passes when fieldlines-replay ends within the time limit with status 3
(script used up), 0 (left through the menu), 255 (Ctrl-Break at a key read) or,
without graphics, 1; when nothing on stderr comes from a sanitizer; and when the
snapshot it writes on every end is a 640 x 350 PNG; and when its call log shows
the mouse cursor strictly paired: no MouseShow without a MouseHide, and no line or
charge glyph drawn while the pointer is visible (it would be drawn over).  The script of every failing
run is kept with a line that replays it.

Figures: runs, events (script lines), exit statuses, the longest trace (a chain of
Line calls each starting where the previous one ended) and the longest stretch of
Line calls without any other call (a fan, or both traces of a click: the time the
program does not look at the mouse), in steps and in estimated seconds, and wall
time per run.

    soak.py --replay build/bin/fieldlines-replay --events 100000
"""

import argparse
import concurrent.futures
import json
import os
import random
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time

OK_STATUSES = {3: "script used up", 0: "left through the menu", 255: "Ctrl-Break"}
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "runtime error:", "MemorySanitizer", "ThreadSanitizer")

KEY_NAMES = ["enter", "esc", "backspace", "tab", "space", "up", "down", "left", "right",
             "home", "end", "pgup", "pgdn", "ins", "del"] + ["f%d" % i for i in range(1, 11)]

# Characters that code page 866 holds above code 32, as text (what `type` and the
# command line take): ASCII, Cyrillic, box drawing and the signs of the top row.
CP866_HIGH = ("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
              "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
              "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00a0")
PASSWORD_CHARS = "".join(chr(c) for c in range(33, 128)) + CP866_HIGH
TYPE_CHARS = " " + PASSWORD_CHARS + "".join(chr(c) for c in range(1, 32) if c not in (10, 13))

# Screen regions.
MENU_BUTTON = (571, 639, 323, 349)
PRESS_BOX = (207, 439, 136, 214)
ITEM_ROWS = {1: (123, 151), 2: (152, 166), 3: (167, 181), 4: (182, 196)}


class Generator:
    """One random session: a list of script lines."""

    def __init__(self, seed, events, password):
        self.r = random.Random("session-%d" % seed)
        self.budget = events
        self.password = password
        self.lines = []
        self.charges = 0
        self.targets = []  # pixels worth a click: midpoints of symmetric charges

    # --- primitives -------------------------------------------------------------
    def full(self):
        return len(self.lines) >= self.budget

    def emit(self, line):
        if not self.full():
            self.lines.append(line)

    def mouse(self, x, y, buttons):
        self.emit("mouse %d %d %d" % (x, y, buttons))

    def hold(self, x, y, buttons, lo=1, hi=3):
        for _ in range(self.r.randint(lo, hi)):
            self.mouse(x, y, buttons)

    def anywhere(self):
        r = self.r
        pick = r.random()
        if pick < 0.1:  # the edges and corners, where clipping and bands meet
            return r.choice([0, 1, 570, 571, 619, 620, 639]), r.choice([0, 1, 322, 323, 341, 342, 349])
        return r.randint(0, 639), r.randint(0, 349)

    def mask(self):
        r = self.r
        return r.choice([1, 1, 1, 2, 2, 3, 4, 5, 6, 7])

    def drag(self, x, y, buttons, steps):
        for _ in range(steps):
            x = min(639, max(0, x + self.r.randint(-40, 40)))
            y = min(349, max(0, y + self.r.randint(-40, 40)))
            self.mouse(x, y, buttons)
        return x, y

    def release(self, x, y):
        # Sometimes a release that also changes mask first (left+right, then right only).
        if self.r.random() < 0.15:
            self.mouse(x, y, self.r.choice([1, 2, 4]))
        self.hold(x, y, 0, 1, 2)

    # --- gestures ---------------------------------------------------------------
    def noise_key(self):
        r = self.r
        pick = r.random()
        if pick < 0.4:
            self.emit("key %d" % r.randint(0, 255))
        elif pick < 0.75:
            self.emit("key %s" % r.choice(KEY_NAMES))
        elif pick < 0.998:
            n = r.randint(1, 12)
            self.emit("type " + "".join(r.choice(TYPE_CHARS) for _ in range(n)))
        else:
            self.emit("break")

    def noise_mouse(self):
        r = self.r
        x, y = self.anywhere()
        b = r.randint(0, 7)
        self.hold(x, y, b, 1, 4)
        if b and r.random() < 0.5:
            x, y = self.drag(x, y, b, r.randint(1, 6))
        if r.random() < 0.7:
            self.release(x, y)

    def noise(self):
        r = self.r
        for _ in range(r.choice([0, 0, 0, 1, 1, 2])):
            if r.random() < 0.3:
                self.noise_key()
            else:
                self.noise_mouse()

    def title(self):
        r = self.r
        # Keys typed before Enter echo onto the title screen, Backspace takes them back.
        for _ in range(r.choice([0, 0, 1, 3, 10, 90, 2500 if r.random() < 0.05 else 5])):
            pick = r.random()
            if pick < 0.6:
                self.emit("type " + r.choice(TYPE_CHARS))
            elif pick < 0.8:
                self.emit("key backspace")
            else:
                self.emit("key %d" % r.randint(0, 255))
            if r.random() < 0.1:
                self.noise_mouse()
        if r.random() < 0.005:
            self.emit("break")
        self.emit("key enter")

    def node_press(self):
        r = self.r
        if r.random() < 0.08:  # just outside the valid nodes
            x = r.choice([r.randint(0, 24), r.randint(605, 639), r.randint(25, 604)])
            y = r.choice([r.randint(0, 22), r.randint(329, 349), r.randint(23, 328)])
        else:
            c, row = r.randint(2, 30), r.randint(2, 18)
            x = min(604, max(25, 20 * c + r.randint(-15, 4)))
            y = min(328, max(23, 18 * row + r.randint(-13, 4)))
        b = r.choice([1, 2, 2, 3, 4, 7]) if r.random() < 0.5 else r.choice([1, 2])
        self.hold(x, y, b, 1, 3)
        if r.random() < 0.2:
            x, y = self.drag(x, y, b, r.randint(1, 5))
        self.release(x, y)
        if b != 1:
            self.charges += 1

    def press_node(self, c, row, b, times):
        x, y = 20 * c - 5, 18 * row - 4
        for _ in range(times):
            self.mouse(x, y, b)
            self.mouse(x, y, 0)

    def structured(self):
        """An arrangement with symmetries (pairs, rows, grids of equal or opposite
        charges) and the pixels where their fields cancel or lines swing: midpoints
        between charges and the nodes themselves."""
        r = self.r
        kind = r.choice(["pair", "row", "grid", "dipole", "ring"])
        q = r.randint(1, 4)
        b = r.choice([1, 2])
        nodes = []
        if kind == "pair" or kind == "dipole":
            c, row, d = r.randint(2, 26), r.randint(2, 18), r.randint(1, 4)
            nodes = [(c, row, b), (c + d, row, b if kind == "pair" else 3 - b)]
        elif kind == "row":
            row, d = r.randint(2, 18), r.randint(1, 3)
            nodes = [(c, row, b) for c in range(2, 31, d)]
        elif kind == "grid":
            d, e = r.randint(2, 5), r.randint(2, 5)
            alt = r.random() < 0.5
            nodes = [(c, row, (3 - b) if alt and (c + row) % 2 else b)
                     for c in range(2, 31, d) for row in range(2, 19, e)]
        else:
            c0, r0, k = r.randint(8, 24), r.randint(6, 14), r.randint(2, 5)
            nodes = [(c0 + dc, r0 + dr, b) for dc, dr in
                     [(k, 0), (-k, 0), (0, k), (0, -k)] if 2 <= c0 + dc <= 30 and 2 <= r0 + dr <= 18]
        self.mouse(0, 0, 0)  # a release first: a button held on entry is no press
        for c, row, mask in nodes[:34]:
            self.press_node(c, row, mask, q)
            self.charges += 1
        for (c1, r1, _), (c2, r2, _) in zip(nodes, nodes[1:]):
            self.targets.append((10 * (c1 + c2), 9 * (r1 + r2)))
        for c, row, _ in nodes[:6]:
            self.targets.append((20 * c, 18 * row))

    def editor(self):
        r = self.r
        if r.random() < 0.25:
            self.structured()
            if r.random() < 0.5:
                return
        pick = r.random()
        if pick < 0.55:
            n = r.randint(1, 4)
        elif pick < 0.9:
            n = r.randint(4, 12)
        else:
            n = r.randint(12, 70)  # fills the table: the 31st charge is refused
        for _ in range(n):
            self.node_press()
            self.noise()

    def menu_button(self):
        r = self.r
        x, y = r.randint(*MENU_BUTTON[:2]), r.randint(*MENU_BUTTON[2:])
        b = self.mask()
        self.hold(x, y, b, 1, 3)
        if r.random() < 0.3:
            x, y = self.drag(x, y, b, r.randint(1, 4))
        if r.random() < 0.85:
            self.release(x, y)

    def pick(self, item):
        r = self.r
        # A few stray presses first: right button, outside the box.
        if r.random() < 0.2:
            self.hold(r.randint(0, 639), r.randint(0, 349), r.choice([2, 3, 4, 1]), 1, 2)
        x, y = r.randint(*PRESS_BOX[:2]), r.randint(*PRESS_BOX[2:])
        self.hold(x, y, 1, 1, 3)
        if r.random() < 0.3:
            x, y = self.drag(x, y, 1, r.randint(1, 4))
        if item in ITEM_ROWS:
            y = r.randint(*ITEM_ROWS[item])
        else:
            y = r.choice([r.randint(0, 122), r.randint(197, 349)])
        x = r.randint(0, 639) if r.random() < 0.2 else r.randint(*PRESS_BOX[:2])
        self.mouse(x, y, 1)
        self.hold(x, y, 0, 1, 2)

    def password_keys(self):
        r = self.r
        pw = self.password
        pick = r.random()
        if pick < 0.6:  # right
            if r.random() < 0.5:
                self.emit("type " + pw)
            else:
                for ch in pw:
                    self.emit("type " + ch)
                    if r.random() < 0.1:
                        self.noise_mouse()  # the prompt passes over mouse lines
            if r.random() < 0.1:
                self.emit("key enter")  # stays in the buffer for the next prompt
        elif pick < 0.9:  # wrong at some position
            k = r.randint(0, len(pw) - 1)
            if k:
                self.emit("type " + pw[:k])
            wrong = r.choice(TYPE_CHARS + "\u0001")
            if wrong == pw[k]:
                wrong = "!" if pw[k] != "!" else "?"
            if r.random() < 0.3:
                self.emit("key %s" % r.choice(KEY_NAMES))
            elif wrong == " ":
                self.emit("key space")
            else:
                self.emit("type " + wrong)
        elif pick < 0.99:
            self.noise_key()
        else:
            self.emit("break")

    def mode_clicks(self):
        r = self.r
        for _ in range(r.choice([0, 1, 1, 2, 3, 5])):
            x, y = self.anywhere()
            if self.targets and r.random() < 0.4:  # where the fields cancel
                x, y = r.choice(self.targets)
                x, y = min(639, x + r.choice([0, 0, 0, 1, -1])), min(349, y + r.choice([0, 0, 1]))
            elif r.random() < 0.1:  # exactly on a node: a start on a charge
                x, y = 20 * r.randint(2, 30), 18 * r.randint(2, 18)
            b = self.mask()
            self.hold(x, y, b, 1, 3)
            if r.random() < 0.2:
                x, y = self.drag(x, y, b, r.randint(1, 4))
            self.release(x, y)
            self.noise()

    def session(self):
        r = self.r
        self.title()
        if r.random() < 0.5:
            self.mouse(0, 0, 0)
        self.editor()
        while not self.full():
            self.menu_button()
            self.noise()
            item = r.choices([1, 2, 3, 4, 0], weights=[14, 40, 40, 0.3, 5])[0]
            self.pick(item)
            if item in (2, 3):
                if self.password and r.random() < 0.97:
                    self.password_keys()
                self.noise()
                self.mode_clicks()
            elif item == 1:
                self.editor()
            else:
                self.noise()
        return self.lines


def random_password(r):
    pick = r.random()
    if pick < 0.35:
        return ""
    if pick < 0.95:
        n = r.randint(1, 6)
    elif pick < 0.99:
        n = r.randint(7, 40)  # asterisks past the box and past the saved rectangle
    else:
        n = r.randint(250, 300)  # the command line keeps 255 of them
    return "".join(r.choice(PASSWORD_CHARS) for _ in range(n))


# The most segments one trace draws (the tracer's limit for an equipotential line
# that never closes); traces this long are counted apart.
STEP_CAP = 1000000

# Calls that show a run reached a screen.
SCREEN_MARKS = {
    "editor": b'OutTextXY 320 0 "\xd0\xa0\xd0\xb5\xd0\xb4',          # "Редактор" header
    "field_lines": b'OutTextXY 320 0 "\xd0\xa1\xd0\xb8\xd0\xbb',     # "Силовые линии"
    "equipotentials": b'OutTextXY 320 0 "\xd0\xad\xd0\xba\xd0\xb2',  # "Эквипотенциальные"
    "menu": b'OutTextXY 206 182 ',
    "password_prompt": b'OutTextXY 153 167 ',
    "asterisk": b'OutTextXY 235 167 "*"',
    "siren": b"Tone 300",
    "left_program": b"CloseGraph",
}


def scan_log(path):
    """Counts log lines, Line calls, the longest connected chain of Line calls and
    the longest run of Line calls between other calls, and which screens were
    reached."""
    reached = set()
    lines = calls = 0
    longest_chain = longest_run = 0
    chain = run = 0
    last_end = None
    hides = None  # the driver's hide count, from the first MouseReset on
    fault = None
    finished = []  # lengths of the traces that ended
    with open(path, "rb") as f:
        for raw in f:
            lines += 1
            if hides is not None and hides == 0 and fault is None and (
                    raw.startswith(b"Line ") or raw.startswith(b"PieSlice ")):
                fault = "log line %d: %s drawn under the visible pointer" % (
                    lines, raw.split()[0].decode())
            if raw.startswith(b"Line "):
                calls += 1
                run += 1
                parts = raw.split()
                start = (parts[1], parts[2])
                if start == last_end:
                    chain += 1
                else:
                    finished.append(chain)
                    chain = 1
                last_end = (parts[3], parts[4])
                if chain > longest_chain:
                    longest_chain = chain
                if run > longest_run:
                    longest_run = run
            else:
                finished.append(chain)
                run = 0
                chain = 0
                last_end = None
                for name, mark in SCREEN_MARKS.items():
                    if raw.startswith(mark):
                        reached.add(name)
                if raw.startswith(b"MouseReset"):
                    hides = 1
                elif raw.startswith(b"MouseHide") and hides is not None:
                    hides += 1
                elif raw.startswith(b"MouseShow") and hides is not None:
                    if hides == 0 and fault is None:
                        fault = "log line %d: MouseShow without a MouseHide" % lines
                    hides = max(0, hides - 1)
    finished.append(chain)
    at_cap = sum(1 for n in finished if n >= STEP_CAP)
    below = max([n for n in finished if n < STEP_CAP], default=0)
    return lines, calls, longest_chain, longest_run, reached, fault, at_cap, below


def check_png(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError as e:
        return "no snapshot (%s)" % e
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return "snapshot is not a PNG"
    w, h = struct.unpack(">II", head[16:24])
    if (w, h) != (640, 350):
        return "snapshot is %d x %d" % (w, h)
    return None


def plan_run(args, index):
    """The seed, event count, password, further arguments and graphics of run index."""
    seed = args.seed * 1000003 + index
    r = random.Random(seed)
    events = r.randint(args.min_events, args.max_events)
    password = random_password(r)
    extra = []
    if r.random() < 0.05:
        extra = ["".join(r.choice(PASSWORD_CHARS) for _ in range(r.randint(1, 5)))]
    no_graphics = r.random() < 0.01
    # A small heap now and then: the pop-ups' blocks may not fit (run-time error 203).
    heap_limit = r.choice([0, 100, 5000, 20000, 40000]) if r.random() < 0.01 else None
    return seed, events, password, extra, no_graphics, heap_limit


def run_one(args, index):
    seed, events, password, extra, no_graphics, heap_limit = plan_run(args, index)
    lines = Generator(seed, events, password).session()
    argv_tail = ([password] if password else []) + (extra if password else [])

    work = tempfile.mkdtemp(prefix="soak-", dir=args.tmp)
    script = os.path.join(work, "session.txt")
    log = os.path.join(work, "calls.log")
    png = os.path.join(work, "screen.png")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    cmd = [args.replay, "--script", script, "--snapshot", png, "--log", log]
    options = []
    if no_graphics:
        options.append("--no-graphics")
    if heap_limit is not None:
        options += ["--heap-limit", str(heap_limit)]
    cmd += options + ["--"] + argv_tail
    start = time.monotonic()
    problem = None
    status = None
    stderr = ""
    try:
        proc = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=args.timeout, cwd=work)
        status = proc.returncode
        stderr = proc.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        status = "timeout"
        stderr = (e.stderr or b"").decode("utf-8", "replace")
        problem = "no end within %g s (a hang)" % args.timeout
    wall = time.monotonic() - start

    allowed = {1} if no_graphics else set(OK_STATUSES)
    if heap_limit is not None and not no_graphics:
        allowed.add(203)
    if problem is None:
        if status not in allowed:
            problem = "exit status %s" % status
        elif any(mark in stderr for mark in SANITIZER_MARKS):
            problem = "sanitizer report"
    log_lines = calls = chain = stretch = 0
    reached = set()
    at_cap = below_cap = 0
    if problem is None and os.path.exists(log):
        log_lines, calls, chain, stretch, reached, problem, at_cap, below_cap = scan_log(log)
    if problem is None and not no_graphics:
        problem = check_png(png)

    kept = None
    if problem is not None:
        os.makedirs(args.failures, exist_ok=True)
        kept = os.path.join(args.failures, "run-%d-%d.txt" % (args.seed, index))
        replay = " ".join(shlex.quote(a) for a in
                          ["fieldlines-replay", "--script", kept]
                          + options + ["--"] + argv_tail)
        with open(kept, "w", encoding="utf-8") as f:
            f.write("# soak failure: %s\n# replay: %s\n" % (problem, replay))
            for err in stderr.splitlines()[:40]:
                f.write("# stderr: %s\n" % err)
            f.write("\n".join(lines) + "\n")
    shutil.rmtree(work, ignore_errors=True)
    per_step = wall / calls if calls else 0.0
    return {
        "index": index, "events": len(lines), "status": status, "problem": problem,
        "kept": kept, "wall": wall, "log_lines": log_lines, "line_calls": calls,
        "longest_trace": chain, "longest_stretch": stretch,
        "trace_seconds": chain * per_step, "stretch_seconds": stretch * per_step,
        "password": bool(password), "reached": sorted(reached),
        "traces_at_cap": at_cap, "longest_below_cap": below_cap,
    }


def time_longest_stretch(replay, lines, argv_tail, stretch):
    """Finds the script line that starts the longest stretch of drawing (the Line
    count jumps by the stretch between a prefix and the next), and times that one
    line: the prefix with it against the prefix without it, best of three, without
    a log. Gives (line number, seconds)."""
    work = tempfile.mkdtemp(prefix="soak-time-")
    script, log = os.path.join(work, "prefix.txt"), os.path.join(work, "calls.log")
    counts = {0: 0}

    def run(k, with_log):
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines[:k]) + "\n")
        cmd = [replay, "--script", script] + (["--log", log] if with_log else [])
        start = time.perf_counter()
        subprocess.run(cmd + ["--"] + argv_tail, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        return time.perf_counter() - start

    def count(k):
        if k not in counts:
            run(k, True)
            with open(log, "rb") as f:
                counts[k] = sum(1 for raw in f if raw.startswith(b"Line "))
        return counts[k]

    try:
        need = max(1, stretch)
        lo, hi = 0, len(lines)  # count(hi) - count(lo) >= need somewhere between
        step = max(1, len(lines) // 32)
        k = step
        while k < len(lines) + step:
            k = min(k, len(lines))
            if count(k) - count(max(0, k - step)) >= need:
                lo, hi = max(0, k - step), k
                break
            k += step
        else:
            return None, None
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if count(mid) - count(lo) >= need:
                hi = mid
            else:
                lo = mid
        with_line = min(run(hi, False) for _ in range(3))
        without = min(run(hi - 1, False) for _ in range(3))
        return hi, max(0.0, with_line - without)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--replay", required=True, help="the fieldlines-replay program")
    p.add_argument("--events", type=int, default=3000, help="events in all runs together")
    p.add_argument("--min-events", type=int, default=40)
    p.add_argument("--max-events", type=int, default=1500)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    p.add_argument("--timeout", type=float, default=120.0, help="seconds per run")
    p.add_argument("--failures", default="soak-failures", help="where failing scripts go")
    p.add_argument("--tmp", default=None, help="directory for the runs' files")
    p.add_argument("--json", default=None, help="write the figures here as well")
    p.add_argument("--keep-longest", default=None,
                   help="write the session with the longest trace here")
    p.add_argument("--time-longest", action="store_true",
                   help="find the click that starts the longest stretch and time it alone")
    args = p.parse_args()
    args.replay = os.path.abspath(args.replay)
    args.failures = os.path.abspath(args.failures)
    if not os.access(args.replay, os.X_OK):
        print("soak: %s is not an executable" % args.replay, file=sys.stderr)
        return 2
    if args.min_events < 1 or args.max_events < args.min_events or args.events < 1:
        print("soak: bad event counts", file=sys.stderr)
        return 2

    started = time.monotonic()
    results = []
    planned = 0
    index = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = []
        # Plan runs until their event budgets cover the total.
        while planned < args.events:
            planned += plan_run(args, index)[1]
            futures.append(pool.submit(run_one, args, index))
            index += 1
        for fut in concurrent.futures.as_completed(futures):
            res = fut.result()
            results.append(res)
            if res["problem"]:
                print("FAIL run %d: %s (kept %s)" % (res["index"], res["problem"], res["kept"]),
                      flush=True)
    elapsed = time.monotonic() - started

    statuses = {}
    for res in results:
        statuses[str(res["status"])] = statuses.get(str(res["status"]), 0) + 1
    failures = [res for res in results if res["problem"]]
    walls = sorted(res["wall"] for res in results)
    by_trace = max(results, key=lambda res: res["longest_trace"])
    by_stretch = max(results, key=lambda res: res["longest_stretch"])
    figures = {
        "runs": len(results),
        "events": sum(res["events"] for res in results),
        "exit_statuses": statuses,
        "failures": len(failures),
        "failing_scripts": [res["kept"] for res in failures],
        "line_calls": sum(res["line_calls"] for res in results),
        "longest_trace_steps": by_trace["longest_trace"],
        "longest_trace_seconds_est": round(by_trace["trace_seconds"], 4),
        "traces_at_step_cap": sum(res["traces_at_cap"] for res in results),
        "longest_trace_below_cap_steps": max(res["longest_below_cap"] for res in results),
        "longest_stretch_steps": by_stretch["longest_stretch"],
        "longest_stretch_seconds_est": round(by_stretch["stretch_seconds"], 4),
        "wall_per_run_mean": round(sum(walls) / len(walls), 4),
        "wall_per_run_median": round(walls[len(walls) // 2], 4),
        "wall_per_run_max": round(walls[-1], 4),
        "runs_with_password": sum(1 for res in results if res["password"]),
        "runs_reaching": {name: sum(1 for res in results if name in res["reached"])
                          for name in SCREEN_MARKS},
        "elapsed_seconds": round(elapsed, 1),
        "jobs": args.jobs,
        "seed": args.seed,
    }
    print("soak: %d runs, %d events, %d Line calls, %.1f s with %d jobs" %
          (figures["runs"], figures["events"], figures["line_calls"], elapsed, args.jobs))
    print("soak: exit statuses %s" % ", ".join(
        "%s x%d" % (k, v) for k, v in sorted(statuses.items())))
    print("soak: longest trace %d steps (~%.3f s); longest stretch of drawing without input "
          "%d steps (~%.3f s)" % (figures["longest_trace_steps"],
                                  figures["longest_trace_seconds_est"],
                                  figures["longest_stretch_steps"],
                                  figures["longest_stretch_seconds_est"]))
    print("soak: %d traces ran into the cap of %d steps; the longest that ended by itself: "
          "%d steps" % (figures["traces_at_step_cap"], STEP_CAP,
                        figures["longest_trace_below_cap_steps"]))
    print("soak: wall time per run mean %.3f s, median %.3f s, max %.3f s" %
          (figures["wall_per_run_mean"], figures["wall_per_run_median"],
           figures["wall_per_run_max"]))
    print("soak: runs reaching %s" % ", ".join(
        "%s %d" % (k, v) for k, v in figures["runs_reaching"].items()))
    print("soak: %d failing runs%s" % (len(failures), (", kept in " + args.failures)
                                        if failures else ""))
    # The session with the longest trace, to replay and look at.
    if args.keep_longest and by_trace["longest_trace"]:
        seed, events, password, extra, no_graphics, heap_limit = plan_run(args, by_trace["index"])
        lines = Generator(seed, events, password).session()
        with open(args.keep_longest, "w", encoding="utf-8") as f:
            f.write("# soak run %d of seed %d: longest trace %d steps\n# replay: %s\n" % (
                by_trace["index"], args.seed, by_trace["longest_trace"],
                " ".join(shlex.quote(a) for a in ["fieldlines-replay", "--script",
                                                  args.keep_longest, "--"]
                         + ([password] + extra if password else []))))
            f.write("\n".join(lines) + "\n")
        figures["longest_trace_script"] = args.keep_longest
    if args.time_longest and by_stretch["longest_stretch"]:
        seed, events, password, extra, no_graphics, heap_limit = plan_run(args, by_stretch["index"])
        lines = Generator(seed, events, password).session()
        line, seconds = time_longest_stretch(args.replay, lines, [password] + extra if password
                                             else [], by_stretch["longest_stretch"])
        if line is not None:
            figures["longest_stretch_seconds_measured"] = round(seconds, 4)
            print("soak: the longest stretch, %d steps from script line %d of run %d, takes "
                  "%.3f s (measured alone)" % (by_stretch["longest_stretch"], line,
                                               by_stretch["index"], seconds))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=2)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
