#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end tests of the fieldlines window under Xvfb, with real X input (xdotool)
and screenshots of the X server (ImageMagick's import).

    window_test.py FIELDLINES_BINARY CASE

Exit status 0 passes, 1 fails, 77 skips (no Xvfb on this machine)."""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
APP_ID = "io.github.fieldlines.fieldlines"
SCREEN_W, SCREEN_H = 640, 350
STRIP_H = 48
BGI_ERROR = "BGI Error: Graphics not initialized (use InitGraph)"

# The standard palette, as the window shows it.
LIGHT_GREY = (0xAA, 0xAA, 0xAA)
LIGHT_RED = (0xFF, 0x55, 0x55)
LIGHT_BLUE = (0x55, 0x55, 0xFF)
YELLOW = (0xFF, 0xFF, 0x55)
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0, 0, 0)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(message, flush=True)


# ---- The X server and the program ------------------------------------------------

class Xvfb:
    def __init__(self, width=1600, height=1200):
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        check(number.strip().isdigit(), "Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def program_environment(display=None):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    if display is not None:
        env["DISPLAY"] = display
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


class Session:
    """fieldlines running on its own Xvfb."""

    def __init__(self, binary, arguments=(), width=1600, height=1200, audio="dummy", layout=None, env=None):
        self.x = Xvfb(width, height)
        self.env = program_environment(self.x.display)
        if audio is None:
            self.env.pop("SDL_AUDIODRIVER")
        else:
            self.env["SDL_AUDIODRIVER"] = audio
        self.env.update(env or {})
        if layout is not None:
            # The keyboard's own layout, so that its letters are typed as a student
            # types them (not by keys remapped for the moment of each press).
            self.tool("setxkbmap", layout)
        self.output = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary, *arguments], env=self.env, stdout=self.output,
                                        stderr=subprocess.STDOUT)
        self.window = self.find_window()
        self.tool("xdotool", "windowfocus", "--sync", self.window)

    def tool(self, *command, binary=False):
        result = subprocess.run(list(command), env=self.env, capture_output=True, timeout=30)
        check(result.returncode == 0, f"{' '.join(command)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout if binary else result.stdout.decode()

    def find_window(self):
        deadline = time.time() + 20
        while time.time() < deadline:
            check(self.process.poll() is None, f"fieldlines ended with {self.process.returncode}: {self.text()}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", APP_ID], env=self.env,
                                   capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        raise Failure("no window of class " + APP_ID)

    def geometry(self):
        info = self.tool("xwininfo", "-id", self.window)
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def picture_rect(self, strip=True):
        """Where the 640 x 350 screen lies on the X screen: the 4:3 rectangle, with the
        strip below it at the same vertical scale (48 rows of 350), both centred."""
        wx, wy, w, h = self.geometry()
        room = h * SCREEN_H // (SCREEN_H + STRIP_H) if strip else h
        if w * 3 > room * 4:
            pw, ph = int(room * 4 / 3 + 0.5), room
        else:
            pw, ph = w, int(w * 3 / 4 + 0.5)
        sh = max(1, int(ph * STRIP_H / SCREEN_H + 0.5)) if strip else 0
        return wx + (w - pw) // 2, wy + max(0, (h - ph - sh) // 2), pw, ph

    def strip_point(self, x, y):
        """The X screen position of strip pixel (x, y) (640 x 48, below the picture)."""
        px, py, pw, ph = self.picture_rect()
        return px + int((x + 0.5) * pw / SCREEN_W), py + ph + int((y + 0.5) * ph / SCREEN_H)

    def to_root(self, sx, sy, rect=None):
        """The X screen position of the centre of screen pixel (sx, sy)."""
        x, y, w, h = rect or self.picture_rect()
        return x + int((sx + 0.5) * w / SCREEN_W), y + int((sy + 0.5) * h / SCREEN_H)

    def screenshot(self):
        image = Image(self.tool("import", "-window", "root", "-depth", "8", "ppm:-", binary=True))
        image.rect = self.picture_rect()
        return image

    def pixel(self, image, sx, sy):
        return image.at(*self.to_root(sx, sy, image.rect))

    def move(self, sx, sy):
        x, y = self.to_root(sx, sy)
        self.tool("xdotool", "mousemove", "--sync", str(x), str(y))

    def click(self, sx, sy, button):
        self.move(sx, sy)
        self.tool("xdotool", "click", str(button))

    def key(self, *names):
        self.tool("xdotool", "key", "--delay", "30", *names)

    def type(self, text):
        self.tool("xdotool", "type", "--delay", "60", text)

    def wait_for(self, what, predicate, timeout=15):
        deadline = time.time() + timeout
        while True:
            check(self.process.poll() is None, f"fieldlines ended with {self.process.returncode} "
                                               f"while waiting for {what}: {self.text()}")
            image = self.screenshot()
            if predicate(image):
                return image
            if time.time() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.1)

    def close_window(self):
        send_delete_window(self.x.display, int(self.window, 0))

    def wait(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("fieldlines did not end")

    def text(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.x.close()


class Image:
    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        check(match is not None, "the screenshot is no PPM")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.data = ppm[match.end():]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])


def near(colour, wanted, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def send_delete_window(display, window):
    """Asks the window to close, as a window manager's close button does."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 16)]

    dpy = x11.XOpenDisplay(display.encode())
    check(dpy, "cannot open " + display)
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.data[1] = 0  # CurrentTime
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


# ---- What the screens look like ----------------------------------------------------

def title_screen_shown(session, image):
    # The frame's outer ring (light blue) and the yellow title text.
    frame = session.pixel(image, 2, 175)
    yellow = sum(near(session.pixel(image, x, y), YELLOW, 60) for x in range(64, 576, 4) for y in range(100, 170, 3))
    return near(frame, LIGHT_BLUE) and yellow > 20


def editor_shown(session, image):
    # The grid: light grey lines every 20 pixels across and 18 down.
    grid = [session.pixel(image, 20 * c, 18 * r + 9) for c in range(3, 28, 4) for r in range(3, 16, 3)]
    return sum(near(p, LIGHT_GREY) for p in grid) >= len(grid) - 1


def enter_editor(session):
    session.wait_for("the title screen", lambda im: title_screen_shown(session, im))
    session.key("Return")
    session.wait_for("the editor", lambda im: editor_shown(session, im))
    # Out of the way of the grid, where the pointer hides nothing that is checked.
    session.move(630, 5)


def plus_one_at(session, image, c, r):
    px, py = 20 * c, 18 * r
    return (near(session.pixel(image, px, py), WHITE) and near(session.pixel(image, px + 3, py), LIGHT_RED)
            and near(session.pixel(image, px - 3, py), LIGHT_RED))


def place_charge(session, c, r, button=3):
    session.click(20 * c, 18 * r, button)
    session.move(630, 5)


def open_menu(session):
    session.click(600, 335, 1)
    session.move(630, 5)
    return session.wait_for("the menu", lambda im: menu_shown(session, im))


def menu_shown(session, image):
    # The grey box (off the grid lines) and its black shadow.
    return near(session.pixel(image, 325, 140), LIGHT_GREY, 10) and near(session.pixel(image, 445, 210), BLACK, 10)


def prompt_shown(session, image):
    # The grey box, right of where the menu was.
    return near(session.pixel(image, 450, 175), LIGHT_GREY, 10) and not menu_shown(session, image)


def pick_menu_item(session, item):
    session.click(300, 137 + 15 * (item - 1) + 5, 1)
    session.move(630, 5)


def white_pixels(session, image, area):
    x1, y1, x2, y2 = area
    return sum(near(session.pixel(image, x, y), WHITE, 30) for x in range(x1, x2, 2) for y in range(y1, y2, 2))


# ---- The cases -------------------------------------------------------------------------

def wait_geometry(s, size, what, timeout=10):
    deadline = time.time() + timeout
    while s.geometry()[2:] != size:
        check(time.time() < deadline, f"the window is {s.geometry()[2:]} {what}, not {size}")
        time.sleep(0.1)


def case_title_screen(binary):
    s = Session(binary)
    try:
        image = s.wait_for("the title screen", lambda im: title_screen_shown(s, im))
        check(not editor_shown(s, image), "the grid is shown with the title")
        _, _, w, h = s.geometry()
        log(f"window {w} x {h}")
        check((w, h) == (1280, 1092), f"the default window is {w} x {h}, not 1280 x 1092 (960 for the picture, 132 for the strip)")
        # Title, class and icon as the desktop sees them.
        props = s.tool("xprop", "-id", s.window, "WM_CLASS", "_NET_WM_NAME", "_NET_WM_ICON")
        check(f'"{APP_ID}"' in props, "the window's class: " + props[:200])
        check('"Электростатическое поле зарядов"' in props, "the window's title: " + props[:300])
        check("Icon (64 x 64)" in props or "_NET_WM_ICON(CARDINAL) = 64, 64" in props,
              "the window has no 64 x 64 icon")

        # Full screen and back, with either key; neither reaches the program (an Enter
        # would end the title screen).
        for key in ("F11", "alt+Return"):
            s.key(key)
            wait_geometry(s, (s.x.width, s.x.height), "at full screen after " + key)
            s.wait_for("the title screen at full screen", lambda im: title_screen_shown(s, im))
            s.key(key)
            wait_geometry(s, (1280, 1092), "back from full screen after " + key)
        s.wait_for("the title screen after full screen", lambda im: title_screen_shown(s, im))

        s.key("Return")
        s.wait_for("the editor after Enter", lambda im: editor_shown(s, im))
    finally:
        s.close()


def case_right_click_glyph(binary):
    s = Session(binary)
    try:
        enter_editor(s)
        check(not plus_one_at(s, s.screenshot(), 10, 8), "a glyph before the click")
        place_charge(s, 10, 8)
        s.wait_for("the +1 glyph at node (10, 8)", lambda im: plus_one_at(s, im, 10, 8))

        # Another shape of the window: letterboxed left and right, a different scale.
        # 700 rows for the picture and 96 for the strip below it.
        s.tool("xdotool", "windowsize", "--sync", s.window, "1400", "796")
        s.wait_for("the picture at 1400 x 796",
                   lambda im: editor_shown(s, im) and plus_one_at(s, im, 10, 8), timeout=10)
        image = s.screenshot()
        wx, wy, w, h = s.geometry()
        check(near(image.at(wx + 5, wy + h // 2), BLACK, 5), "no black band left of the picture")
        place_charge(s, 25, 15)
        s.wait_for("the +1 glyph at node (25, 15) at the new scale", lambda im: plus_one_at(s, im, 25, 15))
        check(plus_one_at(s, s.screenshot(), 10, 8), "the first glyph is gone")

        # A tap whose press and release reach the program together (it was stopped
        # meanwhile, as on a busy machine) is still a press.
        s.move(20 * 5, 18 * 12)
        os.kill(s.process.pid, signal.SIGSTOP)
        try:
            s.tool("xdotool", "click", "3")
            time.sleep(0.2)
        finally:
            os.kill(s.process.pid, signal.SIGCONT)
        s.wait_for("the +1 glyph of a tap at node (5, 12)", lambda im: plus_one_at(s, im, 5, 12))
    finally:
        s.close()


def case_close_window(binary):
    s = Session(binary)
    try:
        enter_editor(s)
        place_charge(s, 5, 5)
        s.close_window()
        code = s.wait()
        check(code == 0, f"closing the window ended with {code}, not 0: {s.text()}")
    finally:
        s.close()


def case_close_at_title(binary):
    s = Session(binary)
    try:
        s.wait_for("the title screen", lambda im: title_screen_shown(s, im))
        s.close_window()
        code = s.wait()
        check(code == 0, f"closing the window at the title ended with {code}, not 0")
    finally:
        s.close()


def case_break_key(binary):
    """Ctrl+C and Ctrl+Break in the window are the break: the title screen's key read
    ends the program with "^C" and 255."""
    for keys, layout in ((["ctrl+c"], None), (["ctrl+Pause"], None), (["ctrl+Cyrillic_es"], "ru")):
        s = Session(binary, layout=layout)
        try:
            s.wait_for("the title screen", lambda im: title_screen_shown(s, im))
            s.key(*keys)
            code = s.wait()
            check(code == 255, f"{keys[0]} at the title ended with {code}, not 255")
            check("^C\n" in s.text(), f"{keys[0]} at the title wrote {s.text()!r}")
        finally:
            s.close()


def case_no_display(binary):
    """The graphics error, then one line with the reason on standard error, and no
    library's warning (a desktop without XDG_RUNTIME_DIR, or a display that is gone)."""
    for display, reason in ((None, "DISPLAY and WAYLAND_DISPLAY are not set"), (":97", "DISPLAY=:97")):
        env = program_environment(display)
        env.pop("XDG_RUNTIME_DIR", None)
        result = subprocess.run([binary], env=env, capture_output=True, timeout=30)
        out = result.stdout.decode(errors="replace")
        err = result.stderr.decode(errors="replace")
        check(result.returncode == 1, f"without a display the exit code is {result.returncode}, not 1")
        check(out == BGI_ERROR + "\n", f"without a display the program wrote {out!r}")
        check(err.count("\n") == 1 and err.startswith("fieldlines: ") and reason in err,
              f"without a display ({display}) the program wrote {err!r} on standard error")


def case_silent_without_sound(binary):
    """No sound device and no audio driver named: the siren is silent and nothing is
    printed (no messages of the sound libraries)."""
    env_runtime = os.environ.pop("XDG_RUNTIME_DIR", None)
    try:
        s = Session(binary, ["поле"], audio=None)
    finally:
        if env_runtime is not None:
            os.environ["XDG_RUNTIME_DIR"] = env_runtime
    try:
        enter_field_line_mode(s, "x")
        s.wait_for("the menu after the siren", lambda im: menu_shown(s, im) and not prompt_shown(s, im),
                   timeout=30)
    finally:
        s.close()
    check(s.text() == "", f"the program wrote {s.text()!r}")


def case_command_line(binary):
    env = program_environment(None)
    for option, wanted in (("--help", "fieldlines"), ("--version", " extended arithmetic)")):
        result = subprocess.run([binary, option], env=env, capture_output=True, timeout=30)
        check(result.returncode == 0, f"{option} ended with {result.returncode}")
        check(wanted in result.stdout.decode(), f"{option} printed {result.stdout!r}")
        check(BGI_ERROR not in result.stdout.decode(), f"{option} started the program")
    # A misspelt option is refused by name, not taken for the password; a password
    # that starts with '-' goes after '--'.
    for arguments, status in ((["--hepl"], 2), (["-пароль"], 2), (["поле", "--nosuch=1"], 2),
                              (["--", "-пароль"], 1), (["--load=/nonexistent/a.fieldlines"], 2)):
        result = subprocess.run([binary, *arguments], env=env, capture_output=True, timeout=30)
        err = result.stderr.decode(errors="replace")
        check(result.returncode == status, f"{arguments} ended with {result.returncode}, not {status}: {err}")
        if status == 2:
            check(BGI_ERROR not in result.stdout.decode(), f"the program ran with {arguments}")
            check(err.startswith("fieldlines: ") and ("'" + arguments[-1].split("=")[0] + "'" in err
                                                      or "/nonexistent" in err), f"{arguments}: {err!r}")
    result = subprocess.run([binary, "--help"], env=env, capture_output=True, timeout=30)
    check("--" in result.stdout.decode() and "«-»" in result.stdout.decode(),
          "--help does not say where a password with '-' goes")
    # A password that code page 866 cannot hold is refused before anything runs.
    result = subprocess.run([binary, "пароль€"], env=env, capture_output=True, timeout=30)
    check(result.returncode == 2, f"an impossible password ended with {result.returncode}, not 2")
    check(result.stderr.strip() != b"", "an impossible password was refused without a message")
    check(BGI_ERROR not in result.stdout.decode(), "the program ran with an impossible password")
    # A setup that cannot be read is refused, naming it, before any window opens.
    with tempfile.TemporaryDirectory() as folder:
        bad = os.path.join(folder, "bad.fieldlines")
        with open(bad, "w") as f:
            f.write("fieldlines-setup 1\ncharge 10 9 0\n")
        for arguments, message in ((["--load", bad], f"{bad}:2: strength 0 out of range -4..-1 or 1..4"),
                                   (["--load", os.path.join(folder, "none")], "cannot read: No such file"),
                                   (["--load"], "--load"), (["--open", bad], f"{bad}:2:")):
            result = subprocess.run([binary, *arguments], env=env, capture_output=True, timeout=30)
            check(result.returncode == 2, f"{arguments} ended with {result.returncode}, not 2")
            check(message in result.stderr.decode(), f"{arguments}: {result.stderr!r}")
            check(BGI_ERROR not in result.stdout.decode(), f"{arguments} started the program")


def glyph_at(session, image, c, r, colour):
    """A charge's disc on node (c, r), beside its sign."""
    return near(session.pixel(image, 20 * c + 6, 18 * r), colour)


def window_title(session):
    """The title as the window last set it (WM_NAME: SDL updates _NET_WM_NAME only once)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(session.x.display.encode())
    check(dpy, "cannot open " + session.x.display)
    name = ctypes.c_char_p()
    x11.XFetchName(dpy, int(session.window, 0), ctypes.byref(name))
    title = (name.value or b"").decode(errors="replace")
    x11.XCloseDisplay(dpy)
    return title


def wait_for_title(session, text, timeout=10):
    deadline = time.time() + timeout
    while text not in window_title(session):
        check(time.time() < deadline, f"the title does not say {text!r}: {window_title(session)}")
        time.sleep(0.1)


def wait_for_files(folder, pattern, count, timeout=15):
    deadline = time.time() + timeout
    while True:
        names = sorted(n for n in os.listdir(folder) if re.fullmatch(pattern, n))
        if len(names) >= count:
            return names
        check(time.time() < deadline, f"{count} files {pattern} in {folder}: only {names}")
        time.sleep(0.1)


def case_teacher_files(binary):
    """--load, F12 (setup), Shift+F12 (picture) and Ctrl+F12 (open through the
    desktop's chooser, here a stand-in for zenity) in a home of its own."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "examples")
    with tempfile.TemporaryDirectory() as home:
        for folder in ("Documents", "Pictures", "bin"):
            os.makedirs(os.path.join(home, folder))
        answer = os.path.join(home, "answer")
        zenity = os.path.join(home, "bin", "zenity")
        with open(zenity, "w") as f:
            f.write(f"#!/bin/sh\ncat '{answer}'\n")
        os.chmod(zenity, 0o755)
        env = {"HOME": home, "PATH": os.path.join(home, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin")}
        env.pop("XDG_CONFIG_HOME", None)
        s = Session(binary, ["--load", os.path.join(source, "dipole.fieldlines"), "secret"], env=env)
        s.env.pop("XDG_CONFIG_HOME", None)
        try:
            enter_editor(s)
            s.wait_for("the dipole", lambda im: glyph_at(s, im, 11, 10, LIGHT_RED) and glyph_at(s, im, 21, 10, LIGHT_BLUE))
            documents, pictures = os.path.join(home, "Documents"), os.path.join(home, "Pictures")

            # F12 twice: two files, the first never overwritten.
            s.key("F12")
            first = wait_for_files(documents, r"fieldlines-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.fieldlines", 1)[0]
            with open(os.path.join(documents, first)) as f:
                text = f.read()
            check("charge 11 10 +2\ncharge 21 10 -2\n" in text, "the saved setup: " + text)
            wait_for_title(s, "Сохранено: " + os.path.join(documents, first))
            place_charge(s, 5, 5)
            s.wait_for("the new charge", lambda im: plus_one_at(s, im, 5, 5))
            s.key("F12")
            names = wait_for_files(documents, r".*\.fieldlines", 2)
            with open(os.path.join(documents, first)) as f:
                check(f.read() == text, "the first save was overwritten")
            with open(os.path.join(documents, [n for n in names if n != first][0])) as f:
                check(f.read().endswith("charge 5 5 +1\n"), "the second save lacks the new charge")

            # Shift+F12: the picture in its four forms.
            s.key("shift+F12")
            files = wait_for_files(pictures, r"fieldlines-.*", 4)
            stem = [n for n in files if n.endswith(".svg")][0][:-len(".svg")]
            for ending, head in ((".png", b"\x89PNG"), ("-slide.png", b"\x89PNG"), (".svg", b"<?xml"), (".pdf", b"%PDF")):
                with open(os.path.join(pictures, stem + ending), "rb") as f:
                    data = f.read()
                check(data.startswith(head), f"{stem + ending} starts with {data[:8]!r}")
                if ending.endswith(".png"):
                    size = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
                    check(size == ((640, 350) if ending == ".png" else (1920, 1440)), f"{ending} is {size}")

            # Ctrl+F12 from the open menu: the chosen setup restarts the program at the editor.
            with open(answer, "w") as f:
                f.write(os.path.join(source, "quadrupole.fieldlines") + "\n")
            open_menu(s)
            s.key("ctrl+F12")
            s.wait_for("the quadrupole", lambda im: editor_shown(s, im) and not menu_shown(s, im)
                       and glyph_at(s, im, 12, 6, LIGHT_RED) and glyph_at(s, im, 20, 6, LIGHT_BLUE)
                       and not glyph_at(s, im, 11, 10, LIGHT_RED))
            wait_for_title(s, "Открыто: " + os.path.join(source, "quadrupole.fieldlines"))

            # A bad file: a message, and the editor goes on as before.
            bad = os.path.join(home, "bad.fieldlines")
            with open(bad, "w") as f:
                f.write("fieldlines-setup 1\ncharge 40 9 1\n")
            with open(answer, "w") as f:
                f.write(bad + "\n")
            s.key("ctrl+F12")
            wait_for_title(s, f"Не открыто: {bad}:2: column 40 out of range 2..30")
            image = s.screenshot()
            check(glyph_at(s, image, 12, 6, LIGHT_RED), "the bad file changed the picture")

            # The password stayed: field lines still ask for it.
            open_menu(s)
            pick_menu_item(s, 2)
            s.wait_for("the password prompt", lambda im: prompt_shown(s, im))
        finally:
            s.close()


def case_teacher_files_english(binary):
    """The messages about files in the interface language, and Ctrl+F12 where the
    desktop has no file chooser."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "examples")
    with tempfile.TemporaryDirectory() as home:
        os.makedirs(os.path.join(home, "Documents"))
        os.makedirs(os.path.join(home, "empty"))
        # The program alone gets a PATH with no chooser on it; the test's tools keep theirs.
        s = Session("/usr/bin/env", ["PATH=" + os.path.join(home, "empty"), os.path.abspath(binary), "--lang", "en",
                                     "--load", os.path.join(source, "dipole.fieldlines")], env={"HOME": home})
        try:
            enter_editor(s)
            s.key("F12")
            name = wait_for_files(os.path.join(home, "Documents"), r".*\.fieldlines", 1)[0]
            wait_for_title(s, "Saved: " + os.path.join(home, "Documents", name))
            s.key("ctrl+F12")
            wait_for_title(s, "No file chooser: drop a setup file (.fieldlines) on the window")
            check(editor_shown(s, s.screenshot()), "the editor went away")
        finally:
            s.close()


def enter_field_line_mode(s, password):
    enter_editor(s)
    place_charge(s, 16, 6)
    s.wait_for("the charge", lambda im: plus_one_at(s, im, 16, 6))
    open_menu(s)
    pick_menu_item(s, 2)
    s.wait_for("the password prompt", lambda im: prompt_shown(s, im))
    s.type(password)


def case_release_outside(binary):
    """The pointer is followed outside the window while a button is held: the menu
    takes its item from where the button comes up, here above the window (row 0)."""
    s = Session(binary)
    try:
        enter_editor(s)
        place_charge(s, 16, 6)
        s.wait_for("the charge", lambda im: plus_one_at(s, im, 16, 6))
        open_menu(s)
        s.move(300, 137 + 15 + 5)  # on item 2, field lines
        s.tool("xdotool", "mousedown", "1")
        wx, wy, w, h = s.geometry()
        check(wy > 50, "no room above the window")
        s.tool("xdotool", "mousemove", "--sync", str(wx + w // 2), str(wy - 50))
        time.sleep(0.3)
        s.tool("xdotool", "mouseup", "1")
        time.sleep(1.0)
        image = s.screenshot()
        # Released at row 0 the pick is no item: the menu is back over the editor's grid.
        # Released where the pointer left the window, it would have been item 2.
        check(menu_shown(s, image), "the menu is not shown after the release outside")
        check(editor_shown(s, image) and not fan_drawn(s, image), "the release outside picked an item")
        # The menu still works from inside.
        pick_menu_item(s, 2)
        s.wait_for("the fan after a pick inside", lambda im: fan_drawn(s, im))
    finally:
        s.close()


def case_siren_sound(binary):
    """The siren of a wrong password as the sound device gets it (SDL's disk driver
    writes the samples to a file): a square wave from 100 Hz, started without a click."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "sound.raw")
        os.environ["SDL_DISKAUDIOFILE"] = raw
        s = Session(binary, ["поле"], audio="disk")
        try:
            enter_field_line_mode(s, "x")
            s.wait_for("the menu after the siren", lambda im: menu_shown(s, im) and not prompt_shown(s, im),
                       timeout=30)
        finally:
            s.close()
        import array
        samples = array.array("f")
        with open(raw, "rb") as f:
            samples.frombytes(f.read())
    rate = 48000
    sound = [i for i, v in enumerate(samples) if v != 0.0]
    check(len(sound) > rate, f"the siren gave {len(sound)} samples of sound")
    first = sound[0]
    # A ramp, not a jump, at the start.
    check(abs(samples[first]) < 0.05, f"the tone starts with a jump to {samples[first]}")
    peak = max(abs(v) for v in samples[first:first + rate // 10])
    check(0.05 < peak <= 1.0, f"peak {peak}")
    # The first 15 ms are 100 Hz: one sign change every 240 samples (5 ms of ramp aside).
    segment = samples[first + 240:first + 240 + 480]
    changes = sum(1 for a, b in zip(segment, segment[1:]) if (a > 0) != (b > 0))
    check(1 <= changes <= 3, f"{changes} sign changes in 10 ms of the 100 Hz tone")
    # Square: nearly every sample at the full amplitude once the ramp is over.
    level = abs(segment[-1])
    full = sum(1 for v in segment if abs(abs(v) - level) < 1e-3)
    check(full > 0.95 * len(segment), "the tone is not a square wave")
    # And it ends: the last sound is followed by silence.
    check(sound[-1] < len(samples) - 1, "the siren does not stop")
    log(f"siren: {len(sound) / rate:.2f} s of sound, amplitude {level:.2f}")


def case_install(build_dir):
    with tempfile.TemporaryDirectory() as prefix:
        # The window program's part of the installation: the program, its desktop
        # entry, metainfo and icons.
        result = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix, "--component", "desktop"],
                                capture_output=True, text=True, timeout=120)
        check(result.returncode == 0, "cmake --install failed: " + result.stderr)
        wanted = ["bin/fieldlines", f"share/applications/{APP_ID}.desktop", f"share/metainfo/{APP_ID}.metainfo.xml",
                  f"share/icons/hicolor/scalable/apps/{APP_ID}.svg", f"share/mime/packages/{APP_ID}.xml"]
        wanted += [f"share/fieldlines/examples/{name}.fieldlines"
                   for name in ("dipole", "like_charges", "quadrupole", "capacitor")]
        wanted += [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (16, 32, 48, 64, 128, 256)]
        for path in wanted:
            check(os.path.isfile(os.path.join(prefix, path)), "not installed: " + path)
        for n in (16, 256):
            with open(os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"), "rb") as f:
                head = f.read(24)
            check(head[:8] == b"\x89PNG\r\n\x1a\n", f"the {n} px icon is no PNG")
            width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
            check((width, height) == (n, n), f"the {n} px icon is {width} x {height}")
        result = subprocess.run(["desktop-file-validate", os.path.join(prefix, "share/applications", APP_ID + ".desktop")],
                                capture_output=True, text=True)
        check(result.returncode == 0, "the installed desktop file: " + result.stdout)


def fan_drawn(s, image):
    # White lines leave the +1 charge at (320, 108), outside its glyph.
    return (white_pixels(s, image, (250, 40, 390, 160)) - white_pixels(s, image, (306, 98, 334, 118))) > 20


def case_cyrillic_password(binary):
    s = Session(binary, ["поле"], layout="ru")
    try:
        # The window's own keys in the middle of the password: any key that reached
        # the program would refuse it.
        enter_field_line_mode(s, "по")
        # One combination at a time: a loaded X server can stamp a release and the next
        # press with the same time, which SDL takes for autorepeat and loses a modifier.
        for keys in ("F11", "F11", "alt+Return", "alt+KP_Enter"):
            s.key(keys)
            time.sleep(0.1)
        wait_geometry(s, (1280, 1092), "after full screen and back, twice")
        s.type("ле")
        s.wait_for("the field-line fan after the password", lambda im: fan_drawn(s, im), timeout=20)
    finally:
        s.close()


def case_wrong_password(binary):
    s = Session(binary, ["поле"], layout="ru")
    try:
        enter_field_line_mode(s, "поль")
        # The siren, then back at the menu; no line is drawn.
        s.wait_for("the menu after the refusal",
                   lambda im: (menu_shown(s, im) and not prompt_shown(s, im)) or fan_drawn(s, im), timeout=20)
        check(not fan_drawn(s, s.screenshot()), "a wrong password drew the fan")
    finally:
        s.close()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure_idle(s, what, seconds=5.0):
    time.sleep(1.0)
    start_cpu, start = cpu_seconds(s.process.pid), time.time()
    time.sleep(seconds)
    used, elapsed = cpu_seconds(s.process.pid) - start_cpu, time.time() - start
    log(f"idle CPU {what}: {100.0 * used / elapsed:.2f} % of one core ({used:.3f} s in {elapsed:.1f} s)")


def case_idle_cpu(binary):
    """A measurement, not an assertion."""
    s = Session(binary)
    try:
        s.wait_for("the title screen", lambda im: title_screen_shown(s, im))
        measure_idle(s, "at the title screen")
        s.key("Return")
        s.wait_for("the editor", lambda im: editor_shown(s, im))
        s.move(300, 200)
        measure_idle(s, "in the editor")
        place_charge(s, 16, 6)
        open_menu(s)
        measure_idle(s, "in the menu")
        pick_menu_item(s, 2)
        s.wait_for("the fan", lambda im: fan_drawn(s, im))
        measure_idle(s, "in the field-line mode")
    finally:
        s.close()


def thread_counters(pid):
    """{tid: (name, switches, cpu_ns)} of every thread of pid, from the scheduler's
    counters: voluntary and involuntary context switches, and the time on a CPU."""
    counters = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(base + "/comm") as f:
                name = f.read().strip()
            switches = 0
            with open(base + "/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            with open(base + "/schedstat") as f:
                cpu_ns = int(f.read().split()[0])
        except FileNotFoundError:
            continue  # the thread ended meanwhile
        counters[int(tid)] = (name, switches, cpu_ns)
    return counters


def program_and_window_threads(pid, counters):
    """The program's thread and the window thread (the first named so; the threads
    the renderer starts from it inherit the name)."""
    return pid, min((tid for tid, (name, _, _) in counters.items() if name == "window"), default=None)


def wakeups(s, seconds):
    """How often the program's thread and the window thread woke in a while."""
    before = thread_counters(s.process.pid)
    program, window = program_and_window_threads(s.process.pid, before)
    check(window is not None, "no thread named window")
    time.sleep(seconds)
    after = thread_counters(s.process.pid)
    return {name: after[tid][1] - before[tid][1] for name, tid in (("program", program), ("window", window))}


def charge_at(session, image, c, r, q):
    """A positive charge of strength q on node (c, r): its disc reaches 4 q pixels out."""
    px, py = 20 * c, 18 * r
    return (near(session.pixel(image, px, py), WHITE) and near(session.pixel(image, px + 4 * q - 1, py), LIGHT_RED)
            and not near(session.pixel(image, px + 4 * q + 2, py), LIGHT_RED))


def case_sleeping_wait(binary):
    """While the program waits for a press with nothing happening, neither its thread
    nor the window thread wakes; taps that come while they sleep are all seen."""
    s = Session(binary)
    try:
        enter_editor(s)
        place_charge(s, 16, 6)
        s.wait_for("the charge", lambda im: plus_one_at(s, im, 16, 6))
        time.sleep(0.5)
        woke = wakeups(s, 3.0)
        log(f"wakeups in 3 s in the editor: {woke}")
        check(all(n <= 2 for n in woke.values()), f"the idle threads woke: {woke}")
        # Three taps in a row, each press and release back to back: three presses,
        # each moving the charge one step.
        s.move(20 * 10, 18 * 8)
        s.tool("xdotool", "click", "--repeat", "3", "--delay", "1", "3")
        s.move(630, 5)
        s.wait_for("the +3 charge of three taps", lambda im: charge_at(s, im, 10, 8, 3))
        time.sleep(1.0)
        check(charge_at(s, s.screenshot(), 10, 8, 3), "more than three steps from three taps")
        # The same after the fan: the field-line mode waits in its own loop.
        open_menu(s)
        pick_menu_item(s, 2)
        s.wait_for("the fan", lambda im: fan_drawn(s, im))
        time.sleep(0.5)
        woke = wakeups(s, 3.0)
        log(f"wakeups in 3 s in the field-line mode: {woke}")
        check(all(n <= 2 for n in woke.values()), f"the idle threads woke: {woke}")
    finally:
        s.close()


def case_validate_data(build_dir):
    """The desktop file and the metainfo as installed, and the metainfo's form with
    screenshots: no error, warning or remark, even a pedantic one, and no address
    looked up."""
    data = os.path.join(build_dir, "data")
    checks = [["desktop-file-validate", os.path.join(data, APP_ID + ".desktop")]]
    for metainfo in (os.path.join(data, APP_ID + ".metainfo.xml"),
                     os.path.join(data, "screenshots-check", APP_ID + ".metainfo.xml")):
        checks.append(["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color", metainfo])
    # AppStream 1.0 (Debian 13) remarks on what AppStream 0.16 (Debian 12) cannot
    # read, and on the homepage, which is left out until a real one exists.
    newer = ("url-homepage-missing", "developer-name-tag-deprecated", "developer-info-missing")
    for command in checks:
        result = subprocess.run(command, capture_output=True, text=True, timeout=60)
        log(result.stdout + result.stderr)
        lines = [line for line in (result.stdout + result.stderr).splitlines() if line.strip()]
        remarks = [line for line in lines if re.match(r"[EWIP]: ", line)]
        known = [line for line in remarks if line.split()[-1] in newer]
        check(result.returncode == 0 or (remarks and len(known) == len(remarks)), " ".join(command) + " failed")
        unknown = [line for line in remarks if line not in known]
        check(not unknown, " ".join(command) + " remarked: " + "; ".join(unknown))
    with open(os.path.join(data, APP_ID + ".metainfo.xml")) as f:
        text = f.read()
    check("<project_license>MIT</project_license>" in text, "the metainfo names no project licence")
    check("@" not in text, "the metainfo has a placeholder left")
    # The setup files' type: shared-mime-info reads it and knows the ending and the content.
    with tempfile.TemporaryDirectory() as mime:
        os.makedirs(os.path.join(mime, "packages"))
        shutil.copy(os.path.join(data, APP_ID + ".mime.xml"), os.path.join(mime, "packages", APP_ID + ".xml"))
        result = subprocess.run(["update-mime-database", "-V", mime], capture_output=True, text=True, timeout=60)
        check(result.returncode == 0 and "error" not in result.stderr.lower(), "update-mime-database: " + result.stderr)
        with open(os.path.join(mime, "globs2")) as f:
            check("application/x-fieldlines-setup:*.fieldlines" in f.read(), "no glob for *.fieldlines")
        with open(os.path.join(mime, "magic"), "rb") as f:
            check(b"fieldlines-setup " in f.read(), "no magic for setup files")
    with open(os.path.join(data, APP_ID + ".desktop")) as f:
        desktop = f.read()
    check("MimeType=application/x-fieldlines-setup;" in desktop and "%f" in desktop, "the desktop file opens no setups")


def case_strip_and_help(binary):
    """The strip below the picture (its controls, the hint, the readout) and the help
    page over the picture: a click that closes the help page, or that works a
    control, never reaches the program; F2 hides the strip and the picture grows."""
    s = Session(binary)
    blue = (0, 0, 0xAA)
    try:
        enter_editor(s)
        image = s.screenshot()
        check(near(image.at(*s.strip_point(1, 24)), blue), "no strip below the picture")
        # The hint in yellow on the second row, the readout in white on the third.
        hint = sum(near(image.at(*s.strip_point(x, y)), YELLOW) for x in range(4, 300) for y in range(17, 31, 2))
        check(hint > 20, "no hint line on the strip")
        s.move(20 * 10, 18 * 8)
        s.wait_for("a readout at node (10, 8)",
                   lambda im: sum(near(im.at(*s.strip_point(x, y)), WHITE)
                                  for x in range(4, 300) for y in range(33, 47, 2)) > 20)

        # F1 opens the help page over the picture; a right click on the picture closes
        # it and places no charge.
        s.key("F1")
        s.wait_for("the help page", lambda im: near(s.pixel(im, 320, 4), YELLOW))
        s.click(20 * 10, 18 * 8, 3)
        s.wait_for("the help page closed", lambda im: not near(s.pixel(im, 320, 4), YELLOW))
        time.sleep(0.5)
        check(not plus_one_at(s, s.screenshot(), 10, 8), "the click that closed help reached the program")

        # The strip's help control opens it and closes it; neither click is a press.
        x, y = s.strip_point(530, 8)
        s.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        s.tool("xdotool", "click", "3")
        s.wait_for("the help page from the strip", lambda im: near(s.pixel(im, 320, 4), YELLOW))
        s.tool("xdotool", "click", "3")
        s.wait_for("the help page closed from the strip", lambda im: not near(s.pixel(im, 320, 4), YELLOW))
        place_charge(s, 10, 8)
        s.wait_for("the +1 glyph at node (10, 8)", lambda im: plus_one_at(s, im, 10, 8))

        # F2 hides the strip: the picture takes the whole height again.
        s.key("F2")
        s.wait_for("the picture without the strip",
                   lambda im: plus_one_at_rect(s, im, 10, 8, s.picture_rect(strip=False)))
    finally:
        s.close()


def plus_one_at_rect(session, image, c, r, rect):
    """The +1 glyph at node (c, r), with the picture at rect."""
    image.rect = rect
    return plus_one_at(session, image, c, r)


CASES = {
    "title_screen": case_title_screen,
    "right_click_glyph": case_right_click_glyph,
    "close_window": case_close_window,
    "close_at_title": case_close_at_title,
    "cyrillic_password": case_cyrillic_password,
    "wrong_password": case_wrong_password,
    "idle_cpu": case_idle_cpu,
    "sleeping_wait": case_sleeping_wait,
    "release_outside": case_release_outside,
    "siren_sound": case_siren_sound,
    "silent_without_sound": case_silent_without_sound,
    "break_key": case_break_key,
    "teacher_files": case_teacher_files,
    "teacher_files_english": case_teacher_files_english,
    "strip_and_help": case_strip_and_help,
}
NO_X_CASES = {
    "no_display": case_no_display,
    "command_line": case_command_line,
    "validate_data": case_validate_data,
    "install": case_install,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in {**CASES, **NO_X_CASES}:
        print(f"usage: {sys.argv[0]} FIELDLINES_BINARY|SOURCE_DIR CASE; cases: {' '.join([*CASES, *NO_X_CASES])}",
              file=sys.stderr)
        return 2
    target, name = sys.argv[1], sys.argv[2]
    if name in CASES:
        if shutil.which("Xvfb") is None:
            print("SKIP: Xvfb is not installed", flush=True)
            return SKIP
        for tool in ("xdotool", "import", "xwininfo", "xprop", "setxkbmap"):
            if shutil.which(tool) is None:
                print(f"FAIL: {tool} is missing (scripts/setup.sh installs it)", flush=True)
                return 1
    try:
        (CASES.get(name) or NO_X_CASES[name])(target)
    except Failure as failure:
        print("FAIL: " + str(failure), flush=True)
        return 1
    print("PASS: " + name, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
