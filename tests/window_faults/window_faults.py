#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Faults of the window under Xvfb: what students do to a window mid-drawing.

Each case starts `fieldlines` on its own Xvfb display, brings it to a state with
real input through xdotool, does one fault, and then requires either that the
program is still responsive (its picture is back in the window, and it still
leaves through the menu with exit code 0) or that it ended cleanly with 0:

  minimize_restore      iconify and unmap the window in the editor, map it again
  resize_during_fan     resize the window again and again while a fan is drawn, and
                        go to full screen and back
  focus_loss_held       lose the focus to another window with a button held
  close_during_siren    close the window while a wrong password sounds the siren
  close_during_fan      close the window while a fan is being drawn
  close_elsewhere       close it on the title screen, in the prompt, with a button held
  monkey                random moves, presses, keys, resizes and full screen, then close

Closing is the window manager's request (WM_DELETE_WINDOW), sent with Xlib through
ctypes, since Xvfb runs no window manager.  Exit status 77 (skipped) when Xvfb,
xdotool or the program is missing.

    window_faults.py --program build/fieldlines [CASE...]
"""

import argparse
import contextlib
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
SCREEN_W, SCREEN_H = 640, 350


class Failure(Exception):
    pass


class Display:
    """An Xvfb server of its own."""

    def __init__(self, xvfb):
        rfd, wfd = os.pipe()
        self.proc = subprocess.Popen(
            [xvfb, "-displayfd", str(wfd), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(rfd, 16)
            if not chunk:
                break
            number += chunk
        os.close(rfd)
        if not number.strip():
            self.proc.kill()
            raise Failure("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class X11:
    """Just enough Xlib to send a window manager's close request."""

    def __init__(self, display_name):
        self.lib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise Failure("cannot open display %s" % display_name)

    def send_close(self, window):
        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        ev = Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.send_event = 1
        ev.xclient.display = self.dpy
        ev.xclient.window = window
        ev.xclient.message_type = self.lib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.data[0] = self.lib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        ev.xclient.data[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(ev))
        self.lib.XFlush(self.dpy)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)


