#!/usr/bin/env python3
"""Lists the tests a CTest run skipped, each with the reason its output gives.

  report.py LABEL=JUNIT.xml ...   the JUnit files of `ctest --output-junit`, each under a label

A GoogleTest case gives its reason in the lines after "FILE:LINE: Skipped"; another test (one
that exits with its skip code) in its last line of output. A missing file is named, not fatal:
the run it belongs to may have stopped before it. Exits 0.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

GTEST_SKIP = re.compile(r":\d+: Skipped$")


def reason(output, fallback):
    lines = [line.rstrip() for line in (output or "").splitlines()]
    for i, line in enumerate(lines):
        if GTEST_SKIP.search(line):
            words = []
            for after in lines[i + 1:]:
                if not after or after.startswith("[  SKIPPED ]"):
                    break
                words.append(after.strip())
            if words:
                return " ".join(words)
    plain = [line.strip() for line in lines if line.strip() and not line.startswith("[")]
    return plain[-1] if plain else fallback


def skipped(path):
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        mark = case.find("skipped")
        if mark is None:
            continue
        out = case.find("system-out")
        yield case.get("name"), reason(out.text if out is not None else "", mark.get("message", "skipped"))


def main(argv):
    rows, missing = [], []
    for arg in argv:
        label, _, path = arg.partition("=")
        try:
            rows += [(label, name, why) for name, why in skipped(path)]
        except (OSError, ElementTree.ParseError):
            missing.append(label)
    print("\nSkipped tests: %d" % len(rows))
    for label, name, why in rows:
        print("  %s: %s: %s" % (label, name, why))
    for label in missing:
        print("  (%s: no test results)" % label)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
