#!/usr/bin/env python3
"""The list of skipped tests at the end of ./setup.sh test: each skipped test with the reason its
output gives, a test that ran is left out, and a run whose results are missing is named."""
import os
import subprocess
import sys
import tempfile
import unittest

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "skipped", "report.py")

RESULTS = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4" failures="0" disabled="0" skipped="3">
  <testcase name="Ran.Fine" classname="Ran.Fine" time="0.1" status="run">
    <system-out>[ RUN      ] Ran.Fine
[       OK ] Ran.Fine (0 ms)
</system-out>
  </testcase>
  <testcase name="Locale.Turkish" classname="Locale.Turkish" time="0" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] Locale.Turkish
/src/tests/vocab/VocabularySetsTest.cpp:198: Skipped
no Turkish locale installed

[  SKIPPED ] Locale.Turkish (0 ms)
</system-out>
  </testcase>
  <testcase name="conformance_floor" classname="conformance_floor" time="0" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>no suite at /x/shared/corpus/html-conformance: skipped
</system-out>
  </testcase>
  <testcase name="Silent" classname="Silent" time="0" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
  </testcase>
</testsuite>
"""


class SkippedReportTest(unittest.TestCase):
    def test_each_skipped_test_is_listed_with_its_reason_and_a_missing_run_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "results.xml")
            with open(results, "w") as f:
                f.write(RESULTS)
            run = subprocess.run([sys.executable, REPORT, "plain=" + results,
                                  "sanitized=" + os.path.join(folder, "none.xml")],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.strip().splitlines()
        self.assertEqual(lines, [
            "Skipped tests: 3",
            "  plain: Locale.Turkish: no Turkish locale installed",
            "  plain: conformance_floor: no suite at /x/shared/corpus/html-conformance: skipped",
            "  plain: Silent: SKIP_RETURN_CODE=77",
            "  (sanitized: no test results)",
        ])


if __name__ == "__main__":
    unittest.main()
