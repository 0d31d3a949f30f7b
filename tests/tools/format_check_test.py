#!/usr/bin/env python3
"""The formatting check names every file that differs from .clang-format; format-tree formats the
tree one commit per top-level folder, only where the tokens stay the same, and a second run changes
nothing; a machine without the pinned formatter skips both."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

FORMAT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "format")
CHECK = os.path.join(FORMAT, "check.py")
TREE = os.path.join(FORMAT, "format-tree")
STYLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".clang-format")
sys.path.insert(0, FORMAT)
import layout  # noqa: E402

CLEAN = "int answer()\n{\n    return 42;\n}\n"
DRIFTED = "int  answer(){return 42;}\n"
GIT_ENV = dict(os.environ, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t",
               GIT_COMMITTER_EMAIL="t@t")


class TreeCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        shutil.copy(STYLE, os.path.join(self.root, ".clang-format"))
        self.write("a/Clean.cpp", CLEAN)
        self.write("a/Old.cpp", DRIFTED)
        self.write("b/New.h", "#pragma once\n#include <vector>\n#include <map>\n" + DRIFTED)
        self.write("tools/format/drift.txt", "# older files\na/Old.cpp\n")
        self.git("init", "-q")
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "start")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.root, name)) as f:
            return f.read()

    def git(self, *args):
        return subprocess.run(["git", "-C", self.root, *args], check=True, capture_output=True, text=True,
                              env=GIT_ENV).stdout

    def run_tool(self, tool, env=GIT_ENV):
        run = subprocess.run([sys.executable, tool, "--root", self.root], capture_output=True, text=True, env=env)
        if run.returncode == 77 and env is GIT_ENV:
            self.skipTest(run.stdout)
        return run


class FormatCheckTest(TreeCase):
    def test_every_file_that_drifts_fails_and_is_named_whatever_drift_txt_says(self):
        run = self.run_tool(CHECK)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("b/New.h", run.stdout)
        self.assertIn("a/Old.cpp", run.stdout)
        self.assertNotIn("a/Clean.cpp", run.stdout)

    def test_a_formatted_tree_passes(self):
        self.write("a/Old.cpp", CLEAN)
        self.write("b/New.h", "#pragma once\n" + CLEAN)
        run = self.run_tool(CHECK)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_without_the_pinned_formatter_both_tools_skip_and_change_nothing(self):
        empty = tempfile.mkdtemp(dir=self.root)
        for tool in (CHECK, TREE):
            run = self.run_tool(tool, env=dict(GIT_ENV, PATH=empty))
            self.assertEqual(run.returncode, 77, tool + ": " + run.stdout + run.stderr)
        self.assertEqual(self.read("a/Old.cpp"), DRIFTED)


class FormatTreeTest(TreeCase):
    def test_each_folder_gets_its_own_commit_and_the_list_goes_last(self):
        run = self.run_tool(TREE)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        subjects = self.git("log", "--format=%s").splitlines()[::-1][1:]
        self.assertEqual(len(subjects), 3, subjects)
        self.assertTrue(subjects[0].startswith("a/ follows .clang-format (1 file,"), subjects)
        self.assertTrue(subjects[1].startswith("b/ follows .clang-format (1 file,"), subjects)
        self.assertIn("list of older files goes", subjects[2])
        self.assertEqual(self.git("show", "--name-only", "--format=", "HEAD~2").split(), ["a/Old.cpp"])
        self.assertFalse(os.path.exists(os.path.join(self.root, "tools/format/drift.txt")))
        self.assertEqual(self.read("a/Old.cpp"), CLEAN)
        self.assertIn("#include <map>\n#include <vector>\n", self.read("b/New.h"))
        self.assertEqual(self.run_tool(CHECK).returncode, 0)

    def test_a_second_run_makes_no_commit(self):
        self.assertEqual(self.run_tool(TREE).returncode, 0)
        head = self.git("rev-parse", "HEAD")
        run = self.run_tool(TREE)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(self.git("rev-parse", "HEAD"), head)

    def test_a_tree_with_uncommitted_changes_is_refused_as_it_is(self):
        self.write("a/Clean.cpp", CLEAN + "\n// being edited\n")
        run = self.run_tool(TREE)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("uncommitted", run.stdout)
        self.assertEqual(self.read("a/Old.cpp"), DRIFTED)
        self.assertEqual(self.git("log", "--format=%s").splitlines(), ["start"])

    def test_a_protected_table_is_left_as_written(self):
        table = "// clang-format off\nconst int table[] = {\n    1,  2,\n    30, 40,\n};\n// clang-format on\n"
        self.write("a/Old.cpp", table + DRIFTED)
        self.git("commit", "-q", "-am", "table")
        self.assertEqual(self.run_tool(TREE).returncode, 0)
        self.assertEqual(self.read("a/Old.cpp"), table + CLEAN)


class LayoutTest(unittest.TestCase):
    def test_only_layout_counts_as_the_same_text(self):
        same = [
            ("a+b;", "a + b;"),
            ('x = "ab" "c";', 'x = "abc";'),
            ('x = L"ab" L"c";', 'x = L"abc";'),
            ("int a; // x  y", "int a;  // x y"),
            ("/* a\n   b */ int c;", "/* a b */\nint c;"),
            ("f(1'000'000);", "f( 1'000'000 );"),
            ("c = L'\\\\'; d = L'\"';", "c = L'\\\\';\nd = L'\"';"),
            ("#define A(x) \\\n    (x)\n", "#define A(x) (x)\n"),
            ("#include <b>\n#include <a>\n", "#include <a>\n#include <b>\n"),
            ("#include <a>\n#include <a>\n", "#include <a>\n"),
            ("using std::b;\nusing std::a;\n", "using std::a;\nusing std::b;\n"),
            ("namespace x {\nint a;\n}\n", "namespace x {\nint a;\n}  // namespace x\n"),
            ("namespace {\nint a;\n}  // namespace y\n", "namespace {\nint a;\n}  // namespace\n"),
        ]
        for before, after in same:
            with self.subTest(before=before):
                self.assertIsNone(layout.first_difference(before, after))

    def test_a_change_of_tokens_or_of_literal_content_is_found(self):
        different = [
            ("a; b;", "b; a;"),
            ('x = "\\x41" "B";', 'x = "\\x41B";'),  # the hex escape would take the B
            ('x = "\\1" "2";', 'x = "\\12";'),
            ('x = "a  b";', 'x = "a b";'),
            ('s = R"(a  b)";', 's = R"(a b)";'),
            ('s = R"d(a )" b)d";', 's = R"d(a )" c)d";'),
            ('L"a" "b"', 'L"ab"'),
            ("c = ' ';", "c = '';"),
            ("#include <a>\n", "#include <b>\n"),
            ("using std::a;\n", "using std::b;\n"),
            ("int a; // one", "int a; // two"),
            ("f(); // namespace x\n", "f();\n"),
        ]
        for before, after in different:
            with self.subTest(before=before):
                self.assertIsNotNone(layout.first_difference(before, after))


if __name__ == "__main__":
    unittest.main()
