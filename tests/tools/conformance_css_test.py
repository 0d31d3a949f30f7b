#!/usr/bin/env python3
"""The conformance runner's scoring of style sheets: found mutants, false alarms, clean-sheet
errors, verdict agreement and the floors, on a corpus of its own checked by a stand-in checker."""
import argparse
import collections
import contextlib
import io
import json
import os
import shutil
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "conformance"))
import cssmode  # noqa: E402

# Reports an error on every line that holds "BAD", and one without a line for "NOLINE".
STAND_IN = """#!/usr/bin/env python3
import json, os, signal, sys
messages = []
with open(sys.argv[-1], encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        if "BAD" in line:
            messages.append({"linenumber": number, "messagetype": "ERROR", "message": line.strip()})
        if "WARN" in line:
            messages.append({"linenumber": number, "messagetype": "WARNING", "message": "a warning"})
        if "NOLINE" in line:
            messages.append({"messagetype": "ERROR", "message": "no line"})
        if "CRASH" in line:
            os.kill(os.getpid(), signal.SIGSEGV)
print(json.dumps({"messages": messages}))
"""


def mutant(line, offset, cls="c", sheet="a.css"):
    return {"file": "m", "sheet": sheet, "class": cls, "line": line, "line_offset": offset}


class ScoringTest(unittest.TestCase):
    def test_a_mutant_is_found_by_more_errors_near_its_fault_than_the_clean_sheet_has_there(self):
        clean = collections.Counter({12: 1, 20: 2})
        cases = [
            (collections.Counter({5: 1}), mutant(5, 10), True),      # one line above the fault
            (collections.Counter({6: 1}), mutant(5, 10), True),      # on the line below
            (collections.Counter({7: 1}), mutant(5, 10), False),     # two lines away
            (collections.Counter({2: 1}), mutant(2, 10), False),     # as many as the clean sheet at 12
            (collections.Counter({2: 2}), mutant(2, 10), True),      # one more than the clean sheet
            (collections.Counter({10: 3}), mutant(10, 10), True),    # the clean sheet's 2 at 20 are lower
            (collections.Counter({10: 2}), mutant(10, 10), False),
            (collections.Counter(), mutant(5, 10), False),
        ]
        for lines, m, hit in cases:
            with self.subTest(lines=lines, line=m["line"]):
                self.assertEqual(cssmode.found(m, lines, clean), hit)

    def test_false_alarms_are_errors_away_from_the_fault_beyond_the_clean_sheets_own(self):
        clean = collections.Counter({12: 1, None: 1})
        cases = [
            (collections.Counter({5: 4}), 0),                # all at the fault
            (collections.Counter({2: 1}), 0),                # the clean sheet has one at 12
            (collections.Counter({2: 3}), 2),
            (collections.Counter({30: 1, 31: 2}), 3),
            (collections.Counter({None: 1}), 0),             # the clean sheet has one without a line
            (collections.Counter({None: 2, 8: 1}), 2),
        ]
        for lines, extra in cases:
            with self.subTest(lines=lines):
                self.assertEqual(cssmode.false_alarms(mutant(5, 10), lines, clean), extra)

    def test_errors_on_known_faults_of_a_clean_sheet_are_findings_and_all_others_false(self):
        low, high, _ = cssmode.KNOWN_FAULTS["bulma.css"]
        errors = [(low - 1, "x"), (low, "y"), (high, "z"), (high + 1, "w"), (None, "v")]
        false, known = cssmode.clean_findings("bulma.css", errors)
        self.assertEqual(false, [(low - 1, "x"), (high + 1, "w"), (None, "v")])
        self.assertEqual(known, [(low, "y"), (high, "z")])
        self.assertEqual(cssmode.clean_findings("pure.css", errors), (errors, []))

    def test_recall_is_the_mean_of_the_recalls_of_the_classes_present(self):
        mutants = [mutant(1, 0, "a"), mutant(1, 0, "a"), mutant(1, 0, "a"), mutant(1, 0, "a"), mutant(1, 0, "c")]
        per_class, mean = cssmode.recalls(mutants, [True, False, False, False, True])
        self.assertEqual(per_class["a"], 25.0)
        self.assertEqual(per_class["c"], 100.0)
        self.assertIsNone(per_class["b"])
        self.assertEqual(mean, 62.5)

    def test_agreement_balances_valid_cases_passed_and_invalid_cases_caught(self):
        cases = [{"valid": True}] * 4 + [{"valid": False}] * 2
        passed, caught, balanced, counts = cssmode.agreement(cases, [False, False, False, True, True, False])
        self.assertEqual((passed, caught, balanced), (75.0, 50.0, 62.5))
        self.assertEqual(counts, (3, 4, 1, 2))

    def test_an_error_on_a_real_sheet_is_false_away_from_the_lines_listed_and_each_listed_fault_is_sought(self):
        faults = {"a.css": {"3": {"verdict": "real"}, "7": {"verdict": "vendor"}, "9": {"verdict": "real"}}}
        errors = [(3, "x"), (3, "y"), (7, "z"), (8, "w"), (None, "v")]
        unlisted, missed = cssmode.real_findings(faults, "a.css", errors)
        self.assertEqual(unlisted, [(8, "w"), (None, "v")])
        self.assertEqual(missed, [9])  # a vendor line needs no error
        self.assertEqual(cssmode.real_findings(faults, "b.css", [(3, "x")]), ([(3, "x")], []))

    def test_floors_hold_rates_from_below_and_error_counts_from_above(self):
        figures = {"recall": 50.04, "recall_c": 80.0, "clean_errors": 3, "false_alarms": 0, "w3c_balanced": 60.0}
        self.assertEqual(cssmode.compare_with_floor(figures, {"recall": 50.0, "recall_c": 80.0, "clean_errors": 3}), [])
        worse = cssmode.compare_with_floor(figures, {"recall_c": 80.1, "clean_errors": 2, "false_alarms": 0,
                                                     "recall_z": 1})
        self.assertEqual(len(worse), 3)
        self.assertTrue(any("recall_c" in w for w in worse))
        self.assertTrue(any("clean_errors" in w for w in worse))
        self.assertTrue(any("recall_z" in w for w in worse))


