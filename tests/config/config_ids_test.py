#!/usr/bin/env python3
# A message the configuration's rule programs raise by number must not take the id of a message
# row: a filter, a counter or an option set for one would then act on the other too.
import glob
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ROW_ID = re.compile(r"^(\d{10})\b")
NUMBER = re.compile(r"\b(20\d{8})\b")


def row_ids():
    ids = set()
    for path in glob.glob(os.path.join(ROOT, "data", "messages", "*.msgsrc")):
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = ROW_ID.match(line)
                if m:
                    ids.add(m.group(1))
    return ids


def config_ids():
    found = {}
    for path in glob.glob(os.path.join(ROOT, "data", "config", "**", "*.cfgsrc"), recursive=True):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if line.lstrip().startswith(("#", "//")):
                    continue
                for m in NUMBER.finditer(line):
                    found.setdefault(m.group(1), f"{os.path.relpath(path, ROOT)}:{number}")
    return found


def main():
    rows = row_ids()
    taken = {i: where for i, where in config_ids().items() if i in rows}
    if not rows:
        print("no message rows found")
        return 1
    for i, where in sorted(taken.items()):
        print(f"{where}: message id {i} is also a row of data/messages")
    return 1 if taken else 0


if __name__ == "__main__":
    sys.exit(main())
