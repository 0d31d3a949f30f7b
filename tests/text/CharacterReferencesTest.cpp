/*
 * Tests how character references are found, decoded, escaped and measured, along with the
 * stripping of markup over several lines. Most tests run tables of inputs through small helpers
 * that gather the result and the out parameters of a call into one value. The helpers and several
 * tests fill out parameters with marker values beforehand, so that an untouched parameter can be
 * told from a written one. Where a quick search is used, its answers are compared with those of a
 * plain walk over the same table.
 */
#include "text/CharacterReferences.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "text/CharacterReferenceTables.h"
#include "text/MarkupStripper.h"

namespace {

struct Decoded {
    std::wstring text;
    int64_t result;
};

Decoded decodeAll(const wchar_t *text, uint32_t options)
{
    StrStore s(text);
    int64_t result = decodeCharacterReferences(s, options);
    // The length is passed along so that the comparison covers the whole store and would not stop
    // at a NUL inside it.
    return {std::wstring(s.getString(), s.length()), result};
}

struct Single {
    bool ok;
    std::wstring out;
    size_t consumed;
    int32_t status;
};

Single decodeOne(const wchar_t *afterAmp, uint32_t options)
{
    StrStore out;
    // The marker values 99 and -1 differ from the results expected of a call that writes them, so
    // a 99 in the table below means that consumed was left alone.
    size_t consumed = 99;
    int32_t status = -1;
    bool ok = decodeCharacterReference(out, afterAmp, &consumed, options, &status);
    return {ok, std::wstring(out.getString(), out.length()), consumed, status};
}

}  // namespace

