#!/usr/bin/env python3
"""Seeds for the CSS targets from real style sheets, written beside the kept corpus.

    fuzz/sheet_seeds.py SHEET_FOLDER OUT_FOLDER

writes OUT_FOLDER/css (runs of whole rules, at most 4 KB each), OUT_FOLDER/css_selectors (the
selector lists of style rules), OUT_FOLDER/css_queries (@media, @supports and @container
preludes) and OUT_FOLDER/cssvalues (declaration values), each input with the options byte its
target reads first. Real sheets are too large for the kept corpus; pass these folders after the
run's own copy of it, so that libFuzzer reads them but adds nothing to them.
"""
import hashlib
import os
import sys

LIMIT = 600  # inputs per target: enough variety, a start-up that stays short
CHUNK = 4096

# fuzz_cssvalues' properties, in the order of the first byte's low bits; others go as --custom.
VALUE_PROPERTIES = ["width", "color", "background-image", "grid-template-columns", "transform",
                    "font-family", "--custom", "filter"]
# Options bytes whose grammar (pick % 7) is a media query list, a container or a supports condition.
QUERY_PICKS = {"@media": "1", "@container": "3", "@supports": "4"}


def blocks(text, top=True):
    """Yields (prelude, body, whole, top) of each block at depth 0 and, recursively, nested ones."""
    depth, start, prelude_end = 0, 0, -1
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c == "{":
            if depth == 0:
                prelude_end = i
            depth += 1
        elif c == "}" and depth > 0:
            depth -= 1
            if depth == 0:
                prelude = text[start:prelude_end].strip()
                body = text[prelude_end + 1:i]
                yield prelude, body, text[start:i + 1], top
                if prelude.startswith("@"):
                    yield from blocks(body, False)
                start = i + 1
        elif c == ";" and depth == 0:
            start = i + 1
        i += 1


def strip_comments(text):
    out, i = [], 0
    while True:
        j = text.find("/*", i)
        if j < 0:
            out.append(text[i:])
            return "".join(out)
        out.append(text[i:j])
        k = text.find("*/", j + 2)
        if k < 0:
            return "".join(out)
        i = k + 2


def declarations(body):
    for part in body.split(";"):
        name, colon, value = part.partition(":")
        name, value = name.strip(), value.strip()
        if colon and name and value and "{" not in part and "}" not in part:
            yield name.lower(), value


def spread(items, limit):
    """At most limit of the distinct items, taken evenly across them."""
    items = list(dict.fromkeys(items))
    if len(items) <= limit:
        return items
    return [items[i * len(items) // limit] for i in range(limit)]


def write(folder, inputs):
    os.makedirs(folder, exist_ok=True)
    for data in inputs:
        raw = data.encode("utf-8")
        with open(os.path.join(folder, hashlib.sha1(raw).hexdigest()), "wb") as out:
            out.write(raw)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sheets, out = sys.argv[1], sys.argv[2]
    chunks, selectors, queries, values = [], [], [], []
    for name in sorted(os.listdir(sheets)):
        if not name.endswith(".css"):
            continue
        with open(os.path.join(sheets, name), encoding="utf-8", errors="replace") as f:
            text = strip_comments(f.read())
        chunk = ""
        for prelude, body, whole, top in blocks(text):
            if top and chunk and len(chunk) + len(whole) > CHUNK:
                chunks.append("0" + chunk)
                chunk = ""
            if top and len(whole) <= CHUNK:
                chunk += whole.strip() + "\n"
            at = prelude.split(None, 1)[0].lower() if prelude.startswith("@") else ""
            if at in QUERY_PICKS and " " in prelude:
                queries.append(QUERY_PICKS[at] + prelude.split(None, 1)[1])
            elif not at and prelude:
                selectors.append(" " + prelude)
                for prop, value in declarations(body):
                    index = VALUE_PROPERTIES.index(prop) if prop in VALUE_PROPERTIES else 6
                    values.append(chr(0x30 + index) + value)
        if chunk:
            chunks.append("0" + chunk)
    write(os.path.join(out, "css"), spread(chunks, LIMIT))
    write(os.path.join(out, "css_selectors"), spread(selectors, LIMIT))
    write(os.path.join(out, "css_queries"), spread(queries, LIMIT))
    write(os.path.join(out, "cssvalues"), spread(values, LIMIT))


if __name__ == "__main__":
    main()
