"""The CSS mode of the conformance runner: qmcheck --css over the CSS corpus.

The corpus has three parts, each scored on its own:

  clean sheets   real style sheets that should give no error; bulma.css and foundation.css hold
                 real faults on known lines, which are counted apart. Every other error is listed.
  mutants        slices of the clean sheets with one injected fault each. A mutant is found when
                 qmcheck reports more errors within one line of the fault than at the same lines
                 of the clean sheet; recall is given per fault class and as the mean of the class
                 recalls. Errors elsewhere beyond the clean sheet's own are false alarms the
                 fault set off.
  W3C cases      valid cases passed (no error), invalid cases caught (an error), and the
                 balanced agreement, the mean of the two.
  real sheets    production sheets whose right errors stand at the lines real/faults.json lists
                 (a real fault, or a vendor or hack form an error may name); every other error
                 is a false one, and every listed real fault must be reported.

An error is a message of type ERROR in qmcheck's JSON report; a failure of qmcheck (no report,
a signal, a time-out) is no finding and counts against the floor.
"""
import collections
import json
import os
from concurrent.futures import ThreadPoolExecutor

from qmreport import reported_errors

# Real faults on these lines: errors there are findings. bulma.css: padding: auto; foundation.css:
# a data: URI with a ";utf8" parameter, which is not of the data: syntax (";charset=utf-8" is).
KNOWN_FAULTS = {"bulma.css": (20613, 20639, 9)}
CLASSES = "abcdefg"
# Figures that may only fall; the others may only rise.
CEILINGS = ("clean_errors", "false_alarms", "real_unlisted_errors")
SKIPPED = 77


def sheet_errors(qmcheck, cfg, path):
    """The lines of the errors qmcheck reports for a style sheet (None for an error without a
    line), or None and a failure text."""
    # No message limit: a long sheet must be read to its end.
    return reported_errors(qmcheck, cfg, path, ["--css", "--maxerr=1000000", "--maxwarn=1000000"], 120)


def by_line(errors):
    return collections.Counter(line for line, _ in errors)


def window(mutant):
    return range(mutant["line"] - 1, mutant["line"] + 2)


def found(mutant, mutant_lines, clean_lines):
    """Whether the mutant has more errors within one line of its fault than the clean sheet at
    the same lines."""
    offset = mutant["line_offset"]
    here = sum(mutant_lines.get(line, 0) for line in window(mutant))
    before = sum(clean_lines.get(line + offset, 0) for line in window(mutant))
    return here > before


def false_alarms(mutant, mutant_lines, clean_lines):
    """Errors of the mutant away from its fault, line by line beyond the clean sheet's own at the
    same line; errors without a line are compared with the clean sheet's without a line."""
    offset = mutant["line_offset"]
    near = set(window(mutant))
    extra = 0
    for line, count in mutant_lines.items():
        if line in near:
            continue
        own = clean_lines.get(None if line is None else line + offset, 0)
        extra += max(0, count - own)
    return extra


def clean_findings(name, errors):
    """The errors of a clean sheet split into false ones and those on its known faults."""
    low, high, _ = KNOWN_FAULTS.get(name, (0, -1, 0))
    false, known = [], []
    for line, message in errors:
        (known if line is not None and low <= line <= high else false).append((line, message))
    return false, known


def recalls(mutants, hits):
    """Recall per class (percent, None for a class without mutants) and their mean."""
    per_class = {}
    for c in CLASSES:
        of_class = [hit for m, hit in zip(mutants, hits) if m["class"] == c]
        per_class[c] = 100.0 * sum(of_class) / len(of_class) if of_class else None
    present = [r for r in per_class.values() if r is not None]
    return per_class, sum(present) / len(present) if present else 0.0