TEST(CharacterReferencesTest, LookupIsCaseSensitiveAndKeepsBothCodePoints)
{
    EXPECT_STREQ(lookupNamedCharacterReference(L"amp"), L"&");
    EXPECT_STREQ(lookupNamedCharacterReference(L"AMP"), L"&");
    EXPECT_EQ(lookupNamedCharacterReference(L"Amp"), nullptr);
    EXPECT_EQ(lookupNamedCharacterReference(L"amp;"), nullptr);
    // An empty or a null name is simply not found.
    EXPECT_EQ(lookupNamedCharacterReference(L""), nullptr);
    EXPECT_EQ(lookupNamedCharacterReference(nullptr), nullptr);
    EXPECT_STREQ(lookupNamedCharacterReference(L"acE"), L"\x223E\x0333");
    EXPECT_STREQ(lookupNamedCharacterReference(L"Afr"), L"\xD835\xDD04");
    EXPECT_STREQ(lookupNamedCharacterReference(L"AElig"), L"\x00C6");
    EXPECT_STREQ(lookupNamedCharacterReference(L"zwnj"), L"\x200C");

    StrStore names;
    // The reverse look-up lists the names having this replacement, quoted and in table order, and
    // returns how many there are. A null replacement empties the text left from the call before.
    EXPECT_EQ(setCharacterReferenceNames(names, L"&"), 2);
    EXPECT_STREQ(names.getString(), L"\"&AMP;\", \"&amp;\"");
    EXPECT_EQ(setCharacterReferenceNames(names, nullptr), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(setCharacterReferenceNames(names, L"\x1"), 0);
}

// An ampersand counts as literal when what follows cannot begin a reference. The offset then
// points to the last character belonging to it: 3 for "&foo bar", and 0 for "& ", where it is the
// ampersand itself.
TEST(CharacterReferencesTest, WhereAReferenceBegins)
{
    struct Case {
        const wchar_t *text;
        bool literal;
        int lastOffset;  // from the '&'; -1 when not written
    };
    const Case cases[] = {
        {L"&amp;", false, -1}, {L"&#39;", false, -1}, {L"&#x;", false, -1},   {L"&copy2024", false, -1},
        {L"& ", true, 0},      {L"&a b", true, 1},    {L"&foo bar", true, 3}, {L"&=", true, 0},
        {L"&c", true, 1},      {L"&2copy", true, 5},
    };
    for (const Case &c : cases) {
        const wchar_t *last = nullptr;
        EXPECT_EQ(isLiteralAmpersand(c.text, &last), c.literal) << c.text;
        if (c.lastOffset >= 0) {
            EXPECT_EQ(last, c.text + c.lastOffset) << c.text;
        }
    }
    const wchar_t *text = L"a & b &c &lt; d";
    // The ampersands at 2 and 6 are literal, so the search passes over both and stops at 9, where
    // "&lt;" begins.
    const wchar_t *where = nullptr;
    EXPECT_TRUE(findCharacterReferenceStart(text, &where));
    EXPECT_EQ(where, text + 9);
    EXPECT_FALSE(findCharacterReferenceStart(L"R&D & co", &where));
    EXPECT_FALSE(findCharacterReferenceStart(nullptr, &where));
}

// The text starts behind the ampersand, and consumed includes the semicolon, so "#65;x" gives 4.
// Two failures are kept apart: what is no reference leaves consumed alone with status 0, while a
// well-formed number refused as invalid reports its length and status 1. A caller can thus step
// over the second kind.
TEST(CharacterReferencesTest, DecodeOneReference)
{
    struct Case {
        const wchar_t *afterAmp;
        uint32_t options;
        bool ok;
        std::wstring out;
        size_t consumed;
        int32_t status;
    };
    const Case cases[] = {
        {L"#65;x", 0, true, L"A", 4, 0},
        {L"#x41;", 0, true, L"A", 5, 0},
        {L"#X41;", 0, true, L"A", 5, 0},
        {L"#X41;", referenceRefuseUpperX, false, L"", 99, 0},
        {L"#0;", 0, false, L"", 99, 0},
        {L"#x0;", 0, false, L"", 99, 0},
        {L"#;", 0, false, L"", 99, 0},
        {L"#12a;", 0, false, L"", 99, 0},
        {L"#65", 0, false, L"", 99, 0},
        {L"#x110000;", 0, true, std::wstring(1, wchar_t(0x110000)), 9, 0},
        {L"#x110000;", referenceRefuseInvalid, false, L"", 9, 1},
        // A surrogate is refused as invalid, and read as U+FFFD otherwise.
        {L"#xD800;", referenceRefuseInvalid, false, L"", 7, 1},
        {L"#57343;", referenceRefuseInvalid, false, L"", 7, 1},
        {L"#xDC00;", 0, true, L"\xFFFD", 7, 0},
        {L"#xE000;", referenceRefuseInvalid, true, L"\xE000", 7, 0},
        {L"#1;", referenceRefuseInvalid, false, L"", 3, 1},
        {L"#xFFFE;", referenceRefuseInvalid, false, L"", 7, 1},
        {L"#x85;", referenceRefuseInvalid, false, L"", 5, 1},
        {L"#9;", referenceRefuseInvalid, true, L"\t", 3, 0},
        {L"#10;", referenceRefuseInvalid, true, L"\n", 4, 0},
        // Beyond a wide unit: no wrap into NUL or into a different valid character.
        {L"#x100000000;", 0, true, std::wstring(1, wchar_t(0x7FFFFFFF)), 12, 0},
        {L"#x100000041;", referenceRefuseInvalid, false, L"", 12, 1},
        {L"#99999999999999999999999;", 0, true, std::wstring(1, wchar_t(0x7FFFFFFF)), 25, 0},
        {L"Afr;", 0, true, L"\xD835\xDD04", 4, 0},
        {L"acE;", 0, true, L"\x223E\x0333", 4, 0},
        {L"nbsp;", referenceNbspAsSpace, true, L" ", 5, 0},
        {L"NonBreakingSpace;", referenceNbspAsSpace, true, L" ", 17, 0},
        {L"nbsp;", 0, true, L"\xA0", 5, 0},
        {L"lt;", referenceXmlNamesOnly, true, L"<", 3, 0},
        {L"apos;", referenceXmlNamesOnly, true, L"'", 5, 0},
        {L"eacute;", referenceXmlNamesOnly, false, L"", 99, 0},
        {L"ltx;", referenceXmlNamesOnly, false, L"", 99, 0},
        {L"Amp;", 0, false, L"", 99, 0},
        {L"amp", 0, false, L"", 99, 0},
    };
    for (const Case &c : cases) {
        Single got = decodeOne(c.afterAmp, c.options);
        EXPECT_EQ(got.ok, c.ok) << c.afterAmp;
        EXPECT_EQ(got.out, c.out) << c.afterAmp;
        EXPECT_EQ(got.consumed, c.consumed) << c.afterAmp;
        EXPECT_EQ(got.status, c.status) << c.afterAmp;
    }
    const wchar_t *replacement = nullptr;
    EXPECT_TRUE(lookupReferenceReplacement(StrStore(L"nbsp"), &replacement, referenceNbspAsSpace));
    EXPECT_STREQ(replacement, L" ");
    // The pointer still holds the replacement from the previous call, so the failed look-up has to
    // reset it to null.
    EXPECT_FALSE(lookupReferenceReplacement(StrStore(L"nope"), &replacement, 0));
    EXPECT_EQ(replacement, nullptr);
}

// The result depends on the options. With neither counting option it is 0 if something was decoded
// and 1 if nothing was. Otherwise it is the number of decoded or of unknown references, and the
// unknown ones win when both are asked for: "&lt;&gt;" then gives 0, not 2. The text is decoded in
// a single pass, so "&amp;lt;" becomes "&lt;" and stays so.
TEST(CharacterReferencesTest, DecodeAllReferences)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        std::wstring out;
        int64_t result;
    };
    const Case cases[] = {
        {L"&amp;&lt;", referencesCountDecoded, L"&<", 2},
        {L"&amp;&lt;", 0, L"&<", 0},
        {L"AT&T;", referencesCountUnknown, L"AT&T;", 1},
        {L"&AMP;", 0, L"&", 0},
        {L"&Amp;", referencesCountUnknown, L"&Amp;", 1},
        {L"&amp x", referencesCountUnknown, L"&amp x", 1},
        {L"&copy 2024; &lt;", referencesCountUnknown, L"&copy 2024; <", 1},
        {L"&amp;lt;", 0, L"&lt;", 0},
        {L"a&#65;b&#x42;c", referencesCountDecoded, L"aAbBc", 2},
        {L"&#0;&#;&#12a;", referencesCountUnknown, L"&#0;&#;&#12a;", 3},
        {L"x&Afr;y", 0, L"x\xD835\xDD04y", 0},
        {L"&nbsp;", referencesNbspAsSpace, L" ", 0},
        {L"&nbsp;", 0, L"\xA0", 0},
        {L"&lt;&eacute;", referencesXmlNamesOnly | referencesCountUnknown, L"<&eacute;", 1},
        {L"plain", 0, L"plain", 1},
        {L"plain", referencesCountUnknown, L"plain", 0},
        {L"R&D", referencesCountDecoded, L"R&D", 0},
        {L"&lt;&gt;", referencesCountUnknown | referencesCountDecoded, L"<>", 0},
        {L"", 0, L"", 1},
    };
    for (const Case &c : cases) {
        Decoded got = decodeAll(c.text, c.options);
        EXPECT_EQ(got.text, c.out) << c.text;
        EXPECT_EQ(got.result, c.result) << c.text;
    }
}

