// The font function notations through the function dispatcher: format(), font-format(),
// tech() and font-tech(), local(), annotation() and character-variant(), with their advice and
// its gates (inside @supports or not, feature notes, counters).
#include <gtest/gtest.h>

#include <string>

#include "StyleValueTestSupport.h"
#include "css/values/StyleFontFunctions.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObjectQueries.h"
#include "engine/MessageTable.h"

namespace {

// Keeps the id of each reported message in one space-separated string and the composed text of the
// latest, so a test can compare a whole run with one literal. Two of the run's questions are
// answered from the flags below; the rest go to the base class.
class IdReporter : public RecordingValueReporter {
public:
    // The base class records the message first. The id kept here is the message table's own msgId,
    // not the chosenId passed in.
    int32_t report(CheckMessage message, int32_t chosenId, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        RecordingValueReporter::report(message, chosenId, args, parts, place);
        const int32_t id = MessageTable::check(message).msgId;
        // The space goes in only between ids, so a single message compares equal to its bare id
        // and a silent run to the empty string.
        ids += (ids.empty() ? "" : " ") + std::to_string(id);
        const StrStore text = composeCheckMessage(message, args, parts, links);
        // Assigning a null wchar_t pointer to a std::wstring is undefined, so a null text becomes
        // an empty one.
        last = text.getString() != nullptr ? text.getString() : L"";
        return 0;
    }
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::compatibilityNotes)
            return compat;
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        return RecordingValueReporter::holds(question);
    }
    std::string ids;
    std::wstring last;  // the last message as shown
    bool compat = false;
    bool links = false;
};

// The surroundings of the dispatched function. With both flags off it stands in an ordinary
// declaration that is free to report.
struct Where {
    bool supports = false;
    bool quiet = false;
};

// The first token of the value dispatched as a src descriptor's (or an @supports condition's)
// function; answers the verdict and the ids given.
struct Verdict {
    bool valid;
    std::string ids;
};

// Only the ids are cleared here. Whatever else the reporter has counted carries over, which the
// tests of limited messages rely on when they pass the same reporter again.
Verdict dispatch(IdReporter &reporter, const wchar_t *value, const Where &where = {})
{
    reporter.ids.clear();
    StyleObject caller(&reporter);
    caller.setPropertyNameText(L"src");
    caller.setValue(placedText(value));
    caller.setContextId(static_cast<StyleDeclContext>(19));
    if (where.supports)
        setFlagsA(caller, StyleFlagA::supportsCondition);
    caller.setQuiet(where.quiet);
    // The token is dereferenced at once, so the value must hold at least one.
    StyleFunctionObject function(caller, *caller.firstToken(), nullptr);
    function.dispatch();
    return {function.isValid(), reporter.ids};
}

// A fresh reporter for each call, so no limit reached by one case can silence the next and the
// order of the table does not matter.
Verdict dispatch(const wchar_t *value, const Where &where = {})
{
    IdReporter reporter;
    return dispatch(reporter, value, where);
}

// The ids must match exactly and in order; an empty string demands silence.
struct Case {
    const wchar_t *value;
    bool supports;
    bool valid;
    const char *ids;
};

// Converts character by character, which suits the ASCII values used here.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

TEST(StyleFontFunctions, ArgumentsAndTheirAdvice)
{
    // Verdict and advice are independent: format('woff3') is valid yet draws 2024052900, while the
    // bare word in format(wof2) is invalid. The same misspelling, colour-svg, gives 2024052902 in
    // tech() but 2024032001 in font-tech().
    const Case cases[] = {
        {L"format('woff2')", false, true, ""},
        {L"format(woff2)", false, true, "2023041003"},
        {L"format(embedded-opentype)", false, true, ""},
        {L"format('woff3')", false, true, "2024052900"},
        {L"format('svg')", false, true, "2019031400"},
        {L"format(\"embedded-opentype\")", false, true, ""},
        {L"format('Embedded-OpenType')", false, true, ""},
        {L"format('embedded-opentyp')", false, true, "2024052900"},
        {L"format(svg)", false, true, "2019031400"},
        {L"format(wof2)", false, false, "2019031200"},
        {L"font-format(woff3)", true, true, "2024032000"},
        {L"font-format('x')", true, true, ""},
        {L"font-tech(color-COLRv1)", true, true, ""},
        {L"font-tech(features-aat, palettes)", true, true, ""},
        {L"font-tech('variations')", true, true, "2024032002"},
        {L"tech('variations')", false, true, "2024052903"},
        {L"tech(colour-svg)", false, true, "2024052902"},
        {L"font-tech(colour-svg)", true, true, "2024032001"},
        {L"local('')", false, true, "2023041006"},
        {L"local(Open Sans)", false, true, ""},
        {L"local('Open Sans')", false, true, ""},
        {L"local()", false, false, "2020070607"},
        {L"character-variant(a, b)", false, true, ""},
        {L"annotation(x)", false, true, ""},
        {L"annotation(1)", false, false, "2020070705"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.value));
        const Verdict run = dispatch(c.value, {.supports = c.supports});
        EXPECT_EQ(run.valid, c.valid);
        EXPECT_EQ(run.ids, c.ids);
    }
}

