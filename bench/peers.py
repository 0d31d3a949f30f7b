#!/usr/bin/env python3
"""qmcheck beside HTML Tidy in one run, by counts that a loaded machine does not move.

Pages: the Python documentation's contents.html and the generated 5 MB page of bench_html.
Programs: qmcheck with the default checks, qmcheck -a, Tidy (-q -e: its report of errors and
warnings only; skipped with a line when /usr/bin/tidy is absent). Each gets:
  instructions  callgrind's count of one run (--no-callgrind leaves it out)
  peak          the largest resident set of the process (GNU time's figure, or wait4's)
  wall          the median of interleaved runs (A B C A B C ...) and their spread, min-max
Then the size table: the memory a page adds at its peak over an empty document of its kind, per
byte of page, for generated plain markup from 1 to 100 MB (Tidy beside it), the message-heavy
and nested shapes of bench_memory and style sheets of long selector lists, descendant chains
and one-line rules. qmcheck runs with the message limits lifted, so every page is read whole.

usage: peers.py [--build DIR] [--runs N] [--no-callgrind] [--no-pages] [--no-sizes]
                [--largest MB] [--jobs N]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
TIDY = "/usr/bin/tidy"
GNU_TIME = "/usr/bin/time"


def documentation_page(name):
    packaged = os.path.join("/usr/share/doc/python3-doc/html", name)
    if os.path.exists(packaged):
        return packaged
    for entry in sorted(os.listdir("/usr/share/doc")):
        versioned = os.path.join("/usr/share/doc", entry, "html", name)
        if entry.startswith("python3.") and os.path.exists(versioned):
            return versioned
    return None


def generated_page(target):
    """The article page of bench/html.cpp (generatePage), byte for byte."""
    parts = [
        '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>Generated page</title>\n'
        '<link rel="stylesheet" href="/css/site.css">\n<style>\nbody { margin: 0; font-family: sans-serif; }\n'
        '</style>\n<script>\nvar limit = 3; if (limit < 5 && limit > 1) { document.title = "<b>x</b>"; }\n'
        '</script>\n</head>\n<body>\n<header class="site-header">\n<nav>\n<ul>\n'
    ]
    for i in range(8):
        parts.append('  <li><a href="/section/%d">Section %d</a></li>\n' % (i, i))
    parts.append('</ul>\n</nav>\n</header>\n<main id="content">\n')
    size = sum(len(p) for p in parts)
    n = 0
    while size < target:
        i = str(n)
        article = (
            '<article id="a' + i + '" class="post">\n'
            '  <h2 class="title">Article number ' + i + '</h2>\n'
            '  <p class="lead">Lorem ipsum dolor sit amet, <a href="/posts/' + i +
            '?ref=list&amp;page=2">consectetur</a> adipiscing elit, sed do <em>eiusmod</em> tempor\n'
            '  incididunt ut labore et <strong>dolore magna</strong> aliqua. Ut enim ad minim veniam,\n'
            '  quis nostrud exercitation &copy; ullamco laboris nisi ut aliquip ex ea commodo.</p>\n'
            '  <div class="row">\n    <div class="col media">\n'
            '      <img src="/img/' + i + '.png" alt="Picture ' + i + '" width="320" height="200">\n'
            '      <span class="caption">Figure ' + i + '</span>\n    </div>\n'
            '    <div class="col text">\n      <ul class="points">\n'
            '        <li>First point</li>\n        <li>Second <b>point</b></li>\n'
            '        <li>Third <code>x &lt; y</code></li>\n      </ul>\n    </div>\n  </div>\n'
            '  <table class="data">\n    <tr><th scope="col">Name</th><th scope="col">Value</th></tr>\n'
            '    <tr><td>alpha</td><td>' + i + '</td></tr>\n  </table>\n'
            '  <!-- end of the figures of article ' + i + ' -->\n'
            '  <form action="/vote" method="post"><input type="hidden" name="id" value="' + i +
            '"><button type="submit">Vote</button></form>\n'
            '</article>\n')
        parts.append(article)
        size += len(article)
        n += 1
    parts.append('</main>\n<footer><p>&copy; Example</p></footer>\n</body>\n</html>\n')
    return "".join(parts).encode()


FRAME = b'<!DOCTYPE html>\n<html lang="en"><head><title>t</title></head><body>\n'


def repeated(head, piece, tail, size):
    count = max(0, (size - len(head) - len(tail)) // len(piece))
    return head + piece * count + tail


def selector_list(size):
    piece = b"div.a > p[title=x]:hover, "
    return piece * (size // len(piece) + 1) + b"b { margin: 0 }\n"


def descendant_chains(size):
    # rules whose selector is a chain of 40 descendant compounds
    rule = b" ".join(b"div.c%d" % k for k in range(40)) + b" { margin: 0 }\n"
    return rule * max(1, size // len(rule))


def one_line_rules(size):
    parts, total, i = [], 0, 0
    while total < size:
        rule = b".r%d { margin-left: %dpx } " % (i, i % 97)
        parts.append(rule)
        total += len(rule)
        i += 1
    return b"".join(parts) + b"\n"


# The size table: name, kind (html or css), the page of a size, the sizes in MB, Tidy beside it.
def shapes(largest):
    plain = [s for s in (1, 2, 4, 8, 16, 32, 64, 100) if s <= largest]
    return [
        ("plain markup", "html", generated_page, plain, True),
        ("message per line", "html", lambda n: repeated(FRAME, b"<p><b>x\n", b"</body></html>\n", n), [1, 2, 4, 8], False),
        ("unclosed <div>", "html", lambda n: repeated(FRAME, b"<div>", b"</body></html>\n", n), [1, 2, 4, 8], False),
        ("nested documents", "html",
         lambda n: repeated(FRAME, b'<iframe srcdoc="<p><b>x"></iframe>\n', b"</body></html>\n", n), [1, 2], False),
        ("selector list", "css", selector_list, [1, 2, 4, 16], False),
        ("descendant chains", "css", descendant_chains, [1, 2, 4], False),
        ("one-line sheet", "css", one_line_rules, [1, 4, 16], False),
    ]


class Runner:
    def __init__(self, build):
        self.qmcheck = os.path.join(build, "qmcheck")
        self.cfg = os.path.join(build, "qmcheckV260.cfg")
        self.tidy = TIDY if os.access(TIDY, os.X_OK) else None
        self.gnu_time = GNU_TIME if os.access(GNU_TIME, os.X_OK) else None

    def qm(self, path, *options):
        return [self.qmcheck, "--cfg", self.cfg, "--maxerr=100000000", "--maxwarn=100000000", *options, path]

    def tidy_words(self, path):
        # -e: Tidy as a checker, its report only, as qmcheck gives one; the cleaned page it
        # would also write costs it about 40% more instructions.
        return [self.tidy, "-q", "-e", path]

    def run(self, words):
        """(wall seconds, peak bytes) of one run, its output thrown away."""
        env = dict(os.environ, LC_ALL="C.UTF-8")
        start = time.perf_counter()
        if self.gnu_time:
            # GNU time is small: the child it forks starts from its size, not from this script's.
            with tempfile.NamedTemporaryFile("r") as figures:
                run = subprocess.run([self.gnu_time, "-q", "-f", "%M", "-o", figures.name, *words],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
                wall = time.perf_counter() - start
                text = figures.read().strip().splitlines()
                peak = int(text[-1]) * 1024 if text and text[-1].isdigit() else -1
        else:
            before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            run = subprocess.run(words, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            wall = time.perf_counter() - start
            peak = max(before, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss) * 1024
        if run.returncode < 0 or run.returncode >= 126:
            return -1, -1
        return wall, peak

    def instructions(self, words):
        """Callgrind's instruction count of one run, or -1."""
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "callgrind.out")
            subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, *words],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
            try:
                with open(out) as text:
                    for line in text:
                        if line.startswith(("summary:", "totals:")):
                            return int(line.split()[1])
            except OSError:
                pass
        return -1


