#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every #include of the program points down the rooms.

The rooms, lowest first: numbers, platform, charges, field, app, programs. A file
may include its own room and the rooms below it. A backend (platform/NAME/) may
include its own folder, platform/ itself and numbers/, never another backend, and
platform/ itself includes no backend. tests/ and bench/ may include anything.
Also: no two modules (x.h with x.cpp) include each other, directly or round a
circle. Exit status 1 with one line per broken rule.

    check_includes.py SOURCE_DIR
    check_includes.py --expect N DIR   passes when DIR breaks exactly N rules (the
                                       checker's own test, over broken/)
"""
import os
import re
import sys

ROOMS = ["numbers", "platform", "charges", "field", "app", "programs"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".cpp")


def sources(root):
    for room in ROOMS:
        for folder, _, files in os.walk(os.path.join(root, room)):
            for name in sorted(files):
                if name.endswith(SOURCES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def folder_of(path):
    return path.rsplit("/", 1)[0] if "/" in path else ""


def allowed(source, target):
    """None when source may include target, else why not."""
    room, other = source.split("/")[0], target.split("/")[0]
    if other not in ROOMS:
        return None  # not a file of the program's rooms (a generated or system header)
    if ROOMS.index(other) > ROOMS.index(room):
        return f"{room}/ is below {other}/"
    if room == "platform" and other == "platform":
        mine, theirs = folder_of(source), folder_of(target)
        if theirs != "platform" and theirs != mine:
            if mine == "platform":
                return "platform/ includes no backend"
            return "a backend includes no other backend"
    return None


def module_of(path):
    return path.rsplit(".", 1)[0]


def circles(graph):
    """Every circle of the module graph, each once, as a list of modules."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def main():
    args = sys.argv[1:]
    expect = None
    if args[:1] == ["--expect"]:
        expect, args = int(args[1]), args[2:]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "../..")
    problems = []
    graph = {}
    for path in sources(root):
        for number, target in includes(root, path):
            why = allowed(path, target)
            if why:
                problems.append(f"{path}:{number}: includes {target}: {why}")
            if target.split("/")[0] in ROOMS and module_of(target) != module_of(path):
                graph.setdefault(module_of(path), set()).add(module_of(target))
    for circle in circles(graph):
        problems.append("modules include each other: " + " -> ".join(circle))
    for problem in problems:
        print(problem)
    if expect is not None:
        return 0 if len(problems) == expect else 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
