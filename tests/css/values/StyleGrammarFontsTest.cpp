// The font grammars: the shorthand and its components, font-family with the name advisories,
// sizes, weights, styles, widths, feature and variation settings, the variants and the small
// keyword grammars; what each takes, what is left over, and the messages with their gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarRows.h"
#include "engine/MessageTable.h"

namespace {

using Grammar = bool (*)(StyleObject &);

// Records messages by id; rows without one by a short tag.
class FontReporter : public RecordingValueReporter {
public:
    // The base class stores the message first, then a short tag for it goes into ids, so a test
    // can compare the sequence as one string while the full text stays in messages. The return
    // value matters as well: notKept tells the grammar that the report was not stored, and at
    // least the unquoted feature tag changes its result on that.
    int32_t report(CheckMessage message, int32_t chosenId, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        RecordingValueReporter::report(message, chosenId, args, parts, place);
        // The id is the default tag, such as "121". The rows named below get their own tag first,
        // and -1 is tested last, because a row without an id would otherwise come out as "other"
        // before its specific name was tried.
        const int32_t id = MessageTable::check(message).msgId;
        std::string tag = std::to_string(id);
        if (message == CheckMessage::cssFontSizeMissing)
            tag = "P1";
        else if (message == CheckMessage::cssFontLineHeightExpected)
            tag = "P2";
        else if (message == CheckMessage::cssFontOnlySize)
            tag = "P3";
        else if (message == CheckMessage::cssFontFamilyMissing)
            tag = "P4";
        else if (message == CheckMessage::cssFeatureValueNegative)
            tag = "T6";
        else if (message == CheckMessage::cssValueDuplicateComponent)
            tag = "dup";
        else if (id == -1)
            tag = "other";
        // The tag is added even when refuse is set, so ids shows what the grammar tried to report
        // and not what was kept.
        add(tag);
        return refuse ? notKept : 0;
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        // The base class keeps the words of the error, which NameChecksKeepTheQuoteAndTheNames
        // reads from engineErrors. The tag carries the number alone, so error 447 appears in ids
        // as "E447" and cannot be mistaken for a message id.
        RecordingValueReporter::engineError(number, words, place);
        add("E" + std::to_string(number));
    }
    StyleAccessibilityOptions accessibilityOptions() const override { return options; }
    bool holds(StyleRunQuestion question) const override
    {
        // Two questions are answered from the flags of this class, and the rest go on to the base
        // class. A grammar that asks a new question therefore gets the base answer until a flag is
        // added here.
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        if (question == StyleRunQuestion::compatibilityNotes)
            return compat;
        return RecordingValueReporter::holds(question);
    }
    // The name comes in as a view, so a string is built from it here; the list must outlive the
    // declaration the view may point into.
    void addFontFamilyName(std::wstring_view name) override { usedFamilies.emplace_back(name); }

    // The separator goes in front of a tag when something is already there, so one message gives
    // "121" and two give "121 2011101806", with no stray space to upset the exact comparison in
    // runCases.
    void add(const std::string &tag) { ids += (ids.empty() ? "" : " ") + tag; }