class CorpusRunTest(unittest.TestCase):
    """A whole run over a small corpus laid out as the shared one is."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        self.corpus = os.path.join(root, "corpus")
        files = {
            "clean/a.css": "a { color: red; }\nb { BAD }\nc { WARN }\nd { color: blue; }\n",
            "clean/bulma.css": "x {}\n",
            # found: an error at its fault line (2), none elsewhere
            "mutants/a/c1.css": "b { BAD }\nd { BAD }\n",
            # missed: its only error is the clean sheet's own (clean line 2)
            "mutants/a/c2.css": "a { color: red; }\nb { BAD }\nc { x }\n",
            # found, with a false alarm far from the fault
            "mutants/a/f1.css": "a { BAD }\n\n\n\n\nq { BAD }\n",
            "w3c-suite/ok.css": "a { color: red; }\n",
            "w3c-suite/flagged-ok.css": "a { BAD }\n",
            "w3c-suite/caught.css": "a { NOLINE }\n",
            "w3c-suite/missed.css": "a { WARN }\n",
            # line 1 listed real and reported, line 3 listed real and missed, line 4 unlisted
            "real/sheets/r.css": "a { BAD }\nb {}\nc {}\nd { BAD }\n",
        }
        for name, text in files.items():
            path = os.path.join(self.corpus, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        manifest = {"mutants": [
            dict(file="mutants/a/c1.css", sheet="a.css", **{"class": "c"}, line=2, line_offset=2,
                 description="stray"),
            dict(file="mutants/a/c2.css", sheet="a.css", **{"class": "c"}, line=3, line_offset=0,
                 description="missing semicolon"),
            dict(file="mutants/a/f1.css", sheet="a.css", **{"class": "f"}, line=1, line_offset=3,
                 description="hex"),
        ]}
        with open(os.path.join(self.corpus, "mutants", "manifest.json"), "w", encoding="utf-8") as f:
            json.dump(manifest, f)
        cases = [{"file": "ok.css", "valid": True}, {"file": "flagged-ok.css", "valid": True},
                 {"file": "caught.css", "valid": False}, {"file": "missed.css", "valid": False}]
        with open(os.path.join(self.corpus, "w3c-suite", "cases.json"), "w", encoding="utf-8") as f:
            json.dump(cases, f)
        faults = {"r.css": {"1": {"verdict": "real"}, "3": {"verdict": "real"}, "2": {"verdict": "vendor"}}}
        with open(os.path.join(self.corpus, "real", "faults.json"), "w", encoding="utf-8") as f:
            json.dump(faults, f)
        self.checker = os.path.join(root, "qmcheck")
        with open(self.checker, "w", encoding="utf-8") as f:
            f.write(STAND_IN)
        os.chmod(self.checker, os.stat(self.checker).st_mode | stat.S_IXUSR)
        self.floor = os.path.join(root, "floor.json")

    def tearDown(self):
        self.folder.cleanup()

    def run_mode(self, floor=None, suite=None):
        if floor is not None:
            with open(self.floor, "w", encoding="utf-8") as f:
                json.dump(floor, f)
        args = argparse.Namespace(suite=suite or self.corpus, qmcheck=self.checker, cfg=None, jobs=2, list=True,
                                  floor=self.floor if floor is not None else None)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = cssmode.main(args)
        return code, out.getvalue()

    def test_the_run_lists_clean_errors_and_scores_mutants_and_cases(self):
        code, out = self.run_mode()
        self.assertEqual(code, 0, out)
        self.assertIn("clean sheets: 1 errors in 2 sheets", out)
        self.assertIn("clean error: a.css:2: b { BAD }", out)
        self.assertIn("class c:  50.0% (1 of 2)", out)
        self.assertIn("class f: 100.0% (1 of 1)", out)
        self.assertIn("recall 75.0%", out)
        self.assertIn("false alarms: 1 errors away from the fault beyond the clean sheet's, in 1 mutants", out)
        self.assertIn("missed: mutants/a/c2.css line 3", out)
        self.assertIn("valid passed 50.0% (1 of 2), invalid caught 50.0% (1 of 2)", out)
        self.assertIn("error on valid: w3c-suite/flagged-ok.css", out)
        self.assertIn("invalid passed: w3c-suite/missed.css", out)

    def test_the_floor_fails_a_worse_figure_and_passes_an_equal_one(self):
        code, out = self.run_mode({"recall_c": 50.0, "clean_errors": 1, "false_alarms": 1, "w3c_balanced": 50.0})
        self.assertEqual(code, 0, out)
        code, out = self.run_mode({"recall_c": 50.1, "clean_errors": 0})
        self.assertEqual(code, 1)
        self.assertEqual(out.count("FAILED: "), 2, out)

    def test_a_crash_of_the_checker_fails_the_floor(self):
        with open(os.path.join(self.corpus, "w3c-suite", "ok.css"), "w", encoding="utf-8") as f:
            f.write("CRASH\n")
        code, out = self.run_mode({"recall": 0})
        self.assertEqual(code, 1)
        self.assertIn("w3c-suite/ok.css: ended by signal 11", out)
        self.assertIn("FAILED: qmcheck failed on 1 sheets", out)

    def test_the_real_sheets_are_scored_and_held_by_their_floors_when_the_corpus_has_them(self):
        code, out = self.run_mode({"real_unlisted_errors": 1, "real_faults_found": 50.0})
        self.assertEqual(code, 0, out)
        self.assertIn("real sheets:  2 errors in 1 sheets, 1 at listed lines, 1 elsewhere (false); "
                      "listed real faults reported 1 of 2", out)
        self.assertIn("real error: r.css:4: d { BAD }", out)
        self.assertIn("real fault missed: r.css:3", out)
        code, out = self.run_mode({"real_unlisted_errors": 0, "real_faults_found": 100.0})
        self.assertEqual(code, 1)
        self.assertEqual(out.count("FAILED: "), 2, out)
        # Without its real sheets the corpus is measured on the rest, the floors of the others held.
        shutil.rmtree(os.path.join(self.corpus, "real"))
        code, out = self.run_mode({"real_unlisted_errors": 0, "real_faults_found": 100.0, "recall_f": 100.0})
        self.assertEqual(code, 0, out)
        self.assertNotIn("real sheets:", out)

    def test_without_the_corpus_the_floor_run_is_skipped(self):
        code, out = self.run_mode({"recall": 0}, suite=os.path.join(self.folder.name, "absent"))
        self.assertEqual(code, cssmode.SKIPPED)
        self.assertIn("skipped", out)


if __name__ == "__main__":
    unittest.main()
