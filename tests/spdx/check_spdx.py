#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every source file of the project starts with its SPDX licence line.

    check_spdx.py SOURCE_DIR          names every source file without one (status 1)
    check_spdx.py --fix SOURCE_DIR    adds the line where it is missing

The line is the first, or the second after a "#!" line, an XML declaration or an
HTML doctype. Source files are the files git knows or would know (git ls-files,
else every file) with a code ending, CMake files and scripts that start with "#!";
not CI's entry point, nor fuzzing inputs.
"""
import os
import subprocess
import sys

TAG = "SPDX-License-Identifier: MIT"
COMMENTS = {
    ".cpp": "// ", ".cc": "// ", ".c": "// ", ".h": "// ", ".hpp": "// ",
    ".js": "// ", ".mjs": "// ", ".cjs": "// ", ".ts": "// ", ".css": "/* ",
    ".py": "# ", ".sh": "# ", ".cmake": "# ", ".html": "<!-- ",
}
ENDS = {"/* ": " */", "<!-- ": " -->"}
SKIP_DIRS = {".git", "node_modules"}
# CI's entry point belongs to the machine that runs it, not to the project's sources.
SKIP_PREFIXES = (".ci/",)
# Fuzzing inputs are data, whatever their first bytes.
SKIP_PARTS = ("/corpus/",)


def files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                capture_output=True, check=True)
        return [p for p in listed.stdout.decode().split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if d not in SKIP_DIRS and not d.startswith("build")]
            found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
        return found


def comment_of(root, path):
    """The comment opener of a source file, or None for any other file."""
    name = os.path.basename(path)
    if name == "CMakeLists.txt":
        return "# "
    ext = os.path.splitext(name)[1]
    if ext in COMMENTS:
        return COMMENTS[ext]
    if ext == "":
        try:
            with open(os.path.join(root, path), "rb") as f:
                if f.read(2) == b"#!":
                    return "# "
        except OSError:
            pass
    return None


def header_end(lines):
    """How many leading lines must stay before the SPDX line."""
    if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml") or
                  lines[0].lower().startswith("<!doctype")):
        return 1
    return 0


def main():
    fix = "--fix" in sys.argv[1:]
    args = [a for a in sys.argv[1:] if a != "--fix"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = args[0]
    missing = []
    for path in sorted(files(root)):
        if path.startswith(SKIP_PREFIXES) or any(part in "/" + path for part in SKIP_PARTS):
            continue
        opener = comment_of(root, path)
        full = os.path.join(root, path)
        if opener is None or not os.path.isfile(full):
            continue
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        lines = text.split("\n")
        keep = header_end(lines)
        if any(TAG in line for line in lines[keep:keep + 1]):
            continue
        if not fix:
            missing.append(path)
            continue
        line = opener + TAG + ENDS.get(opener, "")
        lines.insert(keep, line)
        with open(full, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        print("added: " + path)
    for path in missing:
        print(f"{path}:1: no '{TAG}' line at the top (tests/spdx/check_spdx.py --fix adds it)")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
