#!/usr/bin/env python3
"""Writes text/RegexPropertyNames.cpp from the Debian package unicode-data
(/usr/share/unicode/PropertyValueAliases.txt); run clang-format-14 -i on the result."""
import sys

ALIASES = "/usr/share/unicode/PropertyValueAliases.txt"
# The binary properties and properties of strings of the ECMAScript grammar, with their aliases.
BINARY = """ASCII ASCII_Hex_Digit AHex Alphabetic Alpha Any Assigned Bidi_Control Bidi_C Bidi_Mirrored
Bidi_M Case_Ignorable CI Cased Changes_When_Casefolded CWCF Changes_When_Casemapped CWCM
Changes_When_Lowercased CWL Changes_When_NFKC_Casefolded CWKCF Changes_When_Titlecased CWT
Changes_When_Uppercased CWU Dash Default_Ignorable_Code_Point DI Deprecated Dep Diacritic Dia Emoji
Emoji_Component EComp Emoji_Modifier EMod Emoji_Modifier_Base EBase Emoji_Presentation EPres
Extended_Pictographic ExtPict Extender Ext Grapheme_Base Gr_Base Grapheme_Extend Gr_Ext Hex_Digit
Hex IDS_Binary_Operator IDSB IDS_Trinary_Operator IDST ID_Continue IDC ID_Start IDS Ideographic
Ideo Join_Control Join_C Logical_Order_Exception LOE Lowercase Lower Math Noncharacter_Code_Point
NChar Pattern_Syntax Pat_Syn Pattern_White_Space Pat_WS Quotation_Mark QMark Radical
Regional_Indicator RI Sentence_Terminal STerm Soft_Dotted SD Terminal_Punctuation Term
Unified_Ideograph UIdeo Uppercase Upper Variation_Selector VS White_Space space XID_Continue XIDC
XID_Start XIDS""".split()
STRINGS = """Basic_Emoji Emoji_Keycap_Sequence RGI_Emoji RGI_Emoji_Flag_Sequence
RGI_Emoji_Modifier_Sequence RGI_Emoji_Tag_Sequence RGI_Emoji_ZWJ_Sequence""".split()


def values(prop):
    found = set()
    for line in open(ALIASES, encoding="utf-8"):
        fields = [f.strip() for f in line.split("#")[0].split(";")]
        if fields[0] == prop:
            found.update(fields[1:])
    return sorted(found)


def array(name, items):
    body = "".join(' L"%s",' % item for item in items)
    return "const wchar_t *const %s[] = {%s};\n" % (name, body)


HEAD = """// The names a Unicode property escape of a regular expression may use: the binary properties and
// properties of strings the ECMAScript grammar lists, and the General_Category and Script values
// of PropertyValueAliases.txt (Debian's unicode-data 15.0.0, see THIRD_PARTY.md), written by
// tools/regexprops/generate.py. Sorted, as the look-ups search them.
#include "text/RegexPropertyNames.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

"""
TAIL = """
template <size_t N>
bool listed(const wchar_t *const (&names)[N], const std::wstring_view name)
{
    return std::binary_search(std::begin(names), std::end(names), name,
                              [](const auto &a, const auto &b) { return std::wstring_view(a) < std::wstring_view(b); });
}

}  // namespace

RegexPropertyKind regexPropertyKind(std::wstring_view name, std::wstring_view value)
{
    if (value.data() == nullptr) {
        if (listed(kStrings, name))
            return RegexPropertyKind::ofStrings;
        return listed(kBinary, name) || listed(kGeneralCategory, name) ? RegexPropertyKind::ofCharacters
                                                                        : RegexPropertyKind::unknown;
    }
    if (name == L"General_Category" || name == L"gc")
        return listed(kGeneralCategory, value) ? RegexPropertyKind::ofCharacters : RegexPropertyKind::unknown;
    if (name == L"Script" || name == L"sc" || name == L"Script_Extensions" || name == L"scx")
        return listed(kScript, value) ? RegexPropertyKind::ofCharacters : RegexPropertyKind::unknown;
    return RegexPropertyKind::unknown;
}
"""

out = sys.argv[1] if len(sys.argv) > 1 else "text/RegexPropertyNames.cpp"
with open(out, "w", encoding="utf-8") as f:
    f.write(HEAD + array("kBinary", sorted(BINARY)) + "\n" + array("kStrings", sorted(STRINGS)) + "\n" +
            array("kGeneralCategory", values("gc")) + "\n" + array("kScript", values("sc")) + TAIL)