// The look-up by halves answers as a walk of the whole table does, for every name of the table
// in other cases and cut or lengthened.
TEST(CharacterReferencesTest, Html5OnlyNamesFoundByHalvesAsByAWalk)
{
    // An exact hit returns true and leaves the match null. The match is filled only when no exact
    // name exists, with the first row that differs just in case.
    auto walk = [](const std::wstring &name, const wchar_t *&match) {
        match = nullptr;
        for (size_t i = 0; i < Html5OnlyReferenceTable.size(); ++i)
            if (name == Html5OnlyReferenceTable.at(i, 0))
                return true;
        for (size_t i = 0; i < Html5OnlyReferenceTable.size() && match == nullptr; ++i)
            if (equalsAsciiNoCase(Html5OnlyReferenceTable.at(i, 0), name.c_str()))
                match = Html5OnlyReferenceTable.at(i, 0);
        return false;
    };
    // These fixed names probe the edges of a search by halves: empty, without letters, outside
    // ASCII, and near either end of the order.
    std::vector<std::wstring> names = {L"", L"#", L"#x", L"\u00e9", L"zzzz", L"AAAA", L"\u00c0acute"};
    for (size_t i = 0; i < Html5OnlyReferenceTable.size(); ++i) {
        const std::wstring name = Html5OnlyReferenceTable.at(i, 0);
        // Each table name yields nine variants: itself, three changes of case, three with
        // something added in ASCII, one cut by its last character and one with a letter outside
        // ASCII.
        std::wstring upper = name, lower = name, swapped = name;
        for (wchar_t &c : upper)
            c = (c >= L'a' && c <= L'z') ? c - 32 : c;
        for (wchar_t &c : lower)
            c = (c >= L'A' && c <= L'Z') ? c + 32 : c;
        for (wchar_t &c : swapped)
            c = (c >= L'a' && c <= L'z') ? c - 32 : (c >= L'A' && c <= L'Z') ? c + 32 : c;
        names.insert(names.end(), {name, upper, lower, swapped, name + L"x", name + L";", L"x" + name,
                                   name.substr(0, name.size() - 1), name + L"\u00e9"});
    }
    for (const std::wstring &name : names) {
        const wchar_t *expected = nullptr;
        // The start value shows whether the function writes the match even when it finds nothing;
        // null is then expected, not this text.
        const wchar_t *got = L"unset";
        EXPECT_EQ(isHtml5OnlyEntityName(name.c_str(), &got), walk(name, expected)) << name;
        if (expected == nullptr)
            EXPECT_EQ(got, nullptr) << name;
        else
            EXPECT_STREQ(got, expected) << name;
    }
}