TEST(StyleFontFunctions, LeftoverArgumentsGoToTheArgumentRunner)
{
    // character-variant(a b) takes "a"; the argument runner reports the rest as invalid syntax.
    IdReporter reporter;
    // Both values share a reporter, yet each expects one id, because dispatch() empties the string
    // first.
    EXPECT_EQ(dispatch(reporter, L"character-variant(a b)").ids, "2020070702");
    EXPECT_EQ(dispatch(reporter, L"annotation(a, b)").ids, "2020070705");
}

TEST(StyleFontFunctions, CountedAdviceAndFeatureNotes)
{
    IdReporter reporter;
    int quoting = 0;
    // Five runs on one reporter add 1 for each run that gives the id. The expected sum of 3 shows
    // that the fourth and fifth are silenced by the counter.
    for (int i = 0; i < 5; ++i)
        quoting += dispatch(reporter, L"format(woff)").ids == "2023041003";
    EXPECT_EQ(quoting, 3);
    // The SVG-font note once a document, and not while quiet.
    IdReporter svg;
    // The quiet run comes first on purpose: it must neither report nor use up the single note,
    // which the next run still gives.
    EXPECT_EQ(dispatch(svg, L"format(svg)", {.quiet = true}).ids, "");
    EXPECT_EQ(dispatch(svg, L"format(svg)").ids, "2019031400");
    EXPECT_EQ(dispatch(svg, L"format(svg)").ids, "");
    // The support notes need the feature notes: inside @supports the font-function note, outside
    // it the tech() note, each once.
    IdReporter notes;
    // The second run is silent although it names another function: font-format() and font-tech()
    // share one note. The note of tech() is separate, so it still appears afterwards.
    notes.compat = true;
    EXPECT_EQ(dispatch(notes, L"font-format(woff)", {.supports = true}).ids, "2024031310");
    EXPECT_EQ(dispatch(notes, L"font-tech(variations)", {.supports = true}).ids, "");
    EXPECT_EQ(dispatch(notes, L"tech(variations)").ids, "2023041005");
    EXPECT_EQ(dispatch(notes, L"tech(variations)").ids, "");
}

TEST(StyleFontFunctions, ListsInTheirWordsWithReferenceTexts)
{
    IdReporter reporter;
    // With links on, the composed text carries the lists of accepted words. The searches look for
    // a part of the text, so the wording around it stays open. The two functions list their words
    // in different orders.
    reporter.links = true;
    dispatch(reporter, L"format('woff3')");
    EXPECT_NE(reporter.last.find(
                  L" The recognized strings are: \"woff2\", \"woff\", \"truetype\", \"opentype\", "
                  L"\"collection\", \"embedded-opentype\", \"svg\", \"woff2-variations\", \"woff-variations\", "
                  L"\"truetype-variations\", and \"opentype-variations\"."),
              std::wstring::npos);
    dispatch(reporter, L"font-format(woff3)", {.supports = true});
    EXPECT_NE(reporter.last.find(L"Invalid or unknown font format \"woff3\". Expected one of: \"collection\", "
                                 L"\"embedded-opentype\", \"opentype\", \"svg\", \"truetype\", \"woff\", "
                                 L"\"woff2\"."),
              std::wstring::npos);
    dispatch(reporter, L"format(truetype)");
    EXPECT_NE(reporter.last.find(L"Consider using format(\"truetype\") or format('truetype') instead."),
              std::wstring::npos);
}