def agreement(cases, flagged):
    """Valid cases passed, invalid cases caught (percent) and their mean."""
    valid = [not f for c, f in zip(cases, flagged) if c["valid"]]
    invalid = [f for c, f in zip(cases, flagged) if not c["valid"]]
    passed = 100.0 * sum(valid) / len(valid) if valid else 0.0
    caught = 100.0 * sum(invalid) / len(invalid) if invalid else 0.0
    return passed, caught, (passed + caught) / 2, (sum(valid), len(valid), sum(invalid), len(invalid))


def real_findings(faults, name, errors):
    """The errors of a real sheet away from its listed lines, and the listed real faults (line
    numbers) that got no error."""
    listed = faults.get(name, {})
    lines = {line for line, _ in errors}
    unlisted = [(line, message) for line, message in errors if line is None or str(line) not in listed]
    missed = [int(line) for line, fault in listed.items() if fault["verdict"] == "real" and int(line) not in lines]
    return unlisted, missed


def compare_with_floor(figures, floor):
    """The lines saying which figure is worse than its floor (or above its ceiling)."""
    worse = []
    for key, value in sorted(floor.items()):
        if key not in figures:
            worse.append("the floor names %s, which the run does not measure" % key)
            continue
        got = round(figures[key], 1)
        if key in CEILINGS:
            if got > value:
                worse.append("%s %g are above the ceiling of %g" % (key, got, value))
        elif got < value:
            worse.append("%s %.1f%% is below the floor of %.1f%%" % (key, got, value))
    return worse


