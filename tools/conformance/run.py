#!/usr/bin/env python3
"""Validates every document of an HTML conformance suite with qmcheck and prints its standing.

Each document's file name says what a conforming checker must find: "-novalid" at least one
error, "-isvalid" no error, "-haswarn" no error (a warning is worth giving). The figures:

  recall        novalid documents with at least one error
  breadth       recall averaged over the suite's folders, so that many variants of one rule
                weigh as one
  false alarms  isvalid documents with any error (haswarn documents are counted apart)
  on target     of a fixed sample of novalid documents (by a hash of the file name, among those
                whose message in expected-messages.json quotes an element or attribute name),
                those whose first error names one of the quoted names or stands on a line where
                one of them occurs as an element or attribute: the first error is about the fault,
                not a follow-on of something else

usage: run.py [--qmcheck PATH] [--cfg FILE] [--jobs N] [--list] [--list-off-target] [--floor FILE] [SUITE]
       run.py --css [--qmcheck PATH] [--cfg FILE] [--jobs N] [--list] [--floor FILE] [CORPUS]
(qmcheck defaults to ./qmcheck, so run it in the build folder; the suite to $QM_CONFORMANCE_SUITE
or else the shared corpus beside the checkout; with --css the CSS corpus, scored as cssmode.py
says, from $QM_CSS_CONFORMANCE_CORPUS or else the shared one beside the checkout)

With --floor the run fails (exit 1) when a figure is worse than the floor file says, and is
skipped (exit 77) when the suite is not there, so that a checkout without it still tests.
"""
import argparse
import hashlib
import json
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

import cssmode
from qmreport import reported_errors

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SUITE = os.environ.get("QM_CONFORMANCE_SUITE") or os.path.normpath(
    os.path.join(HERE, "..", "..", "..", "shared", "corpus", "html-conformance"))
CSS_CORPUS = os.environ.get("QM_CSS_CONFORMANCE_CORPUS") or os.path.normpath(
    os.path.join(HERE, "..", "..", "..", "shared", "corpus", "css-conformance"))
SKIPPED = 77
KINDS = ("novalid", "isvalid", "haswarn")
SAMPLE_SIZE = 100
EXPECTED = "expected-messages.json"
NAME = re.compile(r"[A-Za-z][A-Za-z0-9_:.-]*$")
COMMENT = re.compile(r"<!--.*?(?:-->|$)", re.S)
TAG = re.compile(r"<(/?)([A-Za-z][^\s/>]*)([^>]*)>", re.S)
ATTRIBUTE = re.compile(r"([^\s\"'=/>][^\s\"'=/>]*)(?:\s*=\s*(?:\"[^\"]*\"|'[^']*'|[^\s>]*))?")


def documents(suite):
    found = []
    for folder, _, names in os.walk(suite):
        for name in sorted(names):
            if not name.endswith((".html", ".htm", ".xhtml")):
                continue
            stem = os.path.splitext(name)[0]
            kind = stem.rsplit("-", 1)[-1]
            if kind in KINDS:
                found.append((os.path.join(folder, name), kind))
    return sorted(found)


def validate(qmcheck, cfg, path):
    """The errors qmcheck reports for one document, or a failure text in their place."""
    # The warning limit ends a long valid document with an error; it is no rule of HTML.
    errors, failure = reported_errors(qmcheck, cfg, path, ["--maxwarn=1000000"], 60)
    if errors is None:
        return None, failure
    # The first error is the one a reader meets first: by line, and without a line after all others.
    order = sorted(range(len(errors)), key=lambda i: (errors[i][0] is None, errors[i][0] or 0, i))
    return [errors[i] for i in order], None


def fault_names(expected, key):
    """The element and attribute names quoted in the message expected for a document."""
    names = re.findall("\u201c([^\u201d]*)\u201d", expected.get(key, ""))
    return {n.lower() for n in names if NAME.match(n)}