def megabytes(n):
    return n / (1 << 20)


def pages_table(runner, runs, callgrind, jobs, folder):
    pages = []
    contents = documentation_page("contents.html")
    if contents:
        pages.append(("contents.html", contents))
    else:
        print("no contents.html of the Python documentation (python3-doc): its rows are skipped")
    page5 = os.path.join(folder, "page-5MB.html")
    with open(page5, "wb") as out:
        out.write(generated_page(5 << 20))
    pages.append(("5 MB page", page5))
    if not runner.tidy:
        print("no Tidy at %s: its rows are skipped" % TIDY)
    rows = []
    for name, path in pages:
        rows.append((name, "qmcheck", runner.qm(path), os.path.getsize(path)))
        rows.append((name, "qmcheck -a", runner.qm(path, "-a"), os.path.getsize(path)))
        if runner.tidy:
            rows.append((name, "tidy", runner.tidy_words(path), os.path.getsize(path)))
    counts = {}
    if callgrind:
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            found = pool.map(lambda row: runner.instructions(row[2]), rows)
            counts = {(row[0], row[1]): n for row, n in zip(rows, found)}
    walls = {(row[0], row[1]): [] for row in rows}
    peaks = {(row[0], row[1]): 0 for row in rows}
    for page in [p[0] for p in pages]:
        mine = [row for row in rows if row[0] == page]
        for row in mine:  # one warm-up each: the page and the programs come into the page cache
            runner.run(row[2])
        for _ in range(runs):
            for row in mine:
                wall, peak = runner.run(row[2])
                walls[(row[0], row[1])].append(wall)
                peaks[(row[0], row[1])] = max(peaks[(row[0], row[1])], peak)
    print("\n%-14s %-11s %14s %9s %10s %11s %17s" %
          ("page", "program", "instructions", "x tidy", "peak MB", "peak/page", "wall ms (min-max)"))
    for page, program, _, size in rows:
        key = (page, program)
        tidy_key = (page, "tidy")
        n = counts.get(key, -1)
        ratio = ""
        if n > 0 and counts.get(tidy_key, -1) > 0:
            ratio = "%.2f" % (n / counts[tidy_key])
        w = [x for x in walls[key] if x >= 0]
        wall = "%.0f (%.0f-%.0f)" % (statistics.median(w) * 1e3, min(w) * 1e3, max(w) * 1e3) if w else "failed"
        print("%-14s %-11s %14s %9s %10.1f %11.1f %17s" %
              (page, program, "%.0f M" % (n / 1e6) if n > 0 else "-", ratio, megabytes(peaks[key]),
               peaks[key] / size, wall))
    for page in [p[0] for p in pages]:
        if (page, "tidy") in peaks and peaks[(page, "tidy")] > 0:
            print("%s: peak x tidy %.2f (default), %.2f (-a)" %
                  (page, peaks[(page, "qmcheck")] / peaks[(page, "tidy")],
                   peaks[(page, "qmcheck -a")] / peaks[(page, "tidy")]))
    load = os.getloadavg()
    print("%d interleaved runs each after one warm-up; load %.2f %.2f %.2f" % (runs, *load))