    // Tags in the order of the reports. check() clears this before a run, while messages,
    // engineErrors and usedFamilies keep growing on a shared reporter.
    std::string ids;
    StyleAccessibilityOptions options;
    bool links = false;
    bool compat = false;
    // Makes report() answer notKept, as if the message had been dropped. check() leaves this flag
    // alone, so a test sets it once on its own reporter.
    bool refuse = false;
    std::vector<std::wstring> usedFamilies;
};

// Switches for one run, off by default. Tests fill them with designated initializers, which C++
// requires in declaration order, so moving a member can break a call that names two of them.
struct Options {
    bool quiet = false;
    bool compat = false;
    bool accessibility = false;
    bool fontFace = false;
    bool standards = false;
};

// What one run gave. matched and left belong together: a grammar can return true and still leave
// tokens, as "Arial, bold" does with 2 left, the comma and the word. White space is not counted,
// so "12px / serif" is three tokens.
struct Outcome {
    bool matched;
    int64_t left;  // tokens not consumed
    std::string ids;
};

// One declaration of the property (its id from the name) checked by the grammar.
Outcome check(FontReporter &reporter, const wchar_t *property, Grammar grammar, const wchar_t *value,
              const Options &options = {})
{
    // Cleared so that the outcome holds the messages of this run alone. Anything else the reporter
    // remembers stays, which is what lets tests run several values as one document and watch a
    // limited note stop.
    reporter.ids.clear();
    // These settings are overwritten on every run, so a value that a test put straight into compat
    // or standards would be lost. They must come from Options.
    reporter.compat = options.compat;
    reporter.standards = options.standards;
    // A single member is written, not the whole struct, so that wcag2Option512 set on the reporter
    // by a test survives the call.
    reporter.options.accessibility = options.accessibility;
    // The style object is built around a pointer to the reporter, so the reporter has to outlive
    // it; both callers' reporters do.
    StyleObject style(&reporter);
    style.setPropertyNameText(property);
    style.setValue(placedText(value));
    // The family grammar behaves differently in this context: it stops after one name, as
    // FontFaceTakesOneNameAndRecordsIt shows.
    if (options.fontFace)
        style.setContextId(static_cast<StyleDeclContext>(19));
    style.setQuiet(options.quiet);
    // The grammar runs before tokensLeft() is read, since the count is of what remains after
    // matching. On a refused value the count is usually the whole value, as with "bold serif",
    // which fails with 2.
    const bool matched = grammar(style);
    return {matched, style.tokensLeft(), reporter.ids};
}

// Uses a new reporter for the run, so notes limited per document start afresh. Use the overload
// above when a test depends on what an earlier value already reported.
Outcome check(const wchar_t *property, Grammar grammar, const wchar_t *value, const Options &options = {})
{
    FontReporter reporter;
    return check(reporter, property, grammar, value, options);
}

// One row of a table: the input, then the three parts of the expected Outcome. ids is compared as
// a whole string, so the order of the messages counts as much as their number.
struct Case {
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    bool matched;
    int64_t left;
    const char *ids;
};

std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// Runs the rows one by one, each on a new reporter through the short check(), so rows cannot use
// up each other's limited notes and may be reordered freely.
void runCases(const Case *cases, size_t count, const Options &options = {})
{
    for (size_t i = 0; i < count; ++i) {
        const Case &c = cases[i];
        const Outcome out = check(c.property, c.grammar, c.value, options);
        // The trace lives until the end of the loop body, so it labels this row's three
        // comparisons and no later ones. They are EXPECTs so that one failing row does not hide
        // the rest of the table.
        SCOPED_TRACE(narrow(c.property) + ": " + narrow(c.value));
        EXPECT_EQ(out.matched, c.matched);
        EXPECT_EQ(out.left, c.left);
        EXPECT_EQ(out.ids, c.ids);
    }
}

}  // namespace

