#!/usr/bin/env python3
"""The conformance runner's judgement of whether a first error is about the fault of a document."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "conformance"))
import run  # noqa: E402

DOCUMENT = """<!DOCTYPE html>
<!-- <img src="commented out"> on a line that must not count
-->
<p><a
   href="x"
   title=t>link</a></p>
<IMG SRC="y" alt="">
"""


class OnTargetTest(unittest.TestCase):
    def setUp(self):
        handle, self.path = tempfile.mkstemp(suffix=".html")
        with os.fdopen(handle, "w", encoding="utf-8") as f:
            f.write(DOCUMENT)

    def tearDown(self):
        os.unlink(self.path)

    def test_names_stand_on_the_lines_of_their_element_or_attribute_and_not_in_comments(self):
        cases = [({"a"}, {4, 6}), ({"href"}, {5}), ({"title"}, {6}), ({"img"}, {7}), ({"src"}, {7}),
                 ({"p"}, {4, 6}), ({"x"}, set())]
        for names, lines in cases:
            with self.subTest(names=names):
                self.assertEqual(run.name_lines(self.path, names), lines)

    def test_a_message_names_a_name_as_a_whole_word_and_a_single_letter_only_quoted(self):
        cases = [("Bad value for attribute \"href\" on element <a>", {"href"}, True),
                 ("Bad value for attribute “href” on element “a”", {"a"}, True),
                 ("The srcset attribute is bad", {"src"}, False),
                 ("Found a stray end tag", {"a"}, False),
                 ("The IMG element needs alt", {"img"}, True),
                 ("Attribute xmlns:bd not allowed", {"xmlns"}, False)]
        for message, names, named in cases:
            with self.subTest(message=message):
                self.assertEqual(run.names_one(message, names), named)

    def test_the_first_error_is_on_target_by_its_line_or_its_message(self):
        cases = [([(5, "Something is wrong here")], {"href"}, True),
                 ([(4, "Something is wrong here")], {"href"}, False),
                 ([(None, "The “href” attribute is bad")], {"href"}, True),
                 ([(1, "Missing title"), (5, "Bad href")], {"href"}, False),
                 ([], {"href"}, False),
                 (None, {"href"}, False)]
        for errors, names, on in cases:
            with self.subTest(errors=errors):
                self.assertEqual(run.on_target(self.path, names, errors), on)

    def test_the_sample_is_fixed_and_takes_only_documents_whose_message_names_something(self):
        suite = "/suite"
        docs = [("/suite/d%03d-novalid.html" % i, "novalid") for i in range(150)]
        docs += [("/suite/v-isvalid.html", "isvalid")]
        expected = {"d%03d-novalid.html" % i: "Element “p” is bad" for i in range(120)}
        expected["d000-novalid.html"] = "Forbidden code point U+0091."
        expected["v-isvalid.html"] = "Element “p” is fine"
        first = run.sample(docs, suite, expected)
        self.assertEqual(len(first), run.SAMPLE_SIZE)
        self.assertEqual(first, run.sample(list(reversed(docs)), suite, expected))
        keys = {key for _, key in first}
        self.assertNotIn("d000-novalid.html", keys)
        self.assertTrue(all(int(key[1:4]) < 120 for key in keys))


if __name__ == "__main__":
    unittest.main()
