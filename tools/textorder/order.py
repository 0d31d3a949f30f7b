#!/usr/bin/env python3
"""Writes the linker script that places the functions qmcheck's runs execute side by side.

A file-backed page of the program is resident as soon as one byte of it runs, and the kernel
maps its neighbours with it (64 KB or a whole cached folio at a time), so that functions spread
over the whole text made every run, even of an empty sheet, hold nearly all of it. Each function
has a section of its own (-ffunction-sections); the script collects the sections of the functions
that the profiled runs execute into one output section before .text, those that every run
executes first and then those that fewer runs do, each group in the order the functions had. A
function missing from the list only stays where it was, so a list made from an older build still
helps.

The runs: an empty style sheet, an empty page, and each DOCUMENT given (a .css file as a style
sheet, others as pages) with the default options and with the message limits lifted; the first
page also in the list, JSON and XML reports and with every message type and the accessibility
checks. Each runs under callgrind. What the empty sheet and the empty page execute goes first (every
run holds it), then what both kinds of run execute, then what only style sheets do, then what only
pages do, so that a run of either kind holds few stretches of text.

usage: order.py --qmcheck PATH [--cfg FILE] [--output FILE] [--jobs N] DOCUMENT...
(--cfg defaults to qmcheckV260.cfg beside the program, --output to cli/qmcheck-text-order.ld)
"""
import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LIFTED, LIFTED_WARNINGS = '--maxerr=100000000', '--maxwarn=100000000'
NAME = re.compile(r'^[A-Za-z_][A-Za-z0-9_.$]*$')


def runs(documents):
    """The option lists of the profiled runs."""
    yield ['--css', '/dev/null']
    pages = [d for d in documents if not d.endswith('.css')]
    for document in documents:
        yield (['--css'] if document.endswith('.css') else []) + [document]
        # Read to the end, as a run with the limits lifted is: the code past the tenth warning too.
        yield (['--css'] if document.endswith('.css') else []) + [LIFTED, LIFTED_WARNINGS, document]
    if pages:
        for form in (['-l'], ['-j'], ['-x'], ['-l', '-f', '-a']):
            yield form + [pages[0]]


def executed(profile, program):
    """The names of the program's functions that ran, as callgrind recorded them."""
    objects, functions, names = {}, {}, set()
    current = None
    with open(profile, errors='replace') as lines:
        for line in lines:
            head, _, rest = line.partition('=')
            if head not in ('ob', 'cob', 'fn', 'cfn'):
                continue
            match = re.match(r'\((\d+)\)\s*(.*)', rest)
            key, value = (match.group(1), match.group(2).strip()) if match else (None, rest.strip())
            table = objects if head in ('ob', 'cob') else functions
            if key is not None:
                if value:
                    table[key] = value
                value = table.get(key)
            if head == 'ob':
                current = value
            elif head == 'fn' and value and (current in (None, '???') or os.path.realpath(current) == program):
                # Code of the ordered section is recorded under no object ("???"): the names are
                # kept where the program defines them (main()). A recursive call is NAME'2.
                names.add(re.sub(r"'\d+$", '', value))
    return names


def profile(program, configuration, options, workdir, number):
    out = os.path.join(workdir, 'run%d.out' % number)
    subprocess.run(['valgrind', '--tool=callgrind', '--demangle=no', '--callgrind-out-file=' + out, program,
                    '--cfg', configuration] + options, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return executed(out, program)


def aliases(program):
    """Every name of each function's address: a constructor runs as C1 but its section is C2's."""
    listing = subprocess.run(['nm', '--defined-only', program], capture_output=True, text=True, check=True).stdout
    at, names = {}, collections.defaultdict(list)
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in 'tTwW':
            at.setdefault(parts[2], parts[0])
            names[parts[0]].append(parts[2])
    return at, names


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--qmcheck', required=True)
    parser.add_argument('--cfg')
    parser.add_argument('--output', default=os.path.join(ROOT, 'cli', 'qmcheck-text-order.ld'))
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('documents', nargs='*')
    args = parser.parse_args()
    program = os.path.realpath(args.qmcheck)
    configuration = args.cfg or os.path.join(os.path.dirname(program), 'qmcheckV260.cfg')
    documents = [os.path.abspath(d) for d in args.documents]
    with tempfile.TemporaryDirectory() as workdir:
        empty = os.path.join(workdir, 'empty.html')
        open(empty, 'w').close()
        documents.insert(0, empty)
        plan = list(runs(documents))
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            found = list(pool.map(lambda n: profile(program, configuration, plan[n], workdir, n), range(len(plan))))
    at, names = aliases(program)
    found = [{name for name in run if name in at} for run in found]
    count = collections.Counter(name for names in found for name in names)
    sheets = set().union(*(names for names, options in zip(found, plan) if '--css' in options))
    pages = set().union(*(names for names, options in zip(found, plan) if '--css' not in options))
    # What the empty sheet and the empty page execute in the text and the list report is start-up
    # and what every document needs: every run holds it, so it goes first, in one stretch.
    plain = {'--css', '-l', LIFTED, LIFTED_WARNINGS}
    least = set().union(*(names for names, options in zip(found, plan)
                          if options[-1] in ('/dev/null', empty) and set(options[:-1]) <= plain))
    order, listed = [], set()
    # Then both kinds of run, then sheets only, then pages only; within a kind, what more runs
    # execute first; among functions that as many runs execute, those of one file stay together.
    kind = lambda n: 0 if n in sheets and n in pages else 1 if n in sheets else 2
    for name in sorted(count, key=lambda n: (n not in least, kind(n), -count[n], int(at.get(n, '0'), 16), n)):
        if not NAME.match(name):
            continue
        for alias in [name] + sorted(n for n in names.get(at.get(name), []) if n != name):
            if alias not in listed:
                listed.add(alias)
                order.append(alias)
    with open(args.output, 'w') as script:
        script.write('/* Written by tools/textorder/order.py from %d runs: the functions they execute, those\n'
                     '   of the empty sheet and page first, then those of both kinds of run, then those of\n'
                     '   style sheets, then those of pages. */\n' % len(plan))
        script.write('SECTIONS\n{\n  .text.often :\n  {\n')
        for name in order:
            script.write('    *(.text.%s)\n' % name)
        script.write('  }\n}\nINSERT BEFORE .text;\n')
    print('%d functions from %d runs in %s' % (len(order), len(plan), args.output))
    return 0


if __name__ == '__main__':
    sys.exit(main())