// The shorthand is shown with its messages switched on. Here a fault is often reported and the
// value still matched, so the matched flag alone does not tell a good value from a bad one; the
// quiet test below is the counterpart.
TEST(StyleGrammarFonts, ShorthandComponentsSizeLineHeightAndFamily)
{
    // Three leading "normal" words give three notes and no more. With a fourth, a following "bold"
    // finds no free component, so four notes and a "dup" result. In "12px / serif" the size is
    // taken, P2 is given, and the slash and the family stay as 2 tokens left. "bold 12px" gets P4
    // for the missing family, but a lone "12px" gets P3.
    const Case cases[] = {
        {L"font", checkFont, L"12px serif", true, 0, ""},
        {L"font", checkFont, L"menu", true, 0, ""},
        {L"font", checkFont, L"italic small-caps bold condensed 12px/1.5 'Open Sans', serif", true, 0, ""},
        {L"font", checkFont, L"12px", true, 0, "P3"},
        {L"font", checkFont, L"bold 12px", true, 0, "P4"},
        {L"font", checkFont, L"bold serif", false, 2, "P1"},
        {L"font", checkFont, L"normal normal normal 12px/1.5 serif", true, 0, "2014011001 2014011001 2014011001"},
        {L"font", checkFont, L"italic italic 12px serif", true, 0, "dup"},
        // An earlier "normal" gives way to the component's own value.
        {L"font", checkFont, L"normal italic 12pt georgia, serif", true, 0, "2014011001"},
        {L"font", checkFont, L"normal normal normal normal bold 12px serif", true, 0,
         "2014011001 2014011001 2014011001 2014011001 dup"},
        {L"font", checkFont, L"12px / serif", true, 2, "P2"},
        // 0 is no weight inside the shorthand: it is the size.
        {L"font", checkFont, L"0 serif", true, 0, ""},
        {L"font", checkFont, L"1001 12px serif", true, 0, "2020070301"},
        // With var() the parts may be anywhere: no missing-part errors.
        {L"font", checkFont, L"var(--f)", false, 1, ""},
        {L"font", checkFont, L"bold var(--size) serif", true, 0, ""},
        {L"font", checkFont, L"12px var(--family)", true, 0, ""},
        // A vendor keyword as the whole value is a system font, the vendor rule's to answer for,
        // outside standards mode; beside other parts the size is still missing.
        {L"font", checkFont, L"-apple-system-body", false, 1, ""},
        {L"font", checkFont, L"-webkit-small-control", false, 1, ""},
        {L"font", checkFont, L"bold -webkit-small-control", false, 2, "P1"},
        {L"font", checkFont, L"bold -webkit-foo", false, 2, "P1"},
        {L"font", checkFont, L"italic -moz-bogus", false, 2, "P1"},
        {L"font", checkFont, L"bold serif -webkit-x", false, 3, "P1"},
        {L"font", checkFont, L"bold -webkit-foo serif", false, 3, "P1"},
        {L"font", checkFont, L"'-webkit-x'", false, 1, "P1"},
        {L"font", checkFont, L"bold 'Open Sans'", false, 2, "P1"},
    };
    runCases(cases, std::size(cases));
    // The same value passes without a message in the table above, where it is left to the vendor
    // rule. In standards mode that way out is closed and the missing size is reported as P1.
    const Case standards[] = {
        {L"font", checkFont, L"-apple-system-body", false, 1, "P1"},
    };
    runCases(standards, std::size(standards), {.standards = true});
}

// A quiet run cannot report and carry on, so what the loud run mends with a message is refused
// here. "12px" goes from matched with P3 to unmatched with its 1 token left, and "12px / serif"
// from 2 tokens left to the full 3.
TEST(StyleGrammarFonts, ShorthandQuietlyFailsWithoutMessages)
{
    // The last row separates notes from errors: the loud run gives 2014011001 for "normal italic",
    // but that is mere advice, so the quiet run still matches the value.
    const Case cases[] = {
        {L"font", checkFont, L"12px", false, 1, ""},
        {L"font", checkFont, L"12px / serif", false, 3, ""},
        {L"font", checkFont, L"italic italic 12px serif", false, 4, ""},
        {L"font", checkFont, L"bold 12px/2 serif", true, 0, ""},
        {L"font", checkFont, L"normal italic 12pt georgia, serif", true, 0, ""},
    };
    runCases(cases, std::size(cases), {.quiet = true});
}

// Family names are checked both as a list and one at a time, and the notes from the two add up. A
// single value can thus give a note on a name followed by one on the list as a whole.
TEST(StyleGrammarFonts, FamilyListsAndTheirAdvice)
{
    // 2021091000 is the note on a list without a generic family. "'serif'" gets it too, since a
    // quoted generic is an ordinary name. Duplicates are found whatever the quotes: 'A' and "A"
    // give 2021090903, while a repeated generic gives 2021090902. In "Arial, bold" the comma is
    // handed back with the word it introduced, hence 2 left. The misspelling is matched as a whole
    // word, so "Ariel Narrow" gets 121 and "Arielle" does not.
    const Case cases[] = {
        {L"font-family", checkFontFamily, L"Arial, sans-serif", true, 0, ""},
        {L"font-family", checkFontFamily, L"Times New Roman, serif", true, 0, "2011101806"},
        {L"font-family", checkFontFamily, L"Arial, Arial", true, 0, "2021090903 2021091000"},
        {L"font-family", checkFontFamily, L"serif, serif", true, 0, "2021090902"},
        {L"font-family", checkFontFamily, L"'serif'", true, 0, "2021090805 2021091000"},
        {L"font-family", checkFontFamily, L"fixed", true, 0, "2017021600 2021091000"},
        {L"font-family", checkFontFamily, L"Font2, monospace", true, 0, "2021090806"},
        {L"font-family", checkFontFamily, L"'A', \"A\", serif", true, 0, "2021090903"},
        {L"font-family", checkFontFamily, L"-apple-system, BlinkMacSystemFont", true, 0, ""},
        {L"font-family", checkFontFamily, L"bold", false, 1, ""},
        {L"font-family", checkFontFamily, L"Arial, bold", true, 2, "2021091000"},
        {L"font-family", checkFontFamily, L"var(--f)", true, 0, ""},
        {L"font-family", checkFontFamily, L"'', serif", true, 0, ""},
        {L"font-family", checkFontFamily, L"inherit", false, 1, ""},
        // Quoted names: a comma inside, white space inside the quotes, the misspelling.
        {L"font-family", checkFontFamily, L"'Times, Courier', serif", true, 0, "E447"},
        {L"font-family", checkFontFamily, L"\" Arial\", serif", true, 0, "E457"},
        {L"font-family", checkFontFamily, L"'Ariel Narrow', serif", true, 0, "121"},
        {L"font-family", checkFontFamily, L"Ariel Narrow, serif", true, 0, "121 2011101806"},
        {L"font-family", checkFontFamily, L"Arielle, serif", true, 0, ""},
        {L"font-family", checkFontFamily, L"'Xariel', serif", true, 0, ""},
    };
    runCases(cases, std::size(cases));
}

