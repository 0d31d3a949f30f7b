#!/usr/bin/env python3
"""The CSS database content: the committed rows keep the database's figures and forms, and the
generator turns package data into rows the same way every time."""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GENERATOR = os.path.join(ROOT, "tools", "csscontent", "generate.py")
CONTENT = os.path.join(ROOT, "data", "css", "content")
WHERE_PARTS = r', where <[^>]+> = "[^"]*"(, (and )?<[^>]+> = "[^"]*")*'


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "\\": "\\"}[m.group(1)], field)


def read_content(folder):
    """The rows of texts.tsv in table order, with what generated.csscontent gives each."""
    rows, by_key = [], {}
    with open(os.path.join(folder, "texts.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            kind, name, at_rule, marks = line.rstrip("\n").split("\t")[:4]
            row = {"kind": kind, "name": name, "at": at_rule,
                   "marks": set() if marks == "-" else set(marks.split(",")),
                   "grammars": [], "description": "", "note": ""}
            rows.append(row)
            by_key[" ".join(x for x in (kind, name, at_rule) if x != "-")] = row
    row = None
    with open(os.path.join(folder, "generated.csscontent"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            if not line.startswith(" "):
                row = by_key[line]
                continue
            key, text = line.strip(" ").split(" ", 1)
            text = unescape(text)
            if key == "grammar":
                row["grammars"].append((text, ""))
            elif key == "standard":
                row["grammars"][-1] = (row["grammars"][-1][0], text)
            else:
                row[key] = text
    return rows


class CommittedContentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = read_content(CONTENT)
        cls.props = [r for r in cls.rows if r["kind"] != "function"]
        cls.funcs = [r for r in cls.rows if r["kind"] == "function"]

    def row(self, kind, name, at_rule="-"):
        found = [r for r in self.rows if (r["kind"], r["name"], r["at"]) == (kind, name, at_rule)]
        self.assertEqual(len(found), 1, (kind, name, at_rule))
        return found[0]

    def test_the_property_rows_keep_the_figures_of_the_database(self):
        p = self.props
        self.assertEqual(
            [len(p), sum(len(r["grammars"]) == 1 for r in p), sum(len(r["grammars"]) == 2 for r in p),
             sum(bool(r["description"]) for r in p), sum(bool(r["description"] or r["note"]) for r in p),
             sum(bool(r["description"] and r["note"]) for r in p),
             sum(not s for r in p for _, s in r["grammars"])],
            [696, 607, 10, 563, 584, 52, 15])
        # Exactly the proprietary rows have no grammar.
        self.assertEqual({r["name"] for r in p if not r["grammars"]},
                         {r["name"] for r in p if "P" in r["marks"]})
        self.assertEqual(len([r for r in p if not r["grammars"]]), 79)
        self.assertEqual({r["name"] for r in p if len(r["grammars"]) == 2},
                         {"align-content", "align-items", "align-self", "background-blend-mode",
                          "container-type", "display", "font-size-adjust", "justify-content",
                          "text-combine-upright", "writing-mode"})
        self.assertEqual({(r["name"], r["at"]) for r in p for _, s in r["grammars"][:1] if not s},
                         {(n, "@viewport") for n in ("height", "max-height", "max-width", "max-zoom",
                                                     "min-height", "min-width", "min-zoom", "orientation",
                                                     "user-zoom", "width", "zoom")}
                         | {("box-ordinal-group", "-"), ("font-smooth", "-"), ("panose-1", "@font-face"),
                            ("user-modify", "-")})

    def test_the_function_rows_keep_the_figures_of_the_database(self):
        f = self.funcs
        first = [r["grammars"][0][0] for r in f]
        self.assertEqual(
            [len(f), sum(bool(r["description"]) for r in f), sum(bool(r["description"] or r["note"]) for r in f),
             sum(bool(r["description"] and r["note"]) for r in f),
             sum(bool(s) for r in f for _, s in r["grammars"]),
             sum(g.startswith(r["name"] + "(") for g, r in zip(first, f)),
             sum(g.startswith(":") and not g.startswith("::") for g in first),
             sum(g.startswith("::") for g in first)],
            [165, 113, 127, 11, 57, 139, 16, 10])
        self.assertEqual({r["name"] for r in f if len(r["grammars"]) == 2},
                         {"cross-fade", "scale", "scaleX", "scaleY", "url"})
        # Pseudo-class and pseudo-element functions are written as their selector.
        for r in f:
            if "PE" in r["marks"]:
                self.assertTrue(r["grammars"][0][0].startswith("::" + r["name"] + "("), r["name"])
            elif "PC" in r["marks"]:
                self.assertTrue(r["grammars"][0][0].startswith(":" + r["name"] + "("), r["name"])

    def test_the_rows_are_those_of_the_database_tables_in_order_with_their_marks(self):
        names = {"shorthand": "S", "experimental": "E", "obsolete": "O", "avoid": "A", "proprietary": "P",
                 "pseudo-class": "PC", "pseudo-element": "PE"}
        table, gives_itself = [], []
        for file in ("properties.cssrows", "functions.cssrows"):
            with open(os.path.join(ROOT, "data", "css", file), encoding="utf-8") as f:
                for line in f:
                    if not line.strip() or line.lstrip().startswith("#"):
                        continue
                    if line[0] != " ":
                        words = line.split()
                        at_rule = words[2] if len(words) > 2 and words[2].startswith("@") else "-"
                        marks = {names[w] for w in words[2:] if w in names}
                        table.append([words[0], words[1], at_rule, marks])
                        gives_itself.append("whole" in words[2:])
                    elif line.split()[0] == "syntax":
                        # A row with a proprietary syntax counts as proprietary.
                        table[-1][3].add("P")
                        gives_itself[-1] = True
                    elif line.split()[0] == "grammar":
                        gives_itself[-1] = True
        # The rows transcribed for the database tests are all here; a row added after them may be
        # left out where it needs nothing from the content (it gives its own grammar or syntax).
        transcribed = set()
        with open(os.path.join(ROOT, "tests", "css", "db", "data", "style-property-rows.expect"),
                  encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    words = line.split()
                    transcribed.add((words[0] == "function-table", words[1], words[2]))
        listed = {(r["kind"], r["name"], r["at"]) for r in self.rows}
        table = [row for row, whole in zip(table, gives_itself)
                 if (row[0] == "function", row[1], row[2]) in transcribed or tuple(row[:3]) in listed or not whole]
        self.assertEqual([[r["kind"], r["name"], r["at"], r["marks"]] for r in self.rows], table)

    def test_every_grammar_has_balanced_quotes_and_the_where_form(self):
        # The @font-face "src" row is the database's own, written without the comma.
        irregular = {("src", "@font-face")}
        for r in self.rows:
            for text, _ in r["grammars"]:
                self.assertEqual(text.count('"') % 2, 0, text)
                if ", where" in text and (r["name"], r["at"]) not in irregular:
                    head = r'[^"]*' if r["kind"] == "function" else r'"[^"]*"'
                    self.assertRegex(text, "^" + head + WHERE_PARTS + "$")
                elif r["kind"] != "function" and not text.startswith("a positive"):
                    self.assertRegex(text, r'^"[^"]*"$|^<[a-z]+>$|^"<font-src-list>" where ', r["name"])

    def test_every_description_begins_with_the_required_words(self):
        for r in self.props:
            if not r["description"]:
                continue
            shorthand = "shorthand " if "S" in r["marks"] else ""
            words = ("This %sproperty " % shorthand,)
            if r["kind"] == "descriptor":
                words += ("This %s %sdescriptor " % (r["at"], shorthand),)
            self.assertTrue(r["description"].startswith(words), (r["name"], r["description"]))
        for r in self.rows:
            for text in (r["description"], r["note"]):
                self.assertEqual(text, text.strip(), r["name"])
                self.assertNotIn("\n", text)

    def test_rows_the_database_quotes_stand_byte_for_byte(self):
        cases = [
            (("property", "appearance"), "grammars",
             [('"none | auto | base | base-select | <compat-auto> | <compat-special>", where <compat-auto> = '
               '"searchfield | textarea | checkbox | radio | menulist | listbox | meter | progress-bar | button", '
               '<compat-special> = "textfield | menulist-button"', "CSS Basic User Interface Level 4")]),
            (("property", "appearance"), "note", "Carefully test when using this property, because implementation varies."),
            (("descriptor", "ascent-override", "@font-face"), "grammars",
             [('"normal | <percentage [0,∞]>"', "CSS Fonts Level 4")]),
            (("property", "box-ordinal-group"), "grammars", [("<integer>", "")]),
            (("property", "accent-color"), "description",
             "This property specifies the accent color for user-interface controls."),
            (("property", "all"), "description",
             "This shorthand property resets all CSS properties except 'direction', 'unicode-bidi', and custom properties."),
            (("property", "background-color"), "note",
             "The background color is painted behind any background images and below all other layers."),
            (("property", "background-color"), "description", ""),
            (("descriptor", "font-family", "@font-palette-values"), "note",
             "Quotes are recommended (and sometimes required) around font family names that contain whitespace, "
             "digits, or punctuation other than hyphens, but generic font family names must not be quoted."),
            (("property", "-ms-interpolation-mode"), "note",
             "This obsolete (as of IE9) property gets or sets the interpolation (resampling) method used to "
             "stretch images."),
            (("descriptor", "src", "@color-profile"), "grammars", [("<url>", "CSS Color Level 5")]),
            (("function", "scale"), "grammars",
             [("scale( [ <number> | <percentage> ]#{1,2} )", "CSS Transforms Level 2"),
              ("scale( <number> [, <number> ]? )", "CSS Transforms Level 1")]),
            (("function", "counter"), "note",
             'The <counter-name> value must be a valid custom identifier and must not be "none", "inherit", '
             '"initial", or "unset".'),
            (("function", "heading"), "grammars", [(":heading( <integer># )", "")]),
            (("function", "cue"), "grammars", [("::cue( <selector> )", "")]),
        ]
        for key, field, expected in cases:
            with self.subTest(key=key, field=field):
                self.assertEqual(self.row(*key)[field], expected)
        align = self.row("property", "align-content")["description"]
        self.assertEqual(align.count("\t"), 1)
        self.assertTrue(align.split("\t")[1].startswith("Note that this property has no effect"))


# A small pair of packages and project files, enough to show each rule of the generator.
PACKAGES = {
    "mdn-data/package.json": {"version": "9.9.9"},
    "mdn-data/css/properties.json": {
        "gap-size": {"syntax": "<gap-length>{1,2}"},
        # The packages break a few long syntaxes over lines.
        "tint": {"syntax": "<color> |\n    none"},
    },
    "mdn-data/css/at-rules.json": {"@thing": {"descriptors": {"size": {"syntax": "auto | <length>"}}}},
    "mdn-data/css/functions.json": {"twice()": {"syntax": "twice( <calc-sum> )"}},
    "mdn-data/css/selectors.json": {":among()": {"syntax": ":among( <selector-list> )"}},
    "mdn-data/css/syntaxes.json": {"gap-length": {"syntax": "normal | <length-percentage>"},
                                   "calc-sum": {"syntax": "<calc-product> [ '+' <calc-product> ]*"},
                                   "color": {"syntax": "red | blue"}},
    "@webref/css/package.json": {"version": "1.2.3"},
    "@webref/css/css.json": {
        "properties": [
            {"name": "gap-size", "href": "https://drafts.csswg.org/css-gaps-9/#propdef-gap-size"},
            {"name": "tint", "href": "https://drafts.csswg.org/css-tint-1/#propdef-tint",
             "extended": ["https://drafts.csswg.org/css-tint-2/"]},
            {"name": "old-gap-size", "href": "https://compat.spec.whatwg.org/#old-gap-size",
             "legacyAliasOf": "gap-size"},
        ],
        "atrules": [{"name": "@thing", "href": "https://drafts.csswg.org/css-thing-1/#at-thing",
                     "descriptors": [{"name": "size", "href": "https://drafts.csswg.org/css-thing-1/#size"}]}],
        "functions": [{"name": "twice()", "href": "https://drafts.csswg.org/css-values-9/#twice"}],
        "selectors": [{"name": ":among()", "href": "https://drafts.csswg.org/selectors-9/#among"}],
        "types": [{"name": "<length-percentage>", "href": "https://drafts.csswg.org/css-values-9/#typedef-length-percentage"}],
    },
}
PROJECT = {
    "texts.tsv": "# rows\n"
                 "property\tgap-size\t-\tS\tThis shorthand property sets gaps.\tA note.\n"
                 "property\told-gap-size\t-\t-\t-\tA legacy name.\n"
                 "property\ttint\t-\t-\tThis property tints.\t-\n"
                 "property\t-x-tint\t-\tP\t-\t-\n"
                 "descriptor\tsize\t@thing\t-\tThis @thing descriptor sets a size.\\tSecond sentence.\t-\n"
                 "function\ttwice\t-\t-\tDoubles.\t-\n"
                 "function\tamong\t-\tPC\t-\t-\n",
    "grammars.tsv": "# given\nproperty\ttint\t-\tsecond\tOld Tint\t\"red\"\n",
    "standard-titles.tsv": "css-gaps-9\tCSS Gaps Level 9\ncss-tint-1\tCSS Tint Level 1\ncompat\tCompatibility\n"
                       "css-thing-1\tCSS Things Level 1\ncss-values-9\tValues 9\nselectors-9\tSelectors Level 9\n",
    "function-standards.txt": "selectors-9\n",
}


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.modules = os.path.join(self.dir.name, "node_modules")
        self.content = os.path.join(self.dir.name, "content")
        for path, data in PACKAGES.items():
            full = os.path.join(self.modules, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                json.dump(data, f)
        os.makedirs(self.content)
        self.write_project(PROJECT)

    def tearDown(self):
        self.dir.cleanup()

    def write_project(self, files):
        for name, text in files.items():
            with open(os.path.join(self.content, name), "w", encoding="utf-8") as f:
                f.write(text)

    def run_generator(self):
        return subprocess.run([sys.executable, GENERATOR, self.modules, self.content],
                              capture_output=True, text=True)

    def output(self):
        with open(os.path.join(self.content, "generated.csscontent"), "rb") as f:
            return f.read()

    def test_rows_get_grammars_standard_titles_and_texts(self):
        done = self.run_generator()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        rows = {(r["kind"], r["name"], r["at"]): r for r in read_content(self.content)}
        cases = [
            # One level of named parts; the basic value types of CSS Values and Units are not spelled out.
            (("property", "gap-size", "-"), [('"<gap-length>{1,2}", where <gap-length> = "normal | <length-percentage>"',
                                              "CSS Gaps Level 9")]),
            # A property other standards extend is named by the one that defines it; a given
            # second grammar.
            (("property", "tint", "-"), [('"<color> | none", where <color> = "red | blue"', "CSS Tint Level 1"),
                                         ('"red"', "Old Tint")]),
            # A legacy name takes its alias's syntax and is defined where it is.
            (("property", "old-gap-size", "-"), [('"<gap-length>{1,2}", where <gap-length> = "normal | <length-percentage>"',
                                                  "Compatibility")]),
            (("property", "-x-tint", "-"), []),
            (("descriptor", "size", "@thing"), [('"auto | <length>"', "CSS Things Level 1")]),
            (("function", "twice", "-"), [('twice( <calc-sum> ), where <calc-sum> = "<calc-product> [ \'+\' <calc-product> ]*"', "")]),
            (("function", "among", "-"), [(":among( <selector-list> )", "Selectors Level 9")]),
        ]
        for key, grammars in cases:
            with self.subTest(key=key):
                self.assertEqual(rows[key]["grammars"], grammars)
        self.assertEqual(rows[("descriptor", "size", "@thing")]["description"],
                         "This @thing descriptor sets a size.\tSecond sentence.")
        self.assertEqual(rows[("property", "old-gap-size", "-")]["note"], "A legacy name.")
        with open(os.path.join(self.content, "generated.csscontent"), encoding="utf-8") as f:
            self.assertIn("mdn-data 9.9.9 and @webref/css 1.2.3", f.read())
        with open(os.path.join(self.content, "report.txt"), encoding="utf-8") as f:
            report = f.read()
        self.assertRegex(report, r"property +gap-size +DN G1 s1 packages")
        self.assertRegex(report, r"property rows +5 expected 696")

    def test_a_second_run_on_the_same_packages_changes_nothing(self):
        self.assertEqual(self.run_generator().returncode, 0)
        first = self.output()
        self.assertEqual(self.run_generator().returncode, 0)
        self.assertEqual(self.output(), first)

    def test_bad_project_rows_are_refused_naming_the_place(self):
        cases = [
            ({"texts.tsv": "property\ttint\t-\tZ\t-\t-\n"}, "texts.tsv:1: unknown mark"),
            ({"texts.tsv": "property\ttint\t-\t-\tThis property \\q.\t-\n"}, "a backslash is \\t or \\\\"),
            ({"texts.tsv": "property\ttint\t-\t-\t-\n"}, "texts.tsv:1: 6 tab-separated fields expected"),
            ({"texts.tsv": "property\ttint\t-\t-\tIt tints.\t-\n"}, 'description does not begin "This property"'),
            ({"texts.tsv": "property\ttint\t-\t-\t-\t-\nproperty\ttint\t-\t-\t-\t-\n"}, "texts.tsv:2: row given twice"),
            ({"texts.tsv": "property\tnowhere\t-\t-\t-\t-\n", "grammars.tsv": ""}, "no grammar for property nowhere"),
            ({"grammars.tsv": "property\tnone-such\t-\tfirst\t-\t\"x\"\n"}, "grammars.tsv:1: no such row"),
            ({"grammars.tsv": "property\ttint\t-\tfirst\t-\t\"x\n"}, "unbalanced quotes"),
            ({"standard-titles.tsv": "css-gaps-9\tCSS Gaps Level 9\n"}, "no title in standard-titles.tsv for 'c"),
        ]
        for files, message in cases:
            with self.subTest(message=message):
                self.write_project(PROJECT)
                self.write_project(files)
                done = self.run_generator()
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
