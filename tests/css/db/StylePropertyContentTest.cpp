// What the database's rows say once the content files have filled them: the figures of the
// tables, the form of every grammar and the first words of every description.
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "css/db/StylePropertyRows.h"
#include "tests/css/db/DataFileReaders.h"

namespace {

namespace F = StylePropertyFlag;
namespace K = StyleRecordKind;

bool has(const StylePropertyRowData &row, uint32_t flag)
{
    return (row.flags & flag) != 0;
}

int grammarCount(const StylePropertyRowData &row)
{
    return (row.grammar(0) != nullptr) + (row.grammar(1) != nullptr);
}

std::wstring atRuleOf(uint8_t kind)
{
    static const std::map<uint8_t, std::wstring> names = {{K::colorProfile, L"@color-profile"},
                                                          {K::counterStyle, L"@counter-style"},
                                                          {K::fontFeatureValues, L"@font-feature-values"},
                                                          {K::fontFace, L"@font-face"},
                                                          {K::fontPaletteValues, L"@font-palette-values"},
                                                          {K::function, L"@function"},
                                                          {K::page, L"@page"},
                                                          {K::property, L"@property"},
                                                          {K::viewTransition, L"@view-transition"},
                                                          {K::viewport, L"@viewport"}};
    const auto it = names.find(kind);
    return it == names.end() ? std::wstring() : it->second;
}

std::wstring label(const StylePropertyRowData &row)
{
    const std::wstring atRule = atRuleOf(row.kind);
    return row.name() + (atRule.empty() ? L"" : L" " + atRule);
}

bool startsWith(const std::wstring &text, const std::wstring &head)
{
    return text.compare(0, head.size(), head) == 0;
}

// The ", where" form: the definition (quoted for properties), then ", where " and the named
// parts, each `<name> = "definition"`, separated by ", " (or ", and " before the last).
bool hasWhereForm(const std::wstring &text, bool quotedHead)
{
    size_t at = 0;
    if (quotedHead) {
        if (text.empty() || text[0] != L'"')
            return false;
        at = text.find(L'"', 1);
        if (at == std::wstring::npos)
            return false;
        ++at;
        if (text.compare(at, 8, L", where ") != 0)
            return false;
    } else {
        at = text.find(L", where ");
        if (at == std::wstring::npos || text.find(L'"') < at)
            return false;
    }
    at += 8;
    for (;;) {
        if (at >= text.size() || text[at] != L'<')
            return false;
        const size_t close = text.find(L'>', at);
        if (close == std::wstring::npos || text.compare(close, 5, L"> = \"") != 0)
            return false;
        const size_t end = text.find(L'"', close + 5);
        if (end == std::wstring::npos)
            return false;
        at = end + 1;
        if (at == text.size())
            return true;
        if (text.compare(at, 2, L", ") != 0)
            return false;
        at += 2;
        if (text.compare(at, 4, L"and ") == 0)
            at += 4;
    }
}

size_t quoteCount(const std::wstring &text)
{
    size_t count = 0;
    for (wchar_t c : text)
        count += c == L'"';
    return count;
}

TEST(StylePropertyContent, ThePropertyTableHasTheGrammarsAndTextsItsFiguresSay)
{
    const auto rows = stylePropertyTableRows();
    ASSERT_EQ(rows.size(), cssdbtest::propertyTableRowCount());
    const cssdbtest::TranscribedRows transcribed;
    int one = 0, two = 0, none = 0, described = 0, firstTexts = 0, secondTexts = 0, withoutStandard = 0, today = 0;
    std::set<std::wstring> twoGrammars, withoutStandardNames;
    for (const StylePropertyRowData &row : rows) {
        const int grammars = grammarCount(row);
        // A row has a grammar exactly when it has no proprietary syntax.
        EXPECT_EQ(grammars == 0, row.syntax() != nullptr) << label(row);
        EXPECT_TRUE(row.secondText() == nullptr || has(row, F::described)) << label(row);
        if (!transcribed.holds(false, row.name(), row.kind))
            continue;
        ++today;
        one += grammars == 1, two += grammars == 2, none += grammars == 0;
        if (grammars == 2)
            twoGrammars.insert(row.name());
        for (int i = 0; i < grammars; ++i)
            if (row.standard(i) == nullptr)
                ++withoutStandard, withoutStandardNames.insert(label(row));
        described += has(row, F::described);
        firstTexts += row.firstText() != nullptr;
        secondTexts += row.secondText() != nullptr;
    }
    EXPECT_EQ(today, 696);
    EXPECT_EQ(one, 607);
    EXPECT_EQ(two, 10);
    EXPECT_EQ(none, 79);
    EXPECT_EQ(described, 563);
    EXPECT_EQ(firstTexts, 584);
    EXPECT_EQ(secondTexts, 52);
    EXPECT_EQ(withoutStandard, 15);
    EXPECT_EQ(twoGrammars,
              (std::set<std::wstring>{L"align-content", L"align-items", L"align-self", L"background-blend-mode",
                                      L"container-type", L"display", L"font-size-adjust", L"justify-content",
                                      L"text-combine-upright", L"writing-mode"}));
    EXPECT_EQ(withoutStandardNames,
              (std::set<std::wstring>{L"box-ordinal-group", L"font-smooth", L"panose-1 @font-face", L"user-modify",
                                      L"height @viewport", L"max-height @viewport", L"max-width @viewport",
                                      L"max-zoom @viewport", L"min-height @viewport", L"min-width @viewport",
                                      L"min-zoom @viewport", L"orientation @viewport", L"user-zoom @viewport",
                                      L"width @viewport", L"zoom @viewport"}));
}

TEST(StylePropertyContent, TheFunctionTableHasTheGrammarsAndTextsItsFiguresSay)
{
    const auto rows = styleFunctionTableRows();
    ASSERT_EQ(rows.size(), 166u);
    int described = 0, firstTexts = 0, secondTexts = 0, named = 0, byName = 0, byColon = 0, byColons = 0;
    std::set<std::wstring> twoGrammars;
    for (const StylePropertyRowData &row : rows) {
        ASSERT_NE(row.grammar(0), nullptr) << row.name();
        if (row.grammar(1) != nullptr)
            twoGrammars.insert(row.name());
        named += (row.standard(0) != nullptr) + (row.standard(1) != nullptr);
        described += has(row, F::described);
        firstTexts += row.firstText() != nullptr;
        secondTexts += row.secondText() != nullptr;
        const std::wstring first = row.grammar(0);
        const std::wstring name = row.name();
        byName += startsWith(first, name + L"(");
        byColon += startsWith(first, L":") && !startsWith(first, L"::");
        byColons += startsWith(first, L"::");
        // A pseudo-class or pseudo-element function is written as its selector.
        if (has(row, F::pseudoElementFunction)) {
            EXPECT_TRUE(startsWith(first, L"::" + name + L"(")) << name;
        } else if (has(row, F::pseudoClassFunction)) {
            EXPECT_TRUE(startsWith(first, L":" + name + L"(")) << name;
        }
    }
    EXPECT_EQ(described, 113);
    EXPECT_EQ(firstTexts, 127);
    EXPECT_EQ(secondTexts, 11);
    EXPECT_EQ(named, 58);
    EXPECT_EQ(byName, 139);
    EXPECT_EQ(byColon, 16);
    EXPECT_EQ(byColons, 11);
    EXPECT_EQ(twoGrammars, (std::set<std::wstring>{L"cross-fade", L"scale", L"scaleX", L"scaleY", L"url"}));
}

TEST(StylePropertyContent, EveryGrammarHasBalancedQuotesAndTheWhereForm)
{
    // The rows whose grammar is not a quoted definition, as the database gives them.
    const std::set<std::wstring> irregular = {L"box-ordinal-group", L"src @color-profile", L"src @font-face",
                                              L"max-zoom @viewport", L"min-zoom @viewport"};
    std::set<std::wstring> found;
    for (const StylePropertyRowData &row : stylePropertyTableRows())
        for (int i = 0; i < grammarCount(row); ++i) {
            const std::wstring text = row.grammar(i);
            EXPECT_EQ(quoteCount(text) % 2, 0u) << label(row);
            const bool plain = text.size() >= 2 && text.front() == L'"' && text.back() == L'"' && quoteCount(text) == 2;
            if (!plain && !hasWhereForm(text, true))
                found.insert(label(row));
        }
    EXPECT_EQ(found, irregular);
    for (const StylePropertyRowData &row : styleFunctionTableRows())
        for (int i = 0; i < grammarCount(row); ++i) {
            const std::wstring text = row.grammar(i);
            EXPECT_EQ(quoteCount(text) % 2, 0u) << row.name();
            if (text.find(L", where ") != std::wstring::npos) {
                EXPECT_TRUE(hasWhereForm(text, false)) << row.name();
            } else {
                EXPECT_EQ(quoteCount(text), 0u) << row.name();
            }
        }
}

TEST(StylePropertyContent, EveryDescriptionBeginsWithTheWordsItsRowRequires)
{
    for (const StylePropertyRowData &row : stylePropertyTableRows()) {
        if (!has(row, F::described))
            continue;
        ASSERT_NE(row.firstText(), nullptr) << label(row);
        const std::wstring text = row.firstText();
        const std::wstring shorthand = has(row, F::shorthand) ? L"shorthand " : L"";
        const std::wstring atRule = atRuleOf(row.kind);
        const bool ok = startsWith(text, L"This " + shorthand + L"property ") ||
                        (!atRule.empty() && startsWith(text, L"This " + atRule + L" " + shorthand + L"descriptor "));
        EXPECT_TRUE(ok) << label(row) << ": " << text;
    }
    // A function's note stands second only behind a description.
    for (const StylePropertyRowData &row : styleFunctionTableRows()) {
        EXPECT_TRUE(row.secondText() == nullptr || has(row, F::described)) << row.name();
        EXPECT_TRUE(!has(row, F::described) || row.firstText() != nullptr) << row.name();
    }
}

const StylePropertyRowData &rowOf(std::span<const StylePropertyRowData> rows, const wchar_t *name, uint8_t kind)
{
    for (const StylePropertyRowData &row : rows)
        if (std::wcscmp(row.name(), name) == 0 && row.kind == kind)
            return row;
    ADD_FAILURE() << name;
    return rows.front();
}

TEST(StylePropertyContent, ContentFillsRowsTheTableLeavesOpenAndLeavesQuotedRowsAlone)
{
    const auto props = stylePropertyTableRows();
    // The table gives the description; the grammar comes from the content.
    const StylePropertyRowData &accent = rowOf(props, L"accent-color", K::styleRule);
    EXPECT_STREQ(accent.firstText(), L"This property specifies the accent color for user-interface controls.");
    ASSERT_NE(accent.grammar(0), nullptr);
    EXPECT_TRUE(startsWith(accent.grammar(0), L"\"auto | <color>\", where <color> = \""));
    // The table gives a note alone; the content adds no description.
    const StylePropertyRowData &family = rowOf(props, L"font-family", K::fontPaletteValues);
    EXPECT_FALSE(has(family, F::described));
    EXPECT_EQ(family.secondText(), nullptr);
    // A row given whole keeps its own texts.
    const StylePropertyRowData &appearance = rowOf(props, L"appearance", K::styleRule);
    EXPECT_STREQ(appearance.standard(0), L"CSS Basic User Interface Level 4");
    EXPECT_STREQ(appearance.secondText(), L"Carefully test when using this property, because implementation varies.");
    const StylePropertyRowData &display = rowOf(props, L"display", K::styleRule);
    EXPECT_STREQ(display.standard(1), L"CSS 2.1");
    EXPECT_EQ(display.firstText(), nullptr);
    // A proprietary row gets no grammar, but may get a text.
    const StylePropertyRowData &padding = rowOf(props, L"-webkit-padding-end", K::styleRule);
    EXPECT_EQ(padding.grammar(0), nullptr);
    EXPECT_TRUE(has(padding, F::described));
    // Content rows only the content describes.
    const StylePropertyRowData &gap = rowOf(props, L"gap", K::styleRule);
    EXPECT_TRUE(startsWith(gap.firstText(), L"This shorthand property "));
    const StylePropertyRowData &pad = rowOf(props, L"pad", K::counterStyle);
    EXPECT_TRUE(startsWith(pad.firstText(), L"This @counter-style descriptor "));
    EXPECT_STREQ(pad.standard(0), L"CSS Counter Styles Level 3");
    const StylePropertyRowData &ascent = rowOf(props, L"ascent-override", K::fontFace);
    EXPECT_STREQ(ascent.grammar(0), L"\"normal | <percentage [0,\u221E]>\"");

    const auto funcs = styleFunctionTableRows();
    const StylePropertyRowData &scaleX = rowOf(funcs, L"scaleX", K::styleRule);
    EXPECT_STREQ(scaleX.grammar(1), L"scaleX( <number> )");
    EXPECT_STREQ(scaleX.standard(1), L"CSS Transforms Level 1");
    const StylePropertyRowData &gradient = rowOf(funcs, L"-webkit-linear-gradient", K::styleRule);
    EXPECT_FALSE(has(gradient, F::described));
    EXPECT_STREQ(gradient.firstText(),
                 L"Note that there is no \"to\" keyword before <side-or-corner> in this non-standard syntax.");
    const StylePropertyRowData &fontTech = rowOf(funcs, L"font-tech", K::supports);
    EXPECT_TRUE(startsWith(fontTech.grammar(0), L"font-tech( <font-tech> ), where <font-tech> = \""));
}

}  // namespace