TEST(StyleGrammarFonts, NameChecksKeepTheQuoteAndTheNames)
{
    FontReporter reporter;
    check(reporter, L"font-family", checkFontFamily, L"' Arial', \"Times, Courier\"");
    // Stops the test here if the count is wrong, because the lines below index both entries.
    ASSERT_EQ(reporter.engineErrors.size(), 2u);
    EXPECT_EQ(reporter.engineErrors[0].text1, L" Arial");
    // The second text is the quote character as the value had it, so the message can show the name
    // in the author's own quotes.
    EXPECT_EQ(reporter.engineErrors[0].text2, L"'");
    EXPECT_EQ(reporter.engineErrors[1].text1, L"Times, Courier");
    // The unquoted words are joined with single spaces, whatever stood between them.
    check(reporter, L"font-family", checkFontFamily, L"Times   New  Roman, serif");
    // back() on an empty vector is undefined behaviour, hence the ASSERT. messages also holds what
    // the first value left behind, so the last entry is read: the second value, having a generic
    // family, ends with the spacing note.
    ASSERT_FALSE(reporter.messages.empty());
    EXPECT_NE(reporter.messages.back().text.find(L"\"Times New Roman\" contains one or more space"),
              std::wstring::npos);
}

// In a font-face context the grammar takes a single name and hands it to addFontFamilyName. The
// advice on a missing generic family is not given, although neither value here has one.
TEST(StyleGrammarFonts, FontFaceTakesOneNameAndRecordsIt)
{
    FontReporter reporter;
    Outcome out = check(reporter, L"font-family", checkFontFamily, L"'My Font', Other", {.fontFace = true});
    EXPECT_TRUE(out.matched);
    // The comma and "Other" are left over for the caller to deal with, and "Other" is missing from
    // the recorded names below.
    EXPECT_EQ(out.left, 2);
    EXPECT_EQ(out.ids, "");
    out = check(reporter, L"font-family", checkFontFamily, L"Body Text", {.fontFace = true});
    EXPECT_TRUE(out.matched);
    // The advice on unquoted names with spaces still applies in this context; just the list advice
    // is gone.
    EXPECT_EQ(out.ids, "2011101806");
    // Both runs share the reporter and check() clears ids alone, so the names add up. The quoted
    // name is recorded without its quotes.
    EXPECT_EQ(reporter.usedFamilies, (std::vector<std::wstring>{L"My Font", L"Body Text"}));
}

TEST(StyleGrammarFonts, CountedFamilyNotesStopAtTheirLimits)
{
    // One reporter for the loop, because the limits count per document. With the short check() the
    // notes would appear in all 12 passes.
    FontReporter reporter;
    int spaces = 0;
    int noGeneric = 0;
    // Twelve passes exceed both limits, 3 and 10. If a limit is raised to 12 or more, this loop
    // has to grow with it or the test can no longer see the note stop.
    for (int i = 0; i < 12; ++i) {
        const Outcome out = check(reporter, L"font-family", checkFontFamily, L"Open Sans");
        // The comparison adds 0 or 1, so this counts passes in which the note appeared. The two
        // notes share one value but are counted apart, which shows that one limit running out does
        // not silence the other.
        spaces += out.ids.find("2011101806") != std::string::npos;
        noGeneric += out.ids.find("2021091000") != std::string::npos;
    }
    EXPECT_EQ(spaces, 3);
    EXPECT_EQ(noGeneric, 10);
}