TEST(CharacterReferencesTest, Html5OnlyNamesAndAdvice)
{
    const wchar_t *match = L"unset";
    EXPECT_TRUE(isHtml5OnlyEntityName(L"abreve", &match));
    EXPECT_TRUE(isHtml5OnlyEntityName(L"apos", nullptr));
    EXPECT_TRUE(isHtml5OnlyEntityName(L"AMP", nullptr));
    EXPECT_FALSE(isHtml5OnlyEntityName(L"nbsp", &match));
    EXPECT_EQ(match, nullptr);
    EXPECT_FALSE(isHtml5OnlyEntityName(L"amp", &match));
    // The name amp itself is not in the table, but AMP is, so the call returns false and offers
    // the other spelling.
    EXPECT_STREQ(match, L"AMP");
    EXPECT_FALSE(isHtml5OnlyEntityName(L"Amp", &match));
    EXPECT_STREQ(match, L"AMP");

    // The old content shows that the advice replaces the text and does not append to it.
    StrStore out(L"old");
    // The table's "U+00103" is written out as decimal 259 and as hexadecimal without its leading
    // zeros. A name with two code points gets both references in a row.
    EXPECT_STREQ(getEntityCompatibilityAdvice(out, StrStore(L"abreve")).getString(),
                 L"For better compatibility, consider using \"&#259;\" or \"&#x103;\" instead.");
    EXPECT_STREQ(getEntityCompatibilityAdvice(out, StrStore(L"acE")).getString(),
                 L"For better compatibility, consider using \"&#8766;&#819;\" or "
                 L"\"&#x223E;&#x333;\" instead.");
    EXPECT_STREQ(getEntityCompatibilityAdvice(out, StrStore(L"Afr")).getString(),
                 L"For better compatibility, consider using \"&#120068;\" or \"&#x1D504;\" instead.");
    // A name that is not in the table needs no advice, and the text of the previous call must be
    // gone.
    EXPECT_TRUE(getEntityCompatibilityAdvice(out, StrStore(L"amp")).isEmpty());
}

