"""The tokens of a C++ file without its layout, so that a reformatted file can be shown to say the
same thing: whitespace and line continuations dropped, comments reduced to their words, adjacent
string literals of one kind joined (the formatter splits long ones), the comment that names a
namespace at its closing brace left out (the formatter writes or mends it), and the #include lines
and using-declarations apart, as a sorted set (the formatter sorts them within a block and drops an
include written twice)."""
import re

INCLUDE = re.compile(r"[ \t]*#[ \t]*include[ \t]*([<\"][^>\"\n]*[>\"])[^\n]*")
USING = re.compile(r"[ \t]*using[ \t]+((?!namespace\b)[A-Za-z_:][A-Za-z_0-9:]*)[ \t]*;[ \t]*(?=\n|$)")
RAW = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
STRING = re.compile(r'(u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"', re.S)
CHAR = re.compile(r"(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'", re.S)
NUMBER = re.compile(r"\.?[0-9](?:'?[0-9A-Za-z_.]|[eEpP][+-])*")
IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
# A hex or octal escape at the end of a piece, which the next piece's first character would extend
# if the two were written as one literal: such pieces are not joined.
OPEN_ESCAPE = re.compile(r"(?<!\\)(?:\\\\)*\\(?:x[0-9A-Fa-f]*|[0-7]{1,2})$")
HEX = "0123456789abcdefABCDEF"
NAMESPACE_END = re.compile(r"(?:end of )?(?:anonymous )?namespace(?: [A-Za-z_0-9:]+)?")


def tokens(text):
    """(tokens, the sorted set of includes and using-declarations) of the text."""
    out, apart = [], set()
    i, n, line_start = 0, len(text), True
    while i < n:
        c = text[i]
        if line_start:
            m = INCLUDE.match(text, i)
            if m:
                apart.add("#include " + m.group(1))
                i = m.end()
                continue
            m = USING.match(text, i)
            if m:
                apart.add("using " + m.group(1))
                i = m.end()
                continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if text.startswith("\\\n", i):
            i += 2
            continue
        line_start = False
        if text.startswith("//", i) or text.startswith("/*", i):
            if text[i + 1] == "/":
                j = text.find("\n", i)
                j = n if j < 0 else j
                words = " ".join(text[i + 2:j].split())
            else:
                j = text.find("*/", i + 2)
                j = n if j < 0 else j + 2
                words = " ".join(text[i + 2:j - 2].split())
            if not (out and out[-1] == ("token", "}") and NAMESPACE_END.fullmatch(words)):
                out.append(("comment", words))
            i = j
            continue
        m = RAW.match(text, i)
        if m:
            end = text.find(")" + m.group(1) + '"', m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(("raw", text[i:j]))  # whitespace inside is content
            i = j
            continue
        m = STRING.match(text, i)
        if m:
            prefix, body = m.group(1) or "", m.group(2)
            last = out[-1] if out else None
            if (last and last[0] == "string" and last[1] == prefix
                    and not (OPEN_ESCAPE.search(last[2]) and body[:1] and body[0] in HEX)):
                out[-1] = ("string", prefix, last[2] + body)
            else:
                out.append(("string", prefix, body))
            i = m.end()
            continue
        m = CHAR.match(text, i) or NUMBER.match(text, i) or IDENT.match(text, i)
        if m:
            out.append(("token", m.group(0)))
            i = m.end()
            continue
        out.append(("token", c))
        i += 1
    return out, sorted(apart)


def first_difference(before, after):
    """A short description of where two texts stop saying the same thing, or None."""
    a, a_apart = tokens(before)
    b, b_apart = tokens(after)
    if a_apart != b_apart:
        gone = sorted(set(a_apart) - set(b_apart))
        new = sorted(set(b_apart) - set(a_apart))
        return "includes or using-declarations differ: " + ", ".join(["-" + x for x in gone] + ["+" + x for x in new])
    if a == b:
        return None
    k = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    show = lambda ts: " ".join(t[-1] if t[0] == "token" else repr(t[-1]) for t in ts[max(0, k - 4):k + 4])
    return "tokens differ near: " + show(a) + "  =>  " + show(b)