// These grammars report in two ways: a near miss such as "bigger" is matched with a message, while
// "big" gets a message and is refused.
TEST(StyleGrammarFonts, SizesWeightsStylesAndWidths)
{
    // A weight may be any number from 1 to 1000, fractions included: 550.5 is silent, while 0, -5
    // and 1001 are consumed with 2020070301. Notation matters as well as value: "1e3" is refused
    // although it equals 1000. In calc() the type decides, so calc(400 + 100) passes and a sum of
    // lengths does not. A metric such as "ex-height" needs a number or "from-font" after it.
    const Case cases[] = {
        {L"font-size", checkFontSize, L"xxx-large", true, 0, ""},
        {L"font-size", checkFontSize, L"big", false, 1, "2021090900"},
        {L"font-size", checkFontSize, L"bigger", true, 0, "2021090901"},
        {L"font-size", checkFontSize, L"math", true, 0, ""},
        {L"font-size", checkFontSize, L"smaller", true, 0, ""},
        {L"font-size", checkFontSize, L"1.2em", true, 0, ""},
        {L"font-size", checkFontSize, L"120%", true, 0, ""},
        {L"font-size", checkFontSize, L"'large'", false, 1, ""},
        {L"font-size-adjust", checkFontSizeAdjust, L"0.5", true, 0, ""},
        {L"font-size-adjust", checkFontSizeAdjust, L"none", true, 0, ""},
        {L"font-size-adjust", checkFontSizeAdjust, L"ex-height 0.5", true, 0, ""},
        {L"font-size-adjust", checkFontSizeAdjust, L"cap-height from-font", true, 0, ""},
        {L"font-size-adjust", checkFontSizeAdjust, L"ex-height", false, 1, ""},
        {L"font-weight", checkFontWeight, L"1000", true, 0, ""},
        {L"font-weight", checkFontWeight, L"1", true, 0, ""},
        {L"font-weight", checkFontWeight, L"550.5", true, 0, ""},
        {L"font-weight", checkFontWeight, L"1001", true, 0, "2020070301"},
        {L"font-weight", checkFontWeight, L"0", true, 0, "2020070301"},
        {L"font-weight", checkFontWeight, L"-5", true, 0, "2020070301"},
        {L"font-weight", checkFontWeight, L"1e3", false, 1, ""},
        {L"font-weight", checkFontWeight, L"400px", false, 1, ""},
        {L"font-weight", checkFontWeight, L"bolder", true, 0, ""},
        {L"font-weight", checkFontWeight, L"normal", true, 0, ""},
        {L"font-weight", checkFontWeight, L"calc(400 + 100)", true, 0, ""},
        {L"font-weight", checkFontWeight, L"clamp(300, var(--w), 900)", true, 0, ""},
        {L"font-weight", checkFontWeight, L"calc(1em + 1px)", false, 1, ""},
        {L"font-style", checkFontStyle, L"oblique", true, 0, ""},
        {L"font-style", checkFontStyle, L"oblique 10deg", true, 0, ""},
        {L"font-style", checkFontStyle, L"slanted", false, 1, ""},
        {L"font-stretch", checkFontWidth, L"semi-condensed", true, 0, ""},
        {L"font-stretch", checkFontWidth, L"87.5%", true, 0, ""},
        {L"font-stretch", checkFontWidth, L"wide", false, 1, ""},
    };
    runCases(cases, std::size(cases));
}

TEST(StyleGrammarFonts, WeightOutOfRangeFailsQuietly)
{
    // The loud run takes 1001 with a message. Quietly there is no message to carry the fault, so
    // the grammar has to refuse the value; 700 shows that quietness alone refuses nothing.
    EXPECT_FALSE(check(L"font-weight", checkFontWeight, L"1001", {.quiet = true}).matched);
    EXPECT_TRUE(check(L"font-weight", checkFontWeight, L"700", {.quiet = true}).matched);
}