// The end is the index of the last character that belongs to the reference, counted from the start
// of the text, and takes in a semicolon if there is one. "x&#x1F;" from 1 thus ends at 6 with
// length 6. With option 1 the text begins behind the ampersand but the length still counts it, so
// "amp;" ends at 3 with length 5. Option 2 lets digits follow without '#'.
TEST(CharacterReferencesTest, ReferenceExtentForMessages)
{
    struct Case {
        const wchar_t *text;
        size_t start;
        uint32_t options;
        size_t end;
        int64_t length;
    };
    const Case cases[] = {
        {L"&amp;x", 0, 0, 4, 5},  {L"&amp x", 0, 0, 3, 4}, {L"& x", 0, 0, 0, 1},     {L"x&#x1F;", 1, 0, 6, 6},
        {L"&#12a", 0, 0, 3, 4},   {L"&41;", 0, 2, 3, 4},   {L"&41;", 0, 0, 0, 1},    {L"&x41;", 0, 0, 4, 5},
        {L"&#x#1x;", 0, 4, 6, 7}, {L"amp;", 0, 1, 3, 5},   {L"&a-b.c;", 0, 0, 6, 7},
    };
    for (const Case &c : cases) {
        // Both results start at a value that no row expects, so a missing write would fail the
        // comparison.
        size_t end = 99;
        int64_t length = 99;
        getReferenceNameEnd(c.text, &c.start, &end, &length, c.options);
        EXPECT_EQ(end, c.end) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST(CharacterReferencesTest, HtmlEscaping)
{
    // The options work as bits: 0x10 escapes the apostrophe, as &#39; or with 0x20 added as
    // &apos;; 0x04 leaves both quotes alone, even together with 0x10; 0x02 leaves the angle
    // brackets, and 0x08 added to it brings back only '<'. The count is the number of characters
    // replaced.
    struct Case {
        uint32_t options;
        const wchar_t *out;
        size_t count;
    };
    // clang-format off
    const Case cases[] = {
        {0, L"&lt;b&gt;&amp;'&quot;", 4},
        {0x10, L"&lt;b&gt;&amp;&#39;&quot;", 5},
        {0x30, L"&lt;b&gt;&amp;&apos;&quot;", 5},
        {0x02, L"<b>&amp;'&quot;", 2},
        {0x0A, L"&lt;b>&amp;'&quot;", 3},
        {0x14, L"&lt;b&gt;&amp;'\"", 3},
    };
    // clang-format on
    for (const Case &c : cases) {
        StrStore out;
        size_t count = 99;
        out.setHtmlEscaped(StrStore(L"<b>&'\""), &count, c.options);
        EXPECT_STREQ(out.getString(), c.out) << c.options;
        EXPECT_EQ(count, c.count) << c.options;
    }
    // Line breaks and tabs become references only when asked, in the same pass.
    StrStore lines;
    size_t count = 99;
    // Three control characters and the ampersand make four replacements. The ampersands of the new
    // references are not escaped again.
    lines.setHtmlEscaped(StrStore(L"a\nb\r\tc&"), &count, 0x40);
    EXPECT_STREQ(lines.getString(), L"a&#xA;b&#xD;&#x9;c&amp;");
    EXPECT_EQ(count, 4u);
    EXPECT_STREQ(lines.setHtmlEscaped(StrStore(L"a\nb\t"), nullptr, 0).getString(), L"a\nb\t");
    // htmlEscape works on the store's own text, so it must not lose the source while writing the
    // result.
    StrStore self(L"a&b");
    EXPECT_STREQ(self.htmlEscape(0).getString(), L"a&amp;b");
    StrStore empty;
    // An empty source still has to write the count, which holds 4 from the earlier call.
    empty.setHtmlEscaped(StrStore(L""), &count, 0);
    EXPECT_EQ(count, 0u);

    StrStore numeric;
    // Bit 0x01 leaves the plain letter and converts only the é; without it, as further down, '<'
    // is converted too. Adding 0x02 switches to lower-case hexadecimal, 233 becoming e9.
    EXPECT_EQ(numeric.setNumericReferences(StrStore(L"a\u00E9"), &count, 0x01), 1);
    EXPECT_STREQ(numeric.getString(), L"a&#233;");
    numeric.setNumericReferences(StrStore(L"a\u00E9"), &count, 0x03);
    EXPECT_STREQ(numeric.getString(), L"a&#xe9;");
    // A surrogate pair is joined into one code point, 120068, whereas the lone high half at the
    // end is written as its own value, 55349. That makes three references from four units.
    numeric.setNumericReferences(StrStore(L"<\xD835\xDD04\xD835"), &count, 0);
    EXPECT_STREQ(numeric.getString(), L"&#60;&#120068;&#55349;");
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(numeric.setNumericReferences(StrStore(L""), &count, 0), 0);
    EXPECT_TRUE(numeric.isEmpty());
}

TEST(CharacterReferencesTest, UnescapeBasicEntitiesOnce)
{
    // Starting from null makes the function create the result, which then belongs to the caller
    // and is deleted below.
    StrStore *created = nullptr;
    unescapeBasicEntities(&created, StrStore(L"&amp;lt; &lt;b&gt; &quot;x&quot; &AMP;"), 0x17);
    ASSERT_NE(created, nullptr);
    // "&amp;lt;" is the text "&lt;", not a second escape to undo.
    EXPECT_STREQ(created->getString(), L"&lt; <b> &quot;x&quot; &AMP;");
    delete created;

    StrStore existing(L"old");
    // A store that already exists is reused and its old text replaced, and with only the quote bit
    // set "&lt;" is left alone.
    StrStore *target = &existing;
    unescapeBasicEntities(&target, StrStore(L"&quot;&lt;"), 0x08);
    EXPECT_STREQ(existing.getString(), L"\"&lt;");

    // Bit 0x01 does not cover "&amp;", so nothing changes and no store is created; callers have to
    // expect the pointer to remain null.
    StrStore *none = nullptr;
    unescapeBasicEntities(&none, StrStore(L"&amp;"), 0x01);
    EXPECT_EQ(none, nullptr);
}

TEST(CharacterReferencesTest, MarkupStripperAcrossLines)
{
    auto strip = [](std::vector<std::wstring> lines, bool *changed) {
        // One stripper serves all lines of a call, because an open tag, comment or quoted value
        // has to carry over from one line to the next.
        MarkupStripper stripper;
        std::vector<std::wstring> out;
        for (std::wstring &line : lines) {
            std::vector<wchar_t> buffer(line.begin(), line.end());
            // The line is shortened in place, so the buffer needs its own terminator, and reading
            // the result stops at the new one.
            buffer.push_back(0);
            stripper.current = buffer.data();
            stripper.stripLine();
            out.emplace_back(buffer.data());
        }
        *changed = stripper.changed;
        return out;
    };
    bool changed = false;
    // The '>' inside the quoted title does not end the tag.
    EXPECT_EQ(strip({L"a <b title='x>y'>c</b> d"}, &changed), std::vector<std::wstring>{L"a c d"});
    EXPECT_TRUE(changed);
    EXPECT_EQ(strip({L"a<!-- x -->b"}, &changed), std::vector<std::wstring>{L"ab"});
    // A '>' without an open tag is ordinary text, so the line stays as it is and nothing is
    // reported as changed.
    EXPECT_EQ(strip({L"a > b"}, &changed), std::vector<std::wstring>{L"a > b"});
    EXPECT_FALSE(changed);
    EXPECT_EQ(strip({L"x <a", L"href=\"q\">y"}, &changed), (std::vector<std::wstring>{L"x ", L"y"}));
    EXPECT_TRUE(changed);
    // Inside a comment neither the quote nor "<c>" has a meaning; only "-->" on the second line
    // ends it.
    EXPECT_EQ(strip({L"<!-- a 'b", L"<c> -->d"}, &changed), (std::vector<std::wstring>{L"", L"d"}));
    // Here the quoted value itself spans the lines, so the first '>' of the second line still
    // belongs to it and only the one after the closing quote ends the tag.
    EXPECT_EQ(strip({L"<a title=\"x", L"y>\">z"}, &changed), (std::vector<std::wstring>{L"", L"z"}));
    // A '<' within an open tag does not open a second one, so a single '>' is enough to return to
    // the text.
    EXPECT_EQ(strip({L"<a <b>c"}, &changed), std::vector<std::wstring>{L"c"});
}
