#!/usr/bin/env python3
"""Whether the C++ files hold the project's .clang-format.

Every tracked .cpp and .h file must be formatted as .clang-format says; a place whose layout is
content or reads better by hand is kept between // clang-format off and // clang-format on.

  check.py [--root DIR]       exit 0 when every file holds, 1 naming those that do not,
                              77 when clang-format 14 is not installed (the test is skipped)

tools/format/format-tree formats the whole tree, one commit per top-level folder.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
# Formatters of other versions place a few things differently; the check pins the one of the
# build machine's distribution.
VERSION = 14


def formatter():
    tool = shutil.which("clang-format")
    if tool is None:
        return None
    out = subprocess.run([tool, "--version"], capture_output=True, text=True).stdout
    m = re.search(r"version (\d+)", out)
    return tool if m and int(m.group(1)) == VERSION else None


def sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.cpp", "*.h"],
                         capture_output=True, check=True).stdout
    return sorted(p.decode() for p in out.split(b"\0") if p)


def drifting(tool, root, files):
    """The files of the batch that clang-format would change."""
    run = subprocess.run([tool, "--style=file", "--dry-run", *files], cwd=root, capture_output=True, text=True)
    found = set()
    for line in run.stderr.splitlines():
        m = re.match(r"(.+?):\d+:\d+: (?:warning|error):", line)
        if m:
            found.add(os.path.relpath(os.path.join(root, m.group(1)), root))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(HERE)))
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()

    tool = formatter()
    if tool is None:
        print(f"check.py: clang-format {VERSION} is not installed; formatting not checked")
        return SKIP
    root = os.path.abspath(args.root)
    files = sources(root)
    batches = [files[i:i + 40] for i in range(0, len(files), 40)]
    found = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for part in pool.map(lambda batch: drifting(tool, root, batch), batches):
            found |= part
    bad = sorted(found)
    if bad:
        print("These files differ from .clang-format; format them with clang-format -i:")
        for f in bad:
            print("  " + f)
        return 1
    print(f"check.py: {len(files)} files hold .clang-format")
    return 0

if __name__ == "__main__":
    sys.exit(main())