// Each gate is tried by itself on a new reporter, so a note that appears can be put down to the
// one option that was set.
TEST(StyleGrammarFonts, GatedNotesOfStyleAndWidth)
{
    // The oblique angle note needs the feature notes; the italic and condensed notes need
    // accessibility checking.
    EXPECT_EQ(check(L"font-style", checkFontStyle, L"oblique 10deg", {.compat = true}).ids, "2021090801");
    // Every engine ships these now; their notes are for older browsers.
    EXPECT_EQ(check(L"font-size", checkFontSize, L"xxx-large", {.compat = true}).ids, "2021090803");
    EXPECT_EQ(check(L"font-size-adjust", checkFontSizeAdjust, L"ex-height 0.5", {.compat = true}).ids, "2023073100");
    // The keyword alone gives no note under the same option, so it is the angle that sets off
    // 2021090801 and not "oblique".
    EXPECT_EQ(check(L"font-style", checkFontStyle, L"oblique", {.compat = true}).ids, "");
    EXPECT_EQ(check(L"font-style", checkFontStyle, L"italic", {.accessibility = true}).ids, "2021091002");
    // The note falls on widths that are clearly condensed. 80% gets it and 87.5% does not, so the
    // limit lies between them, and 0% is left out. The keywords agree with the percentages that
    // CSS gives them: condensed is 75% and semi-condensed is 87.5%.
    const Case condensed[] = {
        {L"font-stretch", checkFontWidth, L"80%", true, 0, "2022110500"},
        {L"font-stretch", checkFontWidth, L"87.5%", true, 0, ""},
        {L"font-stretch", checkFontWidth, L"0%", true, 0, ""},
        {L"font-stretch", checkFontWidth, L"condensed", true, 0, "2022110500"},
        {L"font-stretch", checkFontWidth, L"semi-condensed", true, 0, ""},
    };
    runCases(condensed, std::size(condensed), {.accessibility = true});
}

// Covers the form of a tag, its meaning and the optional value after it. Problems in the first two
// are reported separately, so one tag may give two messages.
TEST(StyleGrammarFonts, FeatureSettings)
{
    const Case cases[] = {
        {L"font-feature-settings", checkFontFeatureSettings, L"normal", true, 0, ""},
        {L"font-feature-settings", checkFontFeatureSettings, L"'liga' 0", true, 0, "2023072405"},
        {L"font-feature-settings", checkFontFeatureSettings, L"'xyzw'", true, 0, "2018090402"},
        {L"font-feature-settings", checkFontFeatureSettings, L"'ss01' 2, 'smcp'", true, 0, "2023072405"},
        {L"font-feature-settings", checkFontFeatureSettings, L"liga", true, 0, "2023040600 2023072405"},
        {L"font-feature-settings", checkFontFeatureSettings, L"1234", false, 1, "other"},
        {L"font-feature-settings", checkFontFeatureSettings, L"'lig' on", true, 0, "2020070608 2018090402"},
        {L"font-feature-settings", checkFontFeatureSettings, L"'liga' -1", true, 0, "2023072405 T6"},
        {L"font-feature-settings", checkFontFeatureSettings, L"'ss02' off, 'cv02' 3", true, 0, "2023072405"},
        {L"font-feature-settings", checkFontFeatureSettings, L"'ss02' calc(1)", true, 0, ""},
        {L"font-feature-settings", checkFontFeatureSettings, L"'ss02' foo", true, 1, ""},
        {L"font-feature-settings", checkFontFeatureSettings, L"'\u00e9tag'", true, 0, "2020070609 2018090402"},
    };
    runCases(cases, std::size(cases));
    // The higher-level advice comes once per tag and document.
    FontReporter reporter;
    // The reporter remembers the tag and not just the note: 'liga' is silent the second time, yet
    // 'kern' still gets the same message id.
    EXPECT_EQ(check(reporter, L"font-feature-settings", checkFontFeatureSettings, L"'liga'").ids, "2023072405");
    EXPECT_EQ(check(reporter, L"font-feature-settings", checkFontFeatureSettings, L"'liga'").ids, "");
    EXPECT_EQ(check(reporter, L"font-feature-settings", checkFontFeatureSettings, L"'kern'").ids, "2023072405");
    // Quietly, an unquoted or malformed tag fails and a negative value is left over.
    EXPECT_FALSE(check(L"font-feature-settings", checkFontFeatureSettings, L"liga", {.quiet = true}).matched);
    // Loudly this malformed tag matches with 2020070608; without messages it has to fail.
    EXPECT_FALSE(check(L"font-feature-settings", checkFontFeatureSettings, L"'lig'", {.quiet = true}).matched);
    // The tag matches without its value, since the value is optional, so the -1 is the 1 token
    // left. The loud run consumes a negative number and reports it instead.
    const Outcome negative = check(L"font-feature-settings", checkFontFeatureSettings, L"'ss01' -1", {.quiet = true});
    EXPECT_TRUE(negative.matched);
    EXPECT_EQ(negative.left, 1);
}

