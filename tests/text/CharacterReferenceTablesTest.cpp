/*
 * Checks the constant tables of character references for what code reading them relies on: row
 * counts, sort order, text format, terminating rows and agreement between the tables. The names
 * and replacements of the main table are searched here by a plain walk, so the content tests do
 * not depend on the sort order, which is tested separately. The other name lists are then compared
 * against that main table. Sets are used to count distinct names, because a name may fill more
 * than one row.
 */
#include "text/CharacterReferenceTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <set>
#include <string>

namespace {

// Compares with case and in full, row by row, and returns a pointer into the table itself, or null
// for an unknown name.
const wchar_t *replacementOf(const wchar_t *name)
{
    for (size_t i = 0; i < namedCharacterReferenceCount; ++i) {
        if (std::wcscmp(NamedCharacterReferenceTable.at(i, referenceName), name) == 0)
            return NamedCharacterReferenceTable.at(i, referenceText);
    }
    return nullptr;
}

// Folds only A to Z, by adding 32 (65 becomes 97), so the result does not change with the locale.
std::wstring lower(const wchar_t *s)
{
    std::wstring out;
    for (; *s; ++s)
        out += (*s >= L'A' && *s <= L'Z') ? wchar_t(*s + 32) : *s;
    return out;
}

TEST(NamedCharacterReferenceTable, CountAndOrder)
{
    EXPECT_EQ(NamedCharacterReferenceTable.size(), namedCharacterReferenceCount);
    EXPECT_STREQ(NamedCharacterReferenceTable.at(0, referenceName), L"AElig");
    EXPECT_STREQ(NamedCharacterReferenceTable.at(1, referenceName), L"AMP");
    EXPECT_STREQ(NamedCharacterReferenceTable.at(namedCharacterReferenceCount - 1, referenceName), L"zwnj");
    // Counts the replacements that begin with a high surrogate, which are the characters beyond
    // U+FFFF.
    size_t astral = 0;
    for (size_t i = 0; i < namedCharacterReferenceCount; ++i) {
        const wchar_t *name = NamedCharacterReferenceTable.at(i, referenceName);
        const wchar_t *replacement = NamedCharacterReferenceTable.at(i, referenceText);
        ASSERT_NE(name[0], 0) << i;
        ASSERT_NE(replacement[0], 0) << name;
        // Strictly ascending by code units, as a binary search needs.
        if (i > 0) {
            // The strict comparison also rules out duplicate names. Upper case sorts before lower
            // case here, so AMP comes long before amp.
            ASSERT_LT(std::wcscmp(NamedCharacterReferenceTable.at(i - 1, referenceName), name), 0) << i;
        }
        for (const wchar_t *c = name; *c; ++c)
            ASSERT_NE(*c, L';') << name;
        // Characters beyond U+FFFF have to be stored as surrogate pairs even where wchar_t has 32
        // bits; U+1D504 is the two units D835 and DD04.
        for (const wchar_t *c = replacement; *c; ++c)
            ASSERT_LE(uint32_t(*c), 0xFFFFu) << name;
        if (replacement[0] >= 0xD800 && replacement[0] <= 0xDBFF)
            ++astral;
    }
    EXPECT_EQ(astral, 133u);
}

TEST(NamedCharacterReferenceTable, Replacements)
{
    struct Case {
        const wchar_t *name;
        std::wstring replacement;
    };
    // The rows cover single characters, surrogate pairs, replacements of two characters such as
    // fj, and several names for one character.
    const Case cases[] = {
        {L"amp", L"&"},
        {L"AMP", L"&"},
        {L"nbsp", L"\x00A0"},
        {L"NonBreakingSpace", L"\x00A0"},
        {L"eacute", L"\x00E9"},
        {L"apos", L"'"},
        {L"Afr", L"\xD835\xDD04"},
        {L"zopf", L"\xD835\xDD6B"},
        {L"zscr", L"\xD835\xDCCF"},
        {L"acE", L"\x223E\x0333"},
        {L"fjlig", L"fj"},
        {L"NotEqualTilde", L"\x2242\x0338"},
        {L"nvlt", L"<\x20D2"},
        {L"zwnj", L"\x200C"},
    };
    for (const Case &c : cases) {
        const wchar_t *got = replacementOf(c.name);
        // This has to stop the test, since building a string from a null pointer on the next line
        // would be undefined.
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_EQ(std::wstring(got), c.replacement);
    }
    // Names are found only in their exact case and without the semicolon, which is not part of the
    // stored name.
    EXPECT_EQ(replacementOf(L"Amp"), nullptr);
    EXPECT_EQ(replacementOf(L"amp;"), nullptr);
}

TEST(LegacyReferenceNames, CountAndMembers)
{
    std::set<std::wstring> names;
    for (size_t i = 0; i < legacyReferenceNameCount; ++i) {
        ASSERT_NE(LegacyReferenceNames[i][0], 0) << i;
        names.insert(LegacyReferenceNames[i]);
        EXPECT_NE(replacementOf(LegacyReferenceNames[i]), nullptr) << LegacyReferenceNames[i];
    }
    // One entry beyond the count is an empty name, so the list can also be walked without knowing
    // its length.
    EXPECT_STREQ(LegacyReferenceNames[legacyReferenceNameCount], L"");
    // The set drops repeats, so this is the number of distinct names.
    EXPECT_EQ(names.size(), 106u);
    for (const wchar_t *n :
         {L"AElig", L"AMP", L"amp", L"COPY", L"copy", L"GT", L"LT", L"QUOT", L"REG", L"reg", L"nbsp", L"yen", L"yuml"})
        EXPECT_EQ(names.count(n), 1u) << n;
    for (const wchar_t *n : {L"apos", L"hellip", L"alpha", L"Amp"})
        EXPECT_EQ(names.count(n), 0u) << n;
}

TEST(XmlPredefinedEntities, Rows)
{
    const XmlPredefinedEntity expected[] = {{L"quot", 34}, {L"amp", 38}, {L"apos", 39},
                                            {L"lt", 60},   {L"gt", 62},  {L"", 0}};
    // The limit is included on purpose: the row at the count is the terminator, with an empty name
    // and the code point 0.
    for (size_t i = 0; i <= xmlPredefinedEntityCount; ++i) {
        EXPECT_STREQ(XmlPredefinedEntities[i].name, expected[i].name);
        EXPECT_EQ(XmlPredefinedEntities[i].codePoint, expected[i].codePoint);
    }
}

TEST(Html5OnlyReferenceTable, CountsOrderAndFormat)
{
    EXPECT_EQ(Html5OnlyReferenceTable.size(), html5OnlyReferenceCount);
    std::set<std::wstring> names;
    for (size_t i = 0; i < html5OnlyReferenceCount; ++i) {
        const wchar_t *name = Html5OnlyReferenceTable.at(i, referenceName);
        ASSERT_NE(name[0], 0) << i;
        names.insert(name);
        if (i > 0) {
            // Unlike in the main table, the order ignores case and equal neighbours are allowed,
            // since names may differ only in case or fill two rows.
            ASSERT_LE(lower(Html5OnlyReferenceTable.at(i - 1, referenceName)), lower(name)) << i;
        }
        // "U+" and five upper-case hex digits, groups separated by one space.
        std::wstring text = Html5OnlyReferenceTable.at(i, referenceText);
        // One code point takes 7 characters, as in "U+00103"; two take 7 + 1 + 7 = 15.
        ASSERT_TRUE(text.size() == 7 || text.size() == 15) << name;
        // A group and its separating space make 8, so the groups begin at 0 and 8. The space is
        // checked only after the first of two groups, because after the last one the text ends.
        for (size_t g = 0; g < text.size(); g += 8) {
            ASSERT_EQ(text.compare(g, 2, L"U+"), 0) << name;
            for (size_t k = g + 2; k < g + 7; ++k)
                ASSERT_TRUE(std::iswdigit(text[k]) || (text[k] >= L'A' && text[k] <= L'F')) << name;
            if (g + 7 < text.size()) {
                ASSERT_EQ(text[g + 7], L' ') << name;
            }
        }
        // Every name is a reference of the main table.
        ASSERT_NE(replacementOf(name), nullptr) << name;
    }
    EXPECT_EQ(names.size(), 1873u);
    for (const wchar_t *n : {L"amp", L"nbsp", L"eacute", L"alpha", L"copy"})
        EXPECT_EQ(names.count(n), 0u) << n;
    for (const wchar_t *n : {L"apos", L"AMP", L"COPY", L"GT", L"LT", L"QUOT", L"REG"})
        EXPECT_EQ(names.count(n), 1u) << n;
}

TEST(Html5OnlyReferenceTable, CodePointTexts)
{
    struct Case {
        // A null text marks a name that must be missing from the table.
        const wchar_t *name;
        const wchar_t *text;
    };
    const Case cases[] = {
        {L"abreve", L"U+00103"}, {L"Afr", L"U+1D504"}, {L"acE", L"U+0223E U+00333"}, {L"apos", L"U+00027"},
        {L"AMP", L"U+00026"},    {L"zwj", nullptr},    {L"ac", L"U+0223E"},          {L"fjlig", L"U+00066 U+0006A"},
    };
    for (const Case &c : cases) {
        const wchar_t *got = nullptr;
        // The walk goes on after the first hit so that repeated rows are counted: AMP has two, the
        // other listed names one.
        size_t hits = 0;
        for (size_t i = 0; i < html5OnlyReferenceCount; ++i) {
            if (std::wcscmp(Html5OnlyReferenceTable.at(i, referenceName), c.name) == 0) {
                if (!got)
                    got = Html5OnlyReferenceTable.at(i, referenceText);
                ++hits;
            }
        }
        if (!c.text) {
            EXPECT_EQ(got, nullptr) << c.name;  // zwj is an HTML 4.01 name
            continue;
        }
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_STREQ(got, c.text);
        EXPECT_EQ(hits, std::wcscmp(c.name, L"AMP") == 0 ? 2u : 1u) << c.name;
    }
}

}  // namespace
