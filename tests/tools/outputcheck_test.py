#!/usr/bin/env python3
"""The report check: run-to-run values are taken out, a changed report is named, and a missing
folder skips the check."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "outputcheck", "check.py")

# Stands in for qmcheck: echoes the options and the document with today's date and time.
FAKE = """#!/usr/bin/env python3
import sys, time
print("Checked on %s at %s." % (time.strftime("%Y-%m-%d"), time.strftime("%H:%M:%S")))
print("lines checked: 1 in %.2f seconds" % (time.time() % 7))
print("Comment: [Info] %.2fs, 0 errors" % (time.time() % 3))
print('<documentlist generateddate="%s" generatedtime="%s">' % (time.time(), time.time()))
print(" ".join(sys.argv[1:-1]))
print(open(sys.argv[-1]).read())
"""


class ReportCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.suite = os.path.join(root, "suite")
        os.makedirs(os.path.join(self.suite, "sub"))
        for name, text in (("a.html", "<p>a"), ("sub/b.htm", "<p>b"), ("notes.txt", "not a document")):
            with open(os.path.join(self.suite, name), "w") as f:
                f.write(text)
        self.fake = os.path.join(root, "qmcheck")
        with open(self.fake, "w") as f:
            f.write(FAKE)
        os.chmod(self.fake, os.stat(self.fake).st_mode | stat.S_IXUSR)
        self.digests = os.path.join(root, "saved.digests")

    def tearDown(self):
        self.dir.cleanup()

    def check(self, *extra, folder=None):
        command = [sys.executable, CHECK, "--qmcheck", self.fake, "--digests", self.digests, "--jobs", "2"]
        return subprocess.run(command + list(extra) + [folder or self.suite], capture_output=True, text=True)

    def test_saved_reports_compare_equal_and_a_changed_document_is_named_with_its_forms(self):
        self.assertEqual(self.check("--save").returncode, 0)
        with open(self.digests) as f:
            keys = [line.split(" ")[0] for line in f if not line.startswith("#")]
        self.assertEqual(keys, ["suite/a.html", "suite/sub/b.htm"])
        again = self.check()
        self.assertEqual(again.returncode, 0, again.stdout)
        with open(os.path.join(self.suite, "sub", "b.htm"), "w") as f:
            f.write("<p>changed")
        changed = self.check()
        self.assertEqual(changed.returncode, 1)
        self.assertIn("changed: suite/sub/b.htm (text, l, j, x, all, wcag2)", changed.stdout)
        self.assertNotIn("suite/a.html", changed.stdout)

    def test_a_missing_folder_skips_the_check(self):
        self.assertEqual(self.check(folder=os.path.join(self.dir.name, "absent")).returncode, 77)


if __name__ == "__main__":
    unittest.main()