// With a reporter that keeps its messages, the unquoted liga in FeatureSettings is matched after
// its report. Here the report comes back as notKept, and the grammar then refuses the word.
TEST(StyleGrammarFonts, UnquotedTagThatTheStoreDroppedIsNoTag)
{
    FontReporter reporter;
    // Set on the reporter directly because Options has no such switch and check() does not reset
    // it.
    reporter.refuse = true;
    const Outcome out = check(reporter, L"font-feature-settings", checkFontFeatureSettings, L"liga");
    EXPECT_FALSE(out.matched);
}

// Unlike a feature tag, an axis tag must have a number after it, and a missing or wrong one is
// reported.
TEST(StyleGrammarFonts, VariationSettings)
{
    // The position of the fault decides the result. When the second entry lacks its number, the
    // first stands and the comma and 'wdth' are left, 2 tokens. When the first entry has a bad
    // value, nothing is matched. Scientific notation is fine here: 1e2 passes, though font-weight
    // refuses 1e3.
    const Case cases[] = {
        {L"font-variation-settings", checkFontVariationSettings, L"'wght' 700, 'wdth' 87.5", true, 0, ""},
        {L"font-variation-settings", checkFontVariationSettings, L"'wght' 1e2", true, 0, ""},
        {L"font-variation-settings", checkFontVariationSettings, L"'wght' 700, 'wdth'", true, 2, "2020070603"},
        {L"font-variation-settings", checkFontVariationSettings, L"'wght' bold", false, 2, "2020070604 other"},
        {L"font-variation-settings", checkFontVariationSettings, L"wght 700", true, 0, "2023032900"},
        {L"font-variation-settings", checkFontVariationSettings, L"'wg' 700", true, 0, "2020070601"},
        {L"font-variation-settings", checkFontVariationSettings, L"'wght' calc(100 * 2)", true, 0, ""},
    };
    runCases(cases, std::size(cases));
}

// Keywords that exclude each other share a slot, and a second one for the same slot is left over
// instead of failing the value. That is how "sub super" matches with 1 token left.
TEST(StyleGrammarFonts, VariantsAndTheirNotes)
{
    // checkGrammarRow serves several properties and picks the keywords by the property name set in
    // check(), so a wrong name in a row would test another grammar. A custom palette needs its
    // leading dashes: "--brand" passes and "brand" does not.
    const Case cases[] = {
        {L"font-variant", checkFontVariant, L"normal", true, 0, ""},
        {L"font-variant", checkFontVariant, L"small-caps slashed-zero emoji", true, 0, "2023032802"},
        {L"font-variant", checkFontVariant, L"sub super", true, 1, ""},
        {L"font-variant", checkFontVariant,
         L"common-ligatures no-contextual oldstyle-nums ordinal jis04 ruby historical-forms", true, 0, ""},
        {L"font-variant", checkFontVariant, L"stylistic(a) swash(b) unicase", true, 0, ""},
        {L"font-variant", checkFontVariant, L"common-ligatures no-common-ligatures", true, 1, ""},
        {L"font-variant", checkFontVariant, L"bogus", false, 1, ""},
        {L"font-variant-alternates", checkFontVariantAlternates, L"annotation(x) historical-forms", true, 0, ""},
        {L"font-variant-alternates", checkFontVariantAlternates, L"ornaments(a) ornaments(b)", true, 1, ""},
        {L"font-variant-caps", checkFontVariantCaps, L"all-petite-caps", true, 0, ""},
        {L"font-variant-caps", checkFontVariantCaps, L"caps", false, 1, ""},
        {L"font-variant-east-asian", checkFontVariantEastAsian, L"full-width jis78", true, 0, ""},
        {L"font-variant-east-asian", checkFontVariantEastAsian, L"jis78 jis83", true, 1, ""},
        {L"font-variant-emoji", checkFontVariantEmoji, L"unicode", true, 0, ""},
        {L"font-kerning", checkGrammarRow, L"none", true, 0, ""},
        {L"font-optical-sizing", checkGrammarRow, L"normal", false, 1, ""},
        {L"font-palette", checkFontPalette, L"--brand", true, 0, ""},
        {L"font-palette", checkFontPalette, L"dark", true, 0, ""},
        {L"font-palette", checkFontPalette, L"brand", false, 1, ""},
        {L"font-synthesis", checkFontSynthesis, L"style weight position small-caps", true, 0, ""},
        {L"font-synthesis", checkFontSynthesis, L"weight weight", true, 1, ""},
        {L"font-synthesis", checkFontSynthesis, L"none", true, 0, ""},
    };
    runCases(cases, std::size(cases));
}

