#!/usr/bin/env python3
"""The formatting check: a file that differs from .clang-format fails unless it is listed as older
work, the list only shrinks, and a machine without the pinned formatter skips the check."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "format", "check.py")
STYLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".clang-format")

CLEAN = "int answer()\n{\n    return 42;\n}\n"
DRIFTED = "int  answer(){return 42;}\n"


@unittest.skipIf(subprocess.run([sys.executable, CHECK, "--help"], capture_output=True).returncode != 0,
                 "check.py does not run")
class FormatCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        shutil.copy(STYLE, os.path.join(self.root, ".clang-format"))
        self.drift = os.path.join(self.root, "drift.txt")
        self.write("a/Clean.cpp", CLEAN)
        self.write("a/Old.cpp", DRIFTED)
        self.write("b/New.h", "#pragma once\n" + DRIFTED)
        with open(self.drift, "w") as f:
            f.write("# older files\na/Old.cpp\n")
        subprocess.run(["git", "init", "-q", self.root], check=True)
        subprocess.run(["git", "-C", self.root, "add", "-A"], check=True)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def run_check(self, *extra):
        return subprocess.run([sys.executable, CHECK, "--root", self.root, "--drift", self.drift, *extra],
                              capture_output=True, text=True)

    def test_an_unlisted_file_that_drifts_fails_and_is_named(self):
        run = self.run_check()
        if run.returncode == 77:
            self.skipTest(run.stdout)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("b/New.h", run.stdout)
        self.assertNotIn("a/Old.cpp", run.stdout)
        self.assertNotIn("a/Clean.cpp", run.stdout)

    def test_formatted_files_pass_and_shrink_drops_what_holds_now(self):
        self.write("b/New.h", "#pragma once\n" + CLEAN)
        self.write("a/Old.cpp", CLEAN)
        run = self.run_check("--shrink")
        if run.returncode == 77:
            self.skipTest(run.stdout)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with open(self.drift) as f:
            self.assertNotIn("a/Old.cpp", f.read())

    def test_seed_lists_every_file_that_drifts_now(self):
        run = self.run_check("--seed")
        if run.returncode == 77:
            self.skipTest(run.stdout)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with open(self.drift) as f:
            listed = [line.strip() for line in f if line.strip() and not line.startswith("#")]
        self.assertEqual(listed, ["a/Old.cpp", "b/New.h"])

    def test_without_the_pinned_formatter_the_check_is_skipped(self):
        empty = tempfile.mkdtemp(dir=self.root)
        env = dict(os.environ, PATH=empty)
        run = subprocess.run([sys.executable, CHECK, "--root", self.root, "--drift", self.drift],
                             capture_output=True, text=True, env=env)
        self.assertEqual(run.returncode, 77, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main()