class Session:
    """The program in its window, driven through xdotool."""

    def __init__(self, program, display, password=None):
        self.display = display
        self.out = tempfile.TemporaryFile()
        args = [program] + ([password] if password else [])
        self.proc = subprocess.Popen(args, env=display.env, stdin=subprocess.DEVNULL,
                                     stdout=self.out, stderr=subprocess.STDOUT)
        self.window = self.find_window()
        self.xdo("windowfocus", str(self.window))

    def xdo(self, *args, check=True):
        try:
            res = subprocess.run(["xdotool"] + list(args), env=self.display.env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool %s: no answer within 20 s" % " ".join(args))
        if check and res.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), res.stderr.decode().strip()))
        return res.stdout.decode()

    def find_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure("the program ended with %s before its window showed: %s" %
                              (self.proc.returncode, self.output()))
            found = self.xdo("search", "--onlyvisible", "--pid", str(self.proc.pid),
                             check=False).split()
            if found:
                time.sleep(0.5)
                return int(found[-1])
            time.sleep(0.2)
        raise Failure("no window within 30 s")

    def output(self):
        self.out.seek(0)
        return self.out.read().decode("utf-8", "replace").strip()

    def geometry(self):
        text = self.xdo("getwindowgeometry", "--shell", str(self.window))
        values = dict(line.split("=", 1) for line in text.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def to_window(self, sx, sy):
        """Window coordinates of the centre of screen pixel (sx, sy): the screen fills
        the window at 4:3, letterboxed."""
        w, h = self.geometry()
        # The strip below the picture takes 48 rows of every 350 + 48.
        room = h * SCREEN_H // (SCREEN_H + 48)
        dw = min(w, room * 4.0 / 3.0)
        dh = dw * 3.0 / 4.0
        ox, oy = (w - dw) / 2.0, max(0.0, (h - dh - dh * 48 / SCREEN_H) / 2.0)
        return int(ox + (sx + 0.5) * dw / SCREEN_W), int(oy + (sy + 0.5) * dh / SCREEN_H)

    def move(self, sx, sy):
        wx, wy = self.to_window(sx, sy)
        self.xdo("mousemove", "--window", str(self.window), str(wx), str(wy))
        time.sleep(0.05)

    def click(self, sx, sy, button=1, hold=0.15):
        self.move(sx, sy)
        self.xdo("mousedown", str(button))
        time.sleep(hold)
        self.xdo("mouseup", str(button))
        time.sleep(0.15)

    def key(self, name):
        self.xdo("key", "--window", str(self.window), name)
        time.sleep(0.1)

    def type(self, text):
        self.xdo("type", "--window", str(self.window), "--delay", "60", text)
        time.sleep(0.1)

    # The program's screens.
    def leave_title(self):
        self.xdo("windowfocus", str(self.window))
        self.key("Return")
        time.sleep(0.5)

    def place(self, column, row, button=3, times=1):
        for _ in range(times):
            self.click(20 * column - 5, 18 * row - 4, button)

    def open_menu(self):
        self.click(600, 335)
        time.sleep(0.3)

    def pick(self, item):
        self.click(300, 137 + 15 * (item - 1) + 7)
        time.sleep(0.4)

    def leave_through_menu(self, timeout=60):
        """Responsive: the menu button, item 4, and exit code 0."""
        self.xdo("windowfocus", str(self.window), check=False)
        self.open_menu()
        self.pick(4)
        return self.wait_exit(timeout)

    def wait_exit(self, timeout):
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("the program did not end within %g s: %s" % (timeout, self.output()))
        if code != 0:
            raise Failure("the program ended with %d: %s" % (code, self.output()))
        return code

    def screenshot_colours(self, counts=False):
        """The set of colours in the window's picture (ImageMagick's import); with
        counts, how many sampled pixels are white."""
        if shutil.which("import") is None:
            return None
        res = subprocess.run(["import", "-window", str(self.window), "-depth", "8", "ppm:-"],
                             env=self.display.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=30)
        data = res.stdout
        if res.returncode != 0 or not data.startswith(b"P6"):
            return None
        # P6\nW H\n255\n then RGB bytes
        fields = data.split(maxsplit=4)
        pixels = fields[4]
        if counts:
            return pixels.count(b"\xff\xff\xff")
        colours = set()
        for i in range(0, len(pixels) - 2, 3 * 3):
            colours.add(pixels[i:i + 3])
        return colours

    def screenshot(self):
        """(width, height, RGB bytes) of the window's picture, or None."""
        if shutil.which("import") is None:
            return None
        res = subprocess.run(["import", "-window", str(self.window), "-depth", "8", "ppm:-"],
                             env=self.display.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=30)
        if res.returncode != 0 or not res.stdout.startswith(b"P6"):
            return None
        fields = res.stdout.split(maxsplit=4)
        return int(fields[1]), int(fields[2]), fields[4]

    def glyph_at(self, column, row, colour):
        """Whether pixels of colour lie within 3 screen pixels of node (column, row)."""
        shot = self.screenshot()
        if shot is None:
            return None
        w, h, pixels = shot
        cx, cy = self.to_window(20 * column, 18 * row)
        x0, y0 = self.to_window(20 * column - 3, 18 * row - 3)
        for y in range(max(0, y0), min(h, 2 * cy - y0 + 1)):
            for x in range(max(0, x0), min(w, 2 * cx - x0 + 1)):
                if pixels[3 * (y * w + x):3 * (y * w + x) + 3] == colour:
                    return True
        return False

    def expect_picture(self, what):
        """The editor's picture is in the window: its grey grid and a light red +1 glyph."""
        colours = None
        for _ in range(20):
            colours = self.screenshot_colours()
            if colours is None:
                return
            if b"\xaa\xaa\xaa" in colours and b"\xff\x55\x55" in colours:
                return
            time.sleep(0.25)
        raise Failure("%s: the picture is lost (colours %s)" %
                      (what, sorted(c.hex() for c in colours)[:8]))

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def many_charges(s):
    """A crowded arrangement whose fan takes a while: 30 charges of strength 4 (960
    traces), placed in one quick burst of clicks."""
    chain = []
    for c in range(6, 28, 4):
        for r in range(4, 18, 3):
            wx, wy = s.to_window(20 * c - 5, 18 * r - 4)
            chain += ["mousemove", "--window", str(s.window), str(wx), str(wy), "sleep", "0.03"]
            for _ in range(4):
                chain += ["mousedown", "3", "sleep", "0.03", "mouseup", "3", "sleep", "0.03"]
    s.xdo(*chain)
    time.sleep(0.5)
    if s.proc.poll() is not None:
        raise Failure("the program ended while charges were placed: %s" % s.output())


class Throttle:
    """Lets the program run only a small share of the time (stopping and continuing it), as
    on a slow machine, so that a fan lasts long enough to be interrupted."""

    def __init__(self, proc, share=0.005, period=0.2):
        self.proc, self.share, self.period = proc, share, period
        self.running = True
        self.thread = threading.Thread(target=self.loop, daemon=True)
        self.thread.start()

    def loop(self):
        while self.running and self.proc.poll() is None:
            try:
                os.kill(self.proc.pid, signal.SIGSTOP)
                time.sleep(self.period * (1 - self.share))
                os.kill(self.proc.pid, signal.SIGCONT)
                time.sleep(self.period * self.share)
            except ProcessLookupError:
                break

    def stop(self):
        self.running = False
        self.thread.join()
        try:
            os.kill(self.proc.pid, signal.SIGCONT)
        except ProcessLookupError:
            pass


def wait_still(s, timeout=60):
    """Waits until the picture stops changing: the fan is complete."""
    deadline = time.monotonic() + timeout
    last = s.screenshot_colours(counts=True)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = s.screenshot_colours(counts=True)
        if now == last:
            return
        last = now
    raise Failure("the picture kept changing for %g s" % timeout)


def expect_drawing(s, what):
    """The picture changes between two looks: the fan is still being drawn."""
    first = s.screenshot_colours(counts=True)
    if first is None:
        return
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        time.sleep(0.4)
        if s.screenshot_colours(counts=True) != first:
            return
    raise Failure("%s: the fan was not being drawn" % what)


def case_minimize_restore(program, display, x11):
    s = Session(program, display)
    try:
        s.leave_title()
        s.place(10, 9)
        s.expect_picture("before minimizing")
        s.xdo("windowminimize", str(s.window), check=False)
        time.sleep(0.5)
        s.xdo("windowunmap", str(s.window))
        time.sleep(1.0)
        if s.proc.poll() is not None:
            raise Failure("the program ended while minimized: %s" % s.output())
        s.xdo("windowmap", str(s.window))
        time.sleep(1.0)
        s.xdo("windowfocus", str(s.window), check=False)
        s.expect_picture("after restoring")
        s.place(12, 9)  # still takes input
        s.leave_through_menu()
    finally:
        s.kill()


@contextlib.contextmanager
def throttled_fan(s, what):
    """From the title screen to a fan of many charges drawn under the throttle, still
    drawing on entry; the throttle stops when the block ends."""
    s.leave_title()
    many_charges(s)
    s.open_menu()
    throttle = Throttle(s.proc)
    try:
        s.pick(2)  # field lines: the fan starts
        time.sleep(0.5)
        expect_drawing(s, "before " + what)
        yield
    finally:
        throttle.stop()


def case_resize_during_fan(program, display, x11):
    s = Session(program, display)
    try:
        with throttled_fan(s, "the resizes"):
            for w, h in [(800, 600), (1400, 500), (300, 700), (1024, 768), (2000, 1100),
                         (640, 350), (200, 150), (1280, 960)]:
                s.xdo("windowsize", str(s.window), str(w), str(h))
                time.sleep(0.15)
                if s.proc.poll() is not None:
                    raise Failure("the program ended during the resizes: %s" % s.output())
            # Full screen and back, with both keys, while the fan goes on.
            for keys in ("F11", "F11", "alt+Return", "alt+Return"):
                s.xdo("key", "--window", str(s.window), keys, check=False)
                time.sleep(0.3)
                if s.proc.poll() is not None:
                    raise Failure("the program ended at full screen: %s" % s.output())
        wait_still(s)
        s.leave_through_menu(timeout=60)
    finally:
        s.kill()


def case_focus_loss_held(program, display, x11):
    other = subprocess.Popen(["xmessage", "-geometry", "+1300+0", "another window"],
                             env=display.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL) if shutil.which("xmessage") else None
    s = Session(program, display)
    try:
        s.leave_title()
        s.place(10, 9)
        # A left press held on a node; the focus goes elsewhere before the release.
        s.move(20 * 14 - 5, 18 * 9 - 4)
        s.xdo("mousedown", "1")
        time.sleep(0.3)
        found = []
        if other is not None:
            deadline = time.monotonic() + 10
            while not found and time.monotonic() < deadline:
                found = s.xdo("search", "--onlyvisible", "--class", "Xmessage",
                              check=False).split()
                time.sleep(0.2)
        if not found:
            raise Failure("no other window to give the focus to")
        s.xdo("windowfocus", found[-1])
        time.sleep(0.5)
        s.xdo("windowfocus", str(s.window), check=False)
        time.sleep(0.3)
        # The left button is still down at the X server, but the program took it as
        # released when the focus went: a right click now places +1 on a new node
        # instead of waiting for a release that never comes.
        s.place(16, 9)
        time.sleep(0.5)
        placed = s.glyph_at(16, 9, b"\xff\x55\x55")
        if placed is False:
            raise Failure("a click after the focus came back placed nothing: the held "
                          "button still counted as down")
        s.xdo("mouseup", "1")
        time.sleep(0.3)
        s.expect_picture("after losing the focus")
        s.place(18, 9)
        s.leave_through_menu()
    finally:
        s.kill()
        if other is not None:
            other.kill()
            other.wait()


def case_close_during_siren(program, display, x11):
    s = Session(program, display, password="abc")
    try:
        s.leave_title()
        s.place(10, 9)
        s.open_menu()
        s.pick(2)  # the prompt asks for the password
        time.sleep(0.3)
        s.type("x")  # wrong: about six seconds of siren
        time.sleep(1.0)
        if s.proc.poll() is not None:
            raise Failure("the program ended before the close: %s" % s.output())
        x11.send_close(s.window)
        s.wait_exit(10)
    finally:
        s.kill()


def case_close_during_fan(program, display, x11):
    s = Session(program, display)
    try:
        with throttled_fan(s, "the close"):
            x11.send_close(s.window)
            time.sleep(1.0)  # taken in throttled, mid-fan; the end may take its time
        s.wait_exit(10)
    finally:
        s.kill()


def case_close_elsewhere(program, display, x11):
    """The close request on the title screen, in the password prompt waiting for a
    key, and in the editor with a button held: each ends with 0."""
    for where in ("title", "prompt", "held"):
        s = Session(program, display, password="abc" if where == "prompt" else None)
        try:
            if where != "title":
                s.leave_title()
                s.place(10, 9)
            if where == "prompt":
                s.open_menu()
                s.pick(3)
                s.type("a")  # one asterisk; the prompt waits for the second key
                time.sleep(0.3)
            if where == "held":
                s.move(20 * 12 - 5, 18 * 9 - 4)
                s.xdo("mousedown", "1")
                time.sleep(0.3)
            if s.proc.poll() is not None:
                raise Failure("%s: the program ended before the close: %s" % (where, s.output()))
            x11.send_close(s.window)
            try:
                s.wait_exit(10)
            except Failure as e:
                raise Failure("%s: %s" % (where, e))
        finally:
            s.xdo("mouseup", "1", check=False)
            s.kill()


def case_monkey(program, display, x11):
    """A few hundred random actions in bursts: moves, presses and releases of every
    button anywhere, keys of every kind, resizes, full screen; then the close
    request. The program must end with 0 (or its own 255 after a Ctrl-Break) and
    never before the close with anything else."""
    import random
    r = random.Random(int(os.environ.get("WINDOW_FAULTS_SEED", "8")))
    keys = ["Return", "Escape", "BackSpace", "Tab", "space", "Up", "Down", "Left", "Right",
            "Home", "End", "Prior", "Next", "Insert", "Delete", "F1", "F5", "F10", "a", "b",
            "c", "x", "1", "Cyrillic_a", "Cyrillic_be", "shift+a", "F11"]
    s = Session(program, display, password=r.choice([None, "ab"]))
    try:
        s.leave_title()
        w, h = s.geometry()
        for burst in range(20):
            chain = []
            for _ in range(20):
                pick = r.random()
                if pick < 0.5:
                    chain += ["mousemove", "--window", str(s.window), str(r.randint(0, w - 1)),
                              str(r.randint(0, h - 1))]
                elif pick < 0.75:
                    chain += [r.choice(["mousedown", "mouseup"]), str(r.choice([1, 1, 2, 3]))]
                elif pick < 0.93:
                    chain += ["key", "--window", str(s.window), r.choice(keys)]
                elif pick < 0.97:
                    w, h = r.randint(200, 1600), r.randint(150, 1200)
                    chain += ["windowsize", str(s.window), str(w), str(h)]
                else:
                    chain += ["click", str(r.choice([1, 3]))]
                chain += ["sleep", "0.0%d" % r.randint(1, 9)]
            s.xdo(*chain, check=False)
            for b in (1, 2, 3):
                s.xdo("mouseup", str(b), check=False)
            code = s.proc.poll()
            if code is not None:
                if code in (0, 255):
                    return  # left through the menu, or Ctrl-Break: a clean end
                raise Failure("the program ended with %s: %s" % (code, s.output()))
            w, h = s.geometry()
        x11.send_close(s.window)
        code = s.proc.wait(15) if s.proc.poll() is None else s.proc.returncode
        if code not in (0, 255):
            raise Failure("the program ended with %s after the close: %s" % (code, s.output()))
    except subprocess.TimeoutExpired:
        raise Failure("no end within 15 s of the close: %s" % s.output())
    finally:
        s.kill()


CASES = {
    "minimize_restore": case_minimize_restore,
    "resize_during_fan": case_resize_during_fan,
    "focus_loss_held": case_focus_loss_held,
    "close_during_siren": case_close_during_siren,
    "close_during_fan": case_close_during_fan,
    "close_elsewhere": case_close_elsewhere,
    "monkey": case_monkey,
}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", required=True, help="the fieldlines window program")
    p.add_argument("--xvfb", default="Xvfb")
    p.add_argument("cases", nargs="*", help="cases to run (all by default)")
    args = p.parse_args()
    xvfb = shutil.which(args.xvfb)
    if xvfb is None or shutil.which("xdotool") is None:
        print("window_faults: Xvfb or xdotool missing, skipped")
        return SKIP
    if not os.access(args.program, os.X_OK):
        print("window_faults: %s is not an executable" % args.program, file=sys.stderr)
        return 2
    names = args.cases or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print("window_faults: unknown case %s (cases: %s)" % (", ".join(unknown),
                                                            ", ".join(CASES)), file=sys.stderr)
        return 2
    failed = 0
    for name in names:
        display = Display(xvfb)
        x11 = None
        start = time.monotonic()
        try:
            x11 = X11(display.name)
            CASES[name](args.program, display, x11)
            print("ok   %-20s %.1f s" % (name, time.monotonic() - start), flush=True)
        except Failure as e:
            failed += 1
            print("FAIL %-20s %s" % (name, e), flush=True)
        finally:
            if x11 is not None:
                x11.close()
            display.close()
    print("window_faults: %d of %d cases failed" % (failed, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