TEST(StyleGrammarFonts, AccessibilityNotesOfEmojiAndCaps)
{
    // Shared by the four runs that follow, and their order is part of the test. The first run,
    // with the option off, must not use up the note that the second one expects.
    FontReporter reporter;
    // Off: nothing.
    EXPECT_EQ(check(reporter, L"font-variant-emoji", checkFontVariantEmoji, L"emoji").ids, "");
    // On: the emoji note once a document, whatever chose emoji presentation.
    const Options on{.accessibility = true};
    EXPECT_EQ(check(reporter, L"font-variant-emoji", checkFontVariantEmoji, L"emoji", on).ids, "2023032803");
    EXPECT_EQ(check(reporter, L"font-variant-emoji", checkFontVariantEmoji, L"emoji", on).ids, "");
    // The presentation note was already given on this reporter through the other property, so just
    // the font-variant note remains. The next line uses a new reporter and gets both.
    EXPECT_EQ(check(reporter, L"font-variant", checkFontVariant, L"emoji", on).ids, "2023032802");
    EXPECT_EQ(check(L"font-variant", checkFontVariant, L"text", on).ids, "2023032803 2023032802");
    // The hard-to-read caps: a plain message unless the text-presentation option is on.
    EXPECT_EQ(check(L"font-variant-caps", checkFontVariantCaps, L"all-petite-caps", on).ids, "2020070801");
    FontReporter wcag;
    // Options has no member for this, so it is set on the reporter, where it stays because check()
    // writes accessibility alone.
    wcag.options.wcag2Option512 = true;
    EXPECT_EQ(check(wcag, L"font-variant-caps", checkFontVariantCaps, L"all-small-caps", on).ids, "2020070800");
    EXPECT_EQ(check(wcag, L"font-variant-caps", checkFontVariantCaps, L"small-caps", on).ids, "");
}

// A tag has to be a string of three or four capital letters. The loud run still takes one with the
// wrong case or length and reports it; an unquoted tag is refused outright.
TEST(StyleGrammarFonts, LanguageOverrideTags)
{
    const Case cases[] = {
        {L"font-language-override", checkFontLanguageOverride, L"normal", true, 0, ""},
        {L"font-language-override", checkFontLanguageOverride, L"'TRK'", true, 0, ""},
        {L"font-language-override", checkFontLanguageOverride, L"'TURK'", true, 0, ""},
        {L"font-language-override", checkFontLanguageOverride, L"'trk'", true, 0, "2020070807"},
        {L"font-language-override", checkFontLanguageOverride, L"'TR'", true, 0, "2020070807"},
        {L"font-language-override", checkFontLanguageOverride, L"TRK", false, 1, ""},
    };
    runCases(cases, std::size(cases));
    // The same tag matches with 2020070807 in the table above, so the refusal comes from the quiet
    // run.
    EXPECT_FALSE(check(L"font-language-override", checkFontLanguageOverride, L"'trk'", {.quiet = true}).matched);
    // OpenType tags are four characters long, with shorter ones padded by spaces. One space after
    // three letters is thus the padded form of TRK, while two letters with two spaces are too
    // short and five letters too long.
    EXPECT_TRUE(isOpenTypeLanguageTag(L"TRK "));
    EXPECT_FALSE(isOpenTypeLanguageTag(L"TR  "));
    EXPECT_FALSE(isOpenTypeLanguageTag(L"TURKS"));
}