def sample(docs, suite, expected):
    """A fixed sample of novalid documents whose expected message names an element or attribute.

    Chosen by a hash of the file name, so that every run and every checkout takes the same ones."""
    keyed = []
    for path, kind in docs:
        key = os.path.relpath(path, suite).replace(os.sep, "/")
        if kind == "novalid" and fault_names(expected, key):
            keyed.append((hashlib.sha256(key.encode("utf-8")).hexdigest(), path, key))
    return [(path, key) for _, path, key in sorted(keyed)[:SAMPLE_SIZE]]


def name_lines(path, names):
    """Lines of a document where one of the names stands as an element or an attribute."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    # A comment keeps its line breaks, so that the lines after it keep their numbers.
    text = COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    lines = set()
    for tag in TAG.finditer(text):
        line = text.count("\n", 0, tag.start()) + 1
        if tag.group(2).lower() in names:
            lines.add(line)
        if tag.group(1):
            continue
        for attribute in ATTRIBUTE.finditer(tag.group(3)):
            if attribute.group(1).lower() in names:
                lines.add(line + tag.group(3).count("\n", 0, attribute.start()))
    return lines


def names_one(message, names):
    """Whether a message names one of the names: as a whole word, quoted or bracketed where it is
    a single letter (an element "a" is no English article)."""
    lowered = message.lower()
    for name in names:
        for found in re.finditer(r"(?<![a-z0-9_:.-])" + re.escape(name) + r"(?![a-z0-9_:-])", lowered):
            before = lowered[found.start() - 1:found.start()]
            after = lowered[found.end():found.end() + 1]
            if len(name) > 1 or before in ("\"", "'", "\u201c", "\u2018", "<", "/") or after in ("\"", "'", "\u201d", "\u2019", ">", "="):
                return True
    return False


def on_target(path, names, errors):
    """Whether the first error of a document is about its fault: on a line where a name at fault
    stands, or naming it."""
    if not errors:
        return False
    line, message = errors[0]
    return names_one(message, names) or (line is not None and line in name_lines(path, names))


def percent(part, whole):
    return 100.0 * part / whole if whole else 0.0


def main():
    parser = argparse.ArgumentParser(description="Conformance figures of qmcheck on an HTML test suite.")
    parser.add_argument("suite", nargs="?", default=None)
    parser.add_argument("--css", action="store_true", help="score style sheets on the CSS corpus")
    parser.add_argument("--qmcheck", default=os.path.join(os.getcwd(), "qmcheck"))
    parser.add_argument("--cfg", default=None, help="configuration file (default: qmcheckV260.cfg next to qmcheck)")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--list", action="store_true", help="list missed novalid documents and false alarms")
    parser.add_argument("--list-off-target", action="store_true",
                        help="list the sampled novalid documents whose first error is not about their fault")
    parser.add_argument("--floor", help="JSON file of the least recall and breadth and the most false alarms (percent)")
    args = parser.parse_args()
    if args.suite is None:
        args.suite = CSS_CORPUS if args.css else DEFAULT_SUITE
    if args.cfg is None:
        args.cfg = os.path.join(os.path.dirname(os.path.abspath(args.qmcheck)), "qmcheckV260.cfg")
    if args.css:
        return cssmode.main(args)

    floor = None
    if args.floor:
        with open(args.floor, encoding="utf-8") as f:
            floor = json.load(f)
        if not os.path.isdir(args.suite):
            print("no suite at %s: skipped" % args.suite)
            return SKIPPED

    docs = documents(args.suite)
    if not docs:
        print("no documents found in %s" % args.suite, file=sys.stderr)
        return 2
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda d: validate(args.qmcheck, args.cfg, d[0]), docs))

    failures = [(d[0], why) for d, (_, why) in zip(docs, results) if why]
    by_folder = {}
    counts = {k: [0, 0] for k in KINDS}  # documents, documents with an error
    missed, alarms = [], []
    for (path, kind), (errors, why) in zip(docs, results):
        # A failure of qmcheck is no finding, and in a valid document it is an alarm.
        flagged = bool(errors) if kind == "novalid" else bool(errors) or why is not None
        counts[kind][0] += 1
        counts[kind][1] += 1 if flagged else 0
        if kind == "novalid":
            folder = os.path.relpath(os.path.dirname(path), args.suite)
            total, hit = by_folder.get(folder, (0, 0))
            by_folder[folder] = (total + 1, hit + (1 if flagged else 0))
            if not flagged:
                missed.append(path)
        elif flagged:
            alarms.append((path, why or errors[0][1]))

    expected = {}
    expected_path = os.path.join(args.suite, EXPECTED)
    if os.path.isfile(expected_path):
        with open(expected_path, encoding="utf-8") as f:
            expected = json.load(f)
    result_of = {path: errors for (path, _), (errors, _) in zip(docs, results)}
    sampled = sample(docs, args.suite, expected)
    off_target = [(key, result_of[path]) for path, key in sampled
                  if not on_target(path, fault_names(expected, key), result_of[path])]

    recall = percent(counts["novalid"][1], counts["novalid"][0])
    breadth = sum(percent(hit, total) for total, hit in by_folder.values()) / len(by_folder) if by_folder else 0.0
    false_alarms = percent(counts["isvalid"][1], counts["isvalid"][0])
    print("documents:    %d (novalid %d, isvalid %d, haswarn %d) in %d folders with novalid documents"
          % (len(docs), counts["novalid"][0], counts["isvalid"][0], counts["haswarn"][0], len(by_folder)))
    print("recall:       %.1f%% (%d of %d novalid documents with an error)" % (recall, counts["novalid"][1], counts["novalid"][0]))
    print("breadth:      %.1f%% (recall averaged over %d folders)" % (breadth, len(by_folder)))
    print("false alarms: %.1f%% (%d of %d isvalid documents with an error)" % (false_alarms, counts["isvalid"][1], counts["isvalid"][0]))
    print("haswarn with an error: %d of %d" % (counts["haswarn"][1], counts["haswarn"][0]))
    if sampled:
        on = len(sampled) - len(off_target)
        print("first error on target: %.1f%% (%d of a fixed sample of %d novalid documents)"
              % (percent(on, len(sampled)), on, len(sampled)))
    if failures:
        print("qmcheck failed on %d documents (no finding; an alarm in a valid document):" % len(failures))
        for path, why in failures:
            print("  %s: %s" % (os.path.relpath(path, args.suite), why))
    if args.list:
        for path in missed:
            print("missed: %s" % os.path.relpath(path, args.suite))
        for path, first in alarms:
            print("false alarm: %s: %s" % (os.path.relpath(path, args.suite), first))
    if args.list_off_target:
        for key, errors in off_target:
            first = "line %s: %s" % errors[0] if errors else "no error"
            print("off target: %s: %s (expected: %s)" % (key, first, expected.get(key, "").replace("\n", " ")))
    if floor is not None:
        # Compared as printed, so that a floor copied from a run's figures holds for that run.
        recall, breadth, false_alarms = (round(x, 1) for x in (recall, breadth, false_alarms))
        worse = []
        if recall < floor["recall"]:
            worse.append("recall %.1f%% is below the floor of %.1f%%" % (recall, floor["recall"]))
        if breadth < floor["breadth"]:
            worse.append("breadth %.1f%% is below the floor of %.1f%%" % (breadth, floor["breadth"]))
        if false_alarms > floor["false_alarms"]:
            worse.append("false alarms %.1f%% are above the ceiling of %.1f%%" % (false_alarms, floor["false_alarms"]))
        if failures:
            worse.append("qmcheck failed on %d documents" % len(failures))
        for line in worse:
            print("FAILED: " + line)
        if worse:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
