#!/usr/bin/env python3
"""Whether the C++ files hold the project's .clang-format.

Every tracked .cpp and .h file must be formatted as .clang-format says, except the files of
drift.txt beside this script: files written before the check, left as they are so that branches
in flight do not meet a reformatted tree. The list only shrinks: a file formatted whole (clang-format
-i FILE) leaves it, and a new file never joins it.

  check.py [--root DIR]       exit 0 when every checked file holds, 1 naming those that do not,
                              77 when clang-format 14 is not installed (the test is skipped)
  check.py --shrink           also takes out of drift.txt the files that hold now or are gone
  check.py --seed             writes every file that differs now into drift.txt: once, where the
                              check comes into a tree (a merge of branches written before it)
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


def read_drift(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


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
    parser.add_argument("--drift", default=os.path.join(HERE, "drift.txt"))
    parser.add_argument("--shrink", action="store_true")
    parser.add_argument("--seed", action="store_true")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()

    tool = formatter()
    if tool is None:
        print(f"check.py: clang-format {VERSION} is not installed; formatting not checked")
        return SKIP
    root = os.path.abspath(args.root)
    files = sources(root)
    drift = read_drift(args.drift)
    listed = set(drift)
    whole = args.shrink or args.seed
    checked = [f for f in files if whole or f not in listed]
    batches = [checked[i:i + 40] for i in range(0, len(checked), 40)]
    found = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for part in pool.map(lambda batch: drifting(tool, root, batch), batches):
            found |= part

    if whole:
        kept = sorted(found) if args.seed else [f for f in drift if f in found and f in files]
        with open(args.drift, "w", encoding="utf-8") as f:
            f.write(HEADER + "".join(line + "\n" for line in kept))
        print(f"check.py: drift.txt {len(drift)} -> {len(kept)} files")
        listed = set(kept)
    bad = sorted(f for f in found if f not in listed)
    if bad:
        print("These files differ from .clang-format; format them with clang-format -i:")
        for f in bad:
            print("  " + f)
        return 1
    held = sum(1 for f in checked if f not in listed)
    print(f"check.py: {held} files hold .clang-format ({len(listed)} older files listed in drift.txt)")
    return 0


HEADER = """# Files written before the formatting check, which tools/format/check.py leaves as they are.
# Only shrinks: format a file whole (clang-format -i FILE) and take it out, or run check.py --shrink.
"""

if __name__ == "__main__":
    sys.exit(main())