def main(args):
    corpus = args.suite
    if args.floor:
        with open(args.floor, encoding="utf-8") as f:
            floor = json.load(f)
        if not os.path.isdir(corpus):
            print("no corpus at %s: skipped" % corpus)
            return SKIPPED
    else:
        floor = None
    with open(os.path.join(corpus, "mutants", "manifest.json"), encoding="utf-8") as f:
        mutants = json.load(f)["mutants"]
    with open(os.path.join(corpus, "w3c-suite", "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)
    clean_dir = os.path.join(corpus, "clean")
    sheets = sorted(n for n in os.listdir(clean_dir) if n.endswith(".css"))

    # The real sheets are scored when the corpus has them.
    real_dir = os.path.join(corpus, "real")
    real_faults, real_sheets = None, []
    if os.path.isfile(os.path.join(real_dir, "faults.json")):
        with open(os.path.join(real_dir, "faults.json"), encoding="utf-8") as f:
            real_faults = json.load(f)
        real_sheets = sorted(n for n in os.listdir(os.path.join(real_dir, "sheets")) if n.endswith(".css"))

    paths = [os.path.join(clean_dir, n) for n in sheets]
    paths += [os.path.join(real_dir, "sheets", n) for n in real_sheets]
    paths += [os.path.join(corpus, m["file"]) for m in mutants]
    paths += [os.path.join(corpus, "w3c-suite", c["file"]) for c in cases]
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = dict(zip(paths, pool.map(lambda p: sheet_errors(args.qmcheck, args.cfg, p), paths)))
    failures = [(os.path.relpath(p, corpus), why) for p, (_, why) in results.items() if why]

    def errors_of(path):
        return results[path][0] or []

    clean_lines, false_clean, known_found = {}, [], []
    for name, path in zip(sheets, paths):
        clean_lines[name] = by_line(errors_of(path))
        false, known = clean_findings(name, errors_of(path))
        false_clean += [(name, line, message) for line, message in false]
        known_found += [(name, line, message) for line, message in known]

    hits, alarms, alarmed = [], 0, []
    for m in mutants:
        path = os.path.join(corpus, m["file"])
        lines = by_line(errors_of(path))
        own = clean_lines.get(m["sheet"], collections.Counter())
        hits.append(results[path][1] is None and found(m, lines, own))
        extra = false_alarms(m, lines, own)
        alarms += extra
        if extra:
            alarmed.append((m["file"], extra))
    per_class, recall = recalls(mutants, hits)

    # A failure is no finding, and on a valid case it is no pass.
    flagged = []
    for c in cases:
        errors, why = results[os.path.join(corpus, "w3c-suite", c["file"])]
        flagged.append(bool(errors) or (why is not None and c["valid"]))
    passed, caught, balanced, counts = agreement(cases, flagged)

    print("clean sheets: %d errors in %d sheets (they should give none)" % (len(false_clean), len(sheets)))
    for name, line, message in false_clean:
        print("  clean error: %s:%s: %s" % (name, line, message))
    for name, (low, high, faults) in sorted(KNOWN_FAULTS.items()):
        if name in sheets:
            lines = {line for n, line, _ in known_found if n == name}
            print("known faults: %d errors on %d lines of %s %d-%d (%d faults there)"
                  % (sum(1 for n, _, _ in known_found if n == name), len(lines), name, low, high, faults))
    print("mutants:      %d, recall %.1f%% (mean of the class recalls)" % (len(mutants), recall))
    for c in CLASSES:
        of_class = [hit for m, hit in zip(mutants, hits) if m["class"] == c]
        if of_class:
            print("  class %s: %5.1f%% (%d of %d)" % (c, per_class[c], sum(of_class), len(of_class)))
    print("false alarms: %d errors away from the fault beyond the clean sheet's, in %d mutants"
          % (alarms, len(alarmed)))
    print("W3C cases:    balanced agreement %.1f%%: valid passed %.1f%% (%d of %d), invalid caught %.1f%% (%d of %d)"
          % (balanced, passed, counts[0], counts[1], caught, counts[2], counts[3]))
    real_figures = {}
    if real_faults is not None:
        total, unlisted, missed, listed_real = 0, [], [], 0
        for name in real_sheets:
            errors = errors_of(os.path.join(real_dir, "sheets", name))
            total += len(errors)
            away, not_found = real_findings(real_faults, name, errors)
            unlisted += [(name, line, message) for line, message in away]
            missed += [(name, line) for line in not_found]
            listed_real += sum(1 for f in real_faults.get(name, {}).values() if f["verdict"] == "real")
        found_real = listed_real - len(missed)
        real_figures = {"real_unlisted_errors": len(unlisted),
                        "real_faults_found": 100.0 * found_real / listed_real if listed_real else 100.0}
        print("real sheets:  %d errors in %d sheets, %d at listed lines, %d elsewhere (false); "
              "listed real faults reported %d of %d"
              % (total, len(real_sheets), total - len(unlisted), len(unlisted), found_real, listed_real))
        if args.list:
            for name, line, message in unlisted:
                print("  real error: %s:%s: %s" % (name, line, message))
            for name, line in missed:
                print("  real fault missed: %s:%d" % (name, line))
    if failures:
        print("qmcheck failed on %d sheets (no finding):" % len(failures))
        for path, why in sorted(failures):
            print("  %s: %s" % (path, why))
    if args.list:
        for m, hit in zip(mutants, hits):
            if not hit:
                print("missed: %s line %d (%s: %s)" % (m["file"], m["line"], m["class"], m["description"]))
        for path, extra in alarmed:
            print("false alarms: %s: %d" % (path, extra))
        for c, f in zip(cases, flagged):
            if f == c["valid"]:
                print("%s: w3c-suite/%s" % ("error on valid" if c["valid"] else "invalid passed", c["file"]))

    if floor is None:
        return 0
    figures = {"recall": recall, "clean_errors": len(false_clean), "false_alarms": alarms, "w3c_balanced": balanced}
    figures.update({"recall_" + c: r for c, r in per_class.items() if r is not None})
    figures.update(real_figures)
    if real_faults is None:
        # A corpus without its real sheets is measured on the rest.
        floor = {k: v for k, v in floor.items() if not k.startswith("real_")}
    worse = compare_with_floor(figures, floor)
    if failures:
        worse.append("qmcheck failed on %d sheets" % len(failures))
    for line in worse:
        print("FAILED: " + line)
    return 1 if worse else 0
