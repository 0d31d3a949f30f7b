#!/usr/bin/env python3
"""Checks that qmcheck's reports on a set of documents are byte-for-byte what they were.

Every document (.html, .htm, .xhtml) under the given folders is checked in each of the report
forms below; the date, the time of day and the elapsed seconds are taken out, and each report
is reduced to a digest (with the exit status). --save writes the digests to a file; without it
the digests are compared with the file and every document whose report changed is named.

  text, -l, -j, -x              the four report forms with the default options
  -l -f -a                      every message type, accessibility on
  -l -f -a --wcag2=3 -s --std   WCAG 2 checks, short messages, standards-compliant mode

A change meant to change the reports saves new digests in the same commit. --outputs DIR also
writes the reports themselves, so that two builds' reports can be compared with diff.

usage: check.py --qmcheck PATH [--cfg FILE] [--digests FILE] [--save] [--jobs N]
                [--outputs DIR] [FOLDER...]
(FOLDER defaults to the html-conformance corpus beside the checkout, $QM_CONFORMANCE_SUITE if
set; documents are named by their path from the folder's parent, and qmcheck runs in that
folder so that no absolute path enters a report.)

Exits 0 when every digest matches, 1 when one differs or is missing, 77 (skipped) when a
folder is not there.
"""
import argparse
import hashlib
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SUITE = os.environ.get("QM_CONFORMANCE_SUITE") or os.path.normpath(
    os.path.join(HERE, "..", "..", "..", "shared", "corpus", "html-conformance"))
DEFAULT_DIGESTS = os.path.join(HERE, "html-conformance.digests")
SKIPPED = 77
FORMS = (
    ("text", []),
    ("l", ["-l"]),
    ("j", ["-j"]),
    ("x", ["-x"]),
    ("all", ["-l", "-f", "-a"]),
    ("wcag2", ["-l", "-f", "-a", "--wcag2=3", "-s", "--std"]),
)
# What changes from run to run.
VOLATILE = (
    (re.compile(rb"Checked on \d{4}-\d\d-\d\d at \d\d:\d\d:\d\d\."), b"Checked on DATE at TIME."),
    (re.compile(rb" in \d+\.\d+ seconds"), b" in N seconds"),
    (re.compile(rb"\[Info\] \d+\.\d+s, "), b"[Info] Ns, "),
    (re.compile(rb'generateddate="[^"]*" generatedtime="[^"]*"'), b'generateddate="DATE" generatedtime="TIME"'),
)


def documents(folder):
    found = []
    for where, _, names in os.walk(folder):
        for name in names:
            if name.endswith((".html", ".htm", ".xhtml")):
                found.append(os.path.relpath(os.path.join(where, name), folder))
    return sorted(found)


def normalised(output):
    for pattern, replacement in VOLATILE:
        output = pattern.sub(replacement, output)
    return output


def reports(qmcheck, cfg, folder, document):
    """The normalised report of each form, with its exit status."""
    out = []
    for name, options in FORMS:
        command = [qmcheck] + options + (["--cfg", cfg] if cfg else []) + [document]
        try:
            run = subprocess.run(command, cwd=folder, capture_output=True, timeout=300,
                                 env=dict(os.environ, LC_ALL="C.UTF-8"))
            text = normalised(run.stdout) + b"\n--- stderr\n" + normalised(run.stderr)
            status = run.returncode
        except subprocess.TimeoutExpired:
            text, status = b"timed out", "timeout"
        out.append((name, text + ("\n--- exit %s\n" % status).encode()))
    return out


def line_of(key, forms):
    return key + " " + " ".join("%s=%s" % (name, hashlib.sha256(text).hexdigest()[:16]) for name, text in forms)


def read_digests(path):
    digests = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    key = line.split(" ", 1)[0]
                    digests[key] = line.rstrip("\n")
    return digests


def main():
    parser = argparse.ArgumentParser(description="Compares qmcheck's reports with saved digests.")
    parser.add_argument("--qmcheck", default="./qmcheck")
    parser.add_argument("--cfg")
    parser.add_argument("--digests", default=DEFAULT_DIGESTS)
    parser.add_argument("--save", action="store_true")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--outputs")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    folders = args.folders or [DEFAULT_SUITE]
    for folder in folders:
        if not os.path.isdir(folder):
            print("no documents at %s: skipped" % folder)
            return SKIPPED
    qmcheck = os.path.abspath(args.qmcheck)
    cfg = os.path.abspath(args.cfg) if args.cfg else None

    work = []
    for folder in folders:
        folder = os.path.abspath(folder)
        prefix = os.path.basename(folder.rstrip("/"))
        work += [(folder, document, prefix + "/" + document) for document in documents(folder)]

    def one(item):
        folder, document, key = item
        forms = reports(qmcheck, cfg, folder, document)
        if args.outputs:
            for name, text in forms:
                path = os.path.join(args.outputs, name, key)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(text)
        return line_of(key, forms)

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        lines = list(pool.map(one, work))

    if args.save:
        with open(args.digests, "w", encoding="utf-8") as f:
            f.write("# qmcheck's report digests per document and form (tools/outputcheck/check.py --save)\n")
            for line in sorted(lines):
                f.write(line + "\n")
        print("saved %d digests to %s" % (len(lines), args.digests))
        return 0

    saved = read_digests(args.digests)
    changed = [line for line in lines if saved.get(line.split(" ", 1)[0]) != line]
    for line in changed:
        key = line.split(" ", 1)[0]
        before = saved.get(key)
        if before is None:
            print("no saved digest: %s" % key)
            continue
        old = dict(part.split("=", 1) for part in before.split(" ")[1:])
        new = dict(part.split("=", 1) for part in line.split(" ")[1:])
        forms = [name for name in new if old.get(name) != new[name]]
        print("changed: %s (%s)" % (key, ", ".join(forms)))
    print("%d documents, %d unchanged, %d changed" % (len(lines), len(lines) - len(changed), len(changed)))
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main())