def sizes_table(runner, largest, folder):
    print("\nadded memory per input byte: the peak over an empty document's, per byte")
    print("%-20s %8s %10s %12s %12s %10s" % ("shape", "MB", "peak MB", "qm added/B", "tidy added/B", "wall s"))
    empty = {}
    empty_html = os.path.join(folder, "empty.html")
    with open(empty_html, "wb") as out:
        out.write(FRAME + b"</body></html>\n")
    empty_css = os.path.join(folder, "empty.css")
    with open(empty_css, "wb") as out:
        out.write(b"\n")
    empty["html"] = runner.run(runner.qm(empty_html))[1]
    empty["css"] = runner.run(runner.qm(empty_css, "--css"))[1]
    tidy_empty = runner.run(runner.tidy_words(empty_html))[1] if runner.tidy else -1
    for name, kind, make, sizes, with_tidy in shapes(largest):
        for mb in sizes:
            path = os.path.join(folder, "shape." + kind)
            text = make(mb << 20)
            with open(path, "wb") as out:
                out.write(text)
            del text
            size = os.path.getsize(path)
            wall, peak = runner.run(runner.qm(path, *(["--css"] if kind == "css" else [])))
            tidy = ""
            if with_tidy and runner.tidy:
                tidy_peak = runner.run(runner.tidy_words(path))[1]
                tidy = "%.2f" % ((tidy_peak - tidy_empty) / size) if tidy_peak > 0 else "failed"
            added = "%.2f" % ((peak - empty[kind]) / size) if peak > 0 else "failed"
            print("%-20s %8.1f %10.1f %12s %12s %10.2f" % (name, megabytes(size), megabytes(peak), added, tidy, wall),
                  flush=True)
            os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--no-callgrind", action="store_true")
    parser.add_argument("--no-pages", action="store_true")
    parser.add_argument("--no-sizes", action="store_true")
    parser.add_argument("--largest", type=int, default=100, help="the largest plain page of the size table, MB")
    parser.add_argument("--jobs", type=int, default=3, help="callgrind runs at a time")
    args = parser.parse_args()
    sys.stdout.reconfigure(line_buffering=True)  # rows show as they come, also into a file
    runner = Runner(os.path.abspath(args.build))
    if not os.access(runner.qmcheck, os.X_OK):
        sys.exit("no qmcheck at " + runner.qmcheck)
    callgrind = not args.no_callgrind and shutil.which("valgrind") is not None
    if not args.no_callgrind and not callgrind:
        print("no valgrind on PATH: instructions are skipped")
    with tempfile.TemporaryDirectory(prefix="qm-peers-") as folder:
        if not args.no_pages:
            pages_table(runner, args.runs, callgrind, args.jobs, folder)
        if not args.no_sizes:
            sizes_table(runner, args.largest, folder)


if __name__ == "__main__":
    main()
