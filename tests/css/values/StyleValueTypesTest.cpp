/*
 * Checks the value-type matcher, which compares a token or a whole value with a mask of types and
 * an optional keyword table. It is entered two ways: matchValueType tries one token at the cursor
 * for a grammar and moves on when it fits, while checkValueTypes gives a raw result, can set the
 * value's valid flag and reports a failure when asked. A TypeRecord holds one value and the
 * reporter that records what was said. Flags, pending notes and the cursor stay on the record from
 * one call to the next, so separate cases take separate records.
 */
#include "css/values/StyleValueTypes.h"
#include "css/values/StyleObjectGuards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "core/Exception.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"

namespace {

namespace M = StyleValueMask;
namespace O = StyleValueOption;

constexpr uint32_t kReport = O::report;

struct Expected {
    CheckMessage message;
    const wchar_t *text;
};

// A record over the value with an optional property; the messages it gave, in order.
struct TypeRecord : ValueRecord {
    // The base sets the value first; a null property leaves the record without a name, and then
    // the messages speak of the value alone.
    TypeRecord(const wchar_t *value, const wchar_t *property) : ValueRecord(value)
    {
        if (property != nullptr)
            style.setPropertyNameText(property);
    }
    // The count is checked first and fatally, as the loop indexes both lists by it. A fatal check
    // leaves only this helper, so the calling test goes on with its next case.
    void expectMessages(const std::vector<Expected> &expected, const std::wstring &label) const
    {
        ASSERT_EQ(reporter.messages.size(), expected.size()) << narrowLabel(label);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(reporter.messages[i].message, expected[i].message) << narrowLabel(label);
            EXPECT_EQ(reporter.messages[i].text, expected[i].text) << narrowLabel(label);
        }
    }
    // Cuts wide characters down to char, which is enough for the plain ASCII values used as
    // labels.
    static std::string narrowLabel(const std::wstring &w) { return std::string(w.begin(), w.end()); }
};

TEST(StyleValueTypes, TheCursorFormMatchesOneTokenOfTheMaskAndRecordsItsType)
{
    struct Case {
        const wchar_t *value;
        uint32_t mask;
        bool ok;
        uint8_t type;
        uint32_t flagsA;  // the whole flag word afterwards: a length try asks for a unit on failure
    };
    // The flag word shows which tries left a trace. A length try leaves 0x1000000, even when "10"
    // fails for want of a unit, and "10px" adds 0x2000. "50%" leaves nothing although its mask
    // names length too. A type of 0 beside true means that the token fits but has no type
    // recorded, as with url(), the images and "initial".
    const Case cases[] = {
        {L"10px", M::length, true, StyleValueTypeCode::length, 0x1002000},
        {L"10", M::length, false, 0, 0x1000000},
        {L"0", M::length, true, StyleValueTypeCode::length, 0x1000000},
        {L"50%", M::length | M::percentage, true, StyleValueTypeCode::percentage, 0},
        {L"3fr", M::flex, true, StyleValueTypeCode::flex, 0},
        {L"90deg", M::angle, true, StyleValueTypeCode::angle, 0},
        {L"0", M::zero, true, StyleValueTypeCode::number, 0},
        {L"2", M::zero, false, 0, 0},
        {L"1.5", M::number, true, StyleValueTypeCode::number, 0},
        {L"red", M::color, true, StyleValueTypeCode::color, 0},
        {L"200ms", M::time, true, StyleValueTypeCode::time, 0},
        {L"5kHz", M::frequency, true, StyleValueTypeCode::frequency, 0},
        {L"2dppx", M::resolution, true, StyleValueTypeCode::resolution, 0},
        {L"url(a.png)", M::url, true, 0, 0},
        {L"linear-gradient(red, blue)", M::image, true, 0, 0},
        {L"-webkit-gradient(linear)", M::image, true, 0, 0x1000},
        {L"initial", M::wideKeywords, true, 0, 0},
        {L"red", M::length | M::number, false, 0, 0x1000000},
    };
    for (const Case &c : cases) {
        TypeRecord r(c.value, nullptr);
        EXPECT_EQ(r.style.matchValueType(nullptr, c.mask, 0), c.ok) << TypeRecord::narrowLabel(c.value);
        // A match moves the cursor past one token; a refusal leaves it at 0 so that the grammar
        // can try another type.
        EXPECT_EQ(r.style.getPos(), c.ok ? 1u : 0u) << TypeRecord::narrowLabel(c.value);
        EXPECT_EQ(r.style.getTokens()[0].valueType, c.type) << TypeRecord::narrowLabel(c.value);
        // A probe never marks the value valid.
        EXPECT_EQ(getFlagsA(r.style), c.flagsA) << TypeRecord::narrowLabel(c.value);
        EXPECT_EQ(r.style.getFlagsB(), 0u) << TypeRecord::narrowLabel(c.value);
    }
}

TEST(StyleValueTypes, KeywordsOfTheTableMatchAndCssWideOnesCanBeRefused)
{
    // The table comes without a length, so the empty string at the end marks where it stops;
    // leaving it out would let the search run past the array.
    const wchar_t *const table[] = {L"auto", L"inherit", L""};
    TypeRecord plain(L"AUTO", nullptr);
    EXPECT_TRUE(plain.style.matchValueType(table, 0, 0));
    EXPECT_EQ(plain.style.getTokens()[0].valueType, StyleValueTypeCode::keyword);
    TypeRecord allowed(L"inherit", nullptr);
    EXPECT_TRUE(allowed.style.matchValueType(table, 0, 0));
    TypeRecord refused(L"inherit", nullptr);
    // The flag wins over the table: "inherit" is listed, yet refused.
    EXPECT_FALSE(refused.style.matchValueType(table, M::noWideKeywordsInTable, 0));
    // A quoted keyword is a string, never a keyword.
    TypeRecord quoted(L"'auto'", nullptr);
    EXPECT_FALSE(quoted.style.matchValueType(table, 0, 0));
    EXPECT_EQ(quoted.style.getTokens()[0].valueType, StyleValueTypeCode::string);
}

TEST(StyleValueTypes, RawResultsAndTheirFolding)
{
    TypeRecord quoted(L"'a'", nullptr);
    // In token mode the check looks at the token read last, so one has to be read first.
    quoted.style.nextToken();
    EXPECT_EQ(checkValueTypes(quoted.style, nullptr, M::length, O::tokenMode, nullptr), StyleValueResult::notMatched);
    EXPECT_EQ(checkValueTypes(quoted.style, nullptr, M::string, O::tokenMode, nullptr), StyleValueResult::matched);
    EXPECT_FALSE(isValid(quoted.style));  // the string path leaves the valid flag alone

    TypeRecord valid(L"10px", nullptr);
    // With options 0 the whole value is checked and the valid flag is set, unlike a match at the
    // cursor.
    EXPECT_EQ(checkValueTypes(valid.style, nullptr, M::length, 0, nullptr), StyleValueResult::matched);
    EXPECT_TRUE(isValid(valid.style));
    // A value already marked valid is not judged again: "10px" is no colour, and still the answer
    // is alreadyValid.
    EXPECT_EQ(checkValueTypes(valid.style, nullptr, M::color, 0, nullptr), StyleValueResult::alreadyValid);

    TypeRecord empty(L"", nullptr);
    EXPECT_EQ(checkValueTypes(empty.style, nullptr, M::length, O::tokenMode, nullptr), StyleValueResult::notMatched);

    // Folding turns the raw codes into a plain yes or no: 1, 3 and 4 become 1, while 2 and 5
    // become 0. It happens only with the truth option; without it the code passes through.
    for (const auto &[raw, folded] : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0}}) {
        EXPECT_EQ(foldValueTypeResult(raw, O::truth), folded) << raw;
        EXPECT_EQ(foldValueTypeResult(raw, 0), raw);
    }
}

TEST(StyleValueTypes, NotesOfAMatchedValue)
{
    struct Case {
        const wchar_t *value;
        const wchar_t *property;
        uint32_t mask;
        uint32_t options;
        bool functionArgs;
        std::vector<Expected> messages;
    };
    // With an integer mask "2.5" is accepted with a note, and where the value stands picks the
    // wording: no property gives "value", orphans gives the property's sentence, function
    // arguments give "function value". Adding number to the mask removes the note. The entity note
    // needs both the start of a reference and the semicolon after it.
    const std::vector<Case> cases = {
        {L"2.5",
         nullptr,
         M::integer,
         0,
         false,
         {{CheckMessage::cssValueNotInteger,
           L"This \"2.5\" value cannot be a floating point value. Should this be an integer value?"}}},
        {L"2e3",
         nullptr,
         M::integer,
         0,
         false,
         {{CheckMessage::cssValueNotInteger,
           L"This \"2e3\" value cannot be a scientific notation value. Should this be an integer value?"}}},
        {L"2.5",
         L"orphans",
         M::integer,
         0,
         false,
         {{CheckMessage::cssPropertyNotInteger, L"The \"orphans\" property cannot have a floating point value like "
                                                L"\"2.5\". Should this be an integer value?"}}},
        {L"2.5",
         L"f",
         M::integer,
         0,
         true,
         {{CheckMessage::cssValueNotInteger,
           L"This \"2.5\" function value cannot be a floating point value. Should this be an integer value?"}}},
        // A number where a number is wanted too, or a whole integer: nothing to say.
        {L"2.5", nullptr, M::integer | M::number, 0, false, {}},
        {L"-3", nullptr, M::integer, 0, false, {}},
        {L"1.2",
         L"z-index",
         M::number,
         O::opacityNotes | kReport,
         false,
         {{CheckMessage::cssValueOutside0to1, L"The \"z-index\" property has a value that should be between 0 and 1 "
                                              L"(inclusive). \"1.2\" is not within this range."}}},
        {L"-0.5",
         L"f",
         M::number,
         O::opacityNotes | kReport,
         true,
         {{CheckMessage::cssValueOutside0to1,
           L"This function value must be between 0 and 1 (inclusive) but \"-0.5\" is not within this range."}}},
        // Only with the report option.
        {L"1.2", L"z-index", M::number, O::opacityNotes, false, {}},
        {L"'ab'",
         nullptr,
         M::string,
         O::oneCharacter,
         false,
         {{CheckMessage::cssStringNotOneCharacter, L"This string value must be one and only one character."}}},
        {L"'a'", nullptr, M::string, O::oneCharacter, false, {}},
        {L"'&amp;'",
         nullptr,
         M::string,
         0,
         false,
         {{CheckMessage::cssStringHtmlEntities,
           L"Note that HTML entities cannot be used in a CSS <string>. This string appears to contain HTML entities. "
           L"This message is displayed up to 3 times."}}},
        // An ampersand that begins no reference, or no semicolon after it.
        {L"'a & b;'", nullptr, M::string, 0, false, {}},
        {L"'&amp'", nullptr, M::string, 0, false, {}},
    };
    for (const Case &c : cases) {
        // Each row has a reporter of its own, so a note with a limit of three starts from 0.
        TypeRecord r(c.value, c.property);
        if (c.functionArgs)
            setFunctionArgs(r.style);
        // These notes are given in quiet mode too.
        r.style.makeQuiet();
        // Notes do not change the verdict: every row here matches.
        EXPECT_TRUE(r.style.matchValueType(nullptr, c.mask, c.options)) << TypeRecord::narrowLabel(c.value);
        r.expectMessages(c.messages, c.value);
    }
}

TEST(StyleValueTypes, NegativeAndZeroValuesAreReportedThroughTheEngineAndAccepted)
{
    struct Case {
        const wchar_t *value;
        uint32_t mask;
        uint32_t options;
        bool quiet;
        int32_t number;  // 0: nothing
        // 1 when the options rule out both zero and negative values, 0 otherwise; it is compared
        // with int1 of the error.
        int32_t form;
    };
    // "-1px" with nonNegative matches and is reported as 465. Quiet silences this for lengths and
    // for a zero number, but "-5%" is still reported. A zero under noZero gives 504, with a unit
    // or without.
    const Case cases[] = {
        {L"-1px", M::length, O::nonNegative, false, 465, 0},
        {L"-1px", M::length, O::reportNegative | kReport, false, 465, 0},
        {L"-1px", M::length, O::reportNegative, true, 0, 0},
        {L"-1px", M::length, O::nonNegative, true, 0, 0},
        {L"-1", M::number, O::notNegative, false, 465, 0},
        {L"-1", M::number, 0, false, 0, 0},
        {L"-5%", M::percentage, O::nonNegative, true, 465, 0},  // the percentage path says it quietly too
        {L"-2fr", M::flex, O::nonNegative, false, 465, 0},
        {L"0px", M::length, O::noZero, false, 504, 0},
        {L"0", M::number, O::noZero, false, 504, 0},
        {L"0", M::number, O::noZero | O::notNegative | O::nonNegative, false, 504, 1},
        {L"0%", M::percentage, O::noZero, false, 504, 0},
        {L"0", M::number, O::noZero, true, 0, 0},
    };
    for (const Case &c : cases) {
        TypeRecord r(c.value, L"width");
        r.style.setQuiet(c.quiet);
        EXPECT_TRUE(r.style.matchValueType(nullptr, c.mask, c.options)) << TypeRecord::narrowLabel(c.value);
        if (c.number == 0) {
            EXPECT_TRUE(r.reporter.engineErrors.empty()) << TypeRecord::narrowLabel(c.value);
            continue;
        }
        ASSERT_EQ(r.reporter.engineErrors.size(), 1u) << TypeRecord::narrowLabel(c.value);
        const RecordedEngineError &e = r.reporter.engineErrors[0];
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.text1, L"width");
        EXPECT_EQ(e.text2, c.value);
        EXPECT_EQ(e.int1, c.form);
    }
}

TEST(StyleValueTypes, ACssWideKeywordReportedHereGoesOnToTheOtherTries)
{
    TypeRecord r(L"inherit", L"width");
    // The keyword is reported and then tried as a length, which fails, so the verdict is false;
    // the report does not end the matching.
    EXPECT_FALSE(r.style.matchValueType(nullptr, M::reportWideKeyword | M::length, 0));
    ASSERT_EQ(r.reporter.engineErrors.size(), 1u);
    EXPECT_EQ(r.reporter.engineErrors[0].number, 388);
    TypeRecord allowed(L"unset", L"width");
    // With wideKeywords in the mask as well the keyword matches, and the report is still made.
    EXPECT_TRUE(allowed.style.matchValueType(nullptr, M::reportWideKeyword | M::wideKeywords, 0));
    EXPECT_EQ(allowed.reporter.engineErrors.size(), 1u);
}

TEST(StyleValueTypes, RangesOfNumbersAndPercentages)
{
    struct Case {
        const wchar_t *value;
        uint32_t mask;
        double minimum, maximum;
        // 0x1 turns on the minimum and 0x2 the maximum; a limit whose bit is not set is ignored,
        // like the 0 given as maximum for "-1%".
        uint32_t bounds;  // range flags
        bool quiet;
        bool ok;
        const wchar_t *text;  // null: nothing said
    };
    // The maximum is inclusive: "1" passes 0 to 1 without a message. An outside number is accepted
    // and reported, quiet or not. An outside percentage is reported and accepted too, but in quiet
    // mode it is refused without a word. The texts drop the fraction of a limit, so 0.9 is shown
    // as 0 and 255.7 as 255.
    const Case cases[] = {
        {L"1.5", M::number, 0, 1, 0x3, false, true,
         L"The value \"1.5\" is invalid. This value must be a number between 0 and 1."},
        {L"1.5", M::number, 0, 1, 0x3, true, true,
         L"The value \"1.5\" is invalid. This value must be a number between 0 and 1."},
        {L"-1", M::number, 0.9, 0, 0x1 | 0x4, false, true,
         L"The value \"-1\" is invalid. This value must be an integer or floating point number greater or equal to 0."},
        {L"1e300", M::number, 0, 255.7, 0x2, false, true,
         L"The value \"1e300\" is invalid. This value must be a number less than or equal to 255."},
        {L"1", M::number, 0, 1, 0x3, false, true, nullptr},
        {L"150%", M::percentage, 0, 100, 0x3, false, true,
         L"The value \"150%\" is invalid. This value must be a percentage greater than or equal to 0% and less than "
         L"or equal to 100%."},
        {L"150%", M::percentage, 0, 100, 0x3, true, false, nullptr},
        {L"-1%", M::percentage, 0, 0, 0x1, false, true,
         L"The value \"-1%\" is invalid. This value must be a percentage greater or equal to 0%."},
        {L"50%", M::percentage, 0, 100, 0x3, true, true, nullptr},
    };
    for (const Case &c : cases) {
        TypeRecord r(c.value, nullptr);
        r.style.setQuiet(c.quiet);
        StyleValueRange range;
        // The range is both input and output: the low bits are set here, and the matcher adds bits
        // of its own, which are read after the call.
        range.flags = c.bounds;
        range.minimum = c.minimum;
        range.maximum = c.maximum;
        EXPECT_EQ(r.style.matchValueType(nullptr, c.mask, 0, &range), c.ok) << TypeRecord::narrowLabel(c.value);
        if (c.text == nullptr) {
            r.expectMessages({}, c.value);
        } else {
            r.expectMessages(
                {{c.mask == M::number ? CheckMessage::cssNumberOutsideRange : CheckMessage::cssPercentageOutsideRange,
                  c.text}},
                c.value);
        }
        // These two bits are set for percentages whether or not the value fits; masking leaves out
        // the limit bits given above.
        if (c.mask == M::percentage) {
            EXPECT_EQ(range.flags & 0xC0, 0xC0u);
        }
    }
    StyleValueRange zero;
    TypeRecord length(L"0", nullptr);
    EXPECT_TRUE(length.style.matchValueType(nullptr, M::length, 0, &zero));
    EXPECT_TRUE(zero.matchedZeroLength());
    // The exact comparison shows that a new range starts without bits and that only 0x8 was added.
    EXPECT_EQ(zero.flags, 0x8u);
}

TEST(StyleValueTypes, OpacityNotesAreCountedPerDocument)
{
    RecordingValueReporter reporter;
    for (int i = 0; i < 5; ++i) {
        StyleObject style(&reporter);
        style.setValue(placedText(L"1.2"));
        // The capital does not matter for finding the property, and the message keeps the spelling
        // given.
        style.setPropertyNameText(L"Opacity");
        EXPECT_TRUE(style.matchValueType(nullptr, M::number, O::opacityNotes | kReport));
    }
    // Five matches, three messages: the last two values are still accepted.
    ASSERT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssOpacityOutside0to1);
    EXPECT_EQ(reporter.messages[0].text,
              L"The \"Opacity\" property has a value outside the range of 0.0 to 1.0. While this is technically valid, "
              L"the number will be clamped to the range of 0.0 to 1.0. This message is displayed up to 3 times.");
    StyleObject flood(&reporter);
    flood.setValue(placedText(L"-1"));
    flood.setPropertyNameText(L"flood-opacity");
    EXPECT_TRUE(flood.matchValueType(nullptr, M::number, O::opacityNotes | kReport));
    // A note of another kind for flood-opacity, which appears although the opacity note has used
    // up its three showings.
    EXPECT_EQ(reporter.messages.back().message, CheckMessage::cssFloodOpacityOutside0to1);
}

TEST(StyleValueTypes, ABackgroundImageMayBeAVariable)
{
    TypeRecord image(L"var(--a) x", L"background-image");
    // The mask asks for a string only, and var() still passes for background-image. One token is
    // taken; "x" stays for the next try.
    EXPECT_TRUE(image.style.matchValueType(nullptr, M::string, 0));
    EXPECT_EQ(image.style.getPos(), 1u);
    TypeRecord other(L"var(--a)", L"width");
    EXPECT_FALSE(other.style.matchValueType(nullptr, M::string, 0));
    EXPECT_EQ(other.style.getPos(), 0u);
}

TEST(StyleValueTypes, RepeatedValuesStopAtTheFirstMisfitAndKeepTheirMinimum)
{
    struct Case {
        const wchar_t *value;
        // A maximum of 0 means no upper limit, which is why the first row takes all three lengths.
        uint64_t minimum, maximum;
        bool ok;
        uint64_t pos;
    };
    // With a maximum of 2 the run stops at position 2 and still succeeds, leaving "3px". In "1px
    // red" one length fits but two are needed, so the call fails and the cursor is back at 0
    // instead of staying at 1.
    const Case cases[] = {
        {L"1px 2px 3px red", 1, 0, true, 3}, {L"1px 2px 3px", 1, 2, true, 2}, {L"1px 2px", 1, 1, true, 1},
        {L"1px red", 2, 0, false, 0},        {L"red 1px", 1, 0, false, 0},
    };
    for (const Case &c : cases) {
        TypeRecord r(c.value, nullptr);
        EXPECT_EQ(r.style.matchValueTypeRepeat(nullptr, M::length, c.minimum, c.maximum, O::probe), c.ok)
            << TypeRecord::narrowLabel(c.value);
        EXPECT_EQ(r.style.getPos(), c.pos) << TypeRecord::narrowLabel(c.value);
    }
}

class ClfHost : public StyleRunnerHost {
public:
    bool isClfOn() const override { return true; }
};

TEST(StyleValueTypes, TextModeChecksTheValueAndReportsWhatFails)
{
    ClfHost host;
    TypeRecord wide(L"800px", nullptr);
    wide.style.nextToken();
    // A width over 760 is a note, not a refusal: the result stays matched.
    EXPECT_EQ(checkValueTypes(wide.style, nullptr, M::length, O::clfWidth | O::tokenMode, nullptr, &host),
              StyleValueResult::matched);
    ASSERT_EQ(wide.reporter.messages.size(), 1u);
    EXPECT_EQ(wide.reporter.messages[0].message, CheckMessage::cssClfWidthOver760);
    TypeRecord narrowWidth(L"760px", nullptr);
    checkValueTypes(narrowWidth.style, nullptr, M::length, O::clfWidth, nullptr, &host);
    EXPECT_TRUE(narrowWidth.reporter.messages.empty());

    // A known property: the invalid-value report words it.
    TypeRecord known(L"red", L"width");
    EXPECT_EQ(checkValueTypes(known.style, nullptr, M::length, kReport, nullptr), StyleValueResult::notMatched);
    ASSERT_EQ(known.reporter.engineErrors.size(), 1u);
    // The recorder stores an invalid-value report as number 0, which tells it apart from a
    // numbered engine error.
    EXPECT_EQ(known.reporter.engineErrors[0].number, 0);
    // Not with the probe option.
    TypeRecord probe(L"red", L"width");
    checkValueTypes(probe.style, nullptr, M::length, kReport | O::probe, nullptr);
    EXPECT_TRUE(probe.reporter.engineErrors.empty());

    // expression(): counted, or always in standards-compliant mode.
    RecordingValueReporter reporter;
    for (int i = 0; i < 4; ++i) {
        StyleObject style(&reporter);
        // Capitals and a space before the parenthesis must still be recognised as expression().
        style.setValue(placedText(L"EXPRESSION (a + b)"));
        style.setPropertyNameText(L"x-unknown");
        EXPECT_EQ(checkValueTypes(style, nullptr, M::length, kReport, nullptr), StyleValueResult::notMatched);
    }
    // Four uses and a limit of three. The engine errors checked next stay empty, since this
    // message takes the place of the invalid-value report.
    EXPECT_EQ(reporter.messages.size(), 3u);
    EXPECT_TRUE(reporter.engineErrors.empty());
    reporter.standards = true;
    StyleObject strict(&reporter);
    strict.setValue(placedText(L"expression (1)"));
    checkValueTypes(strict, nullptr, M::length, kReport, nullptr);
    EXPECT_EQ(reporter.messages.back().message, CheckMessage::cssExpressionValue);
}

TEST(StyleValueTypes, AFailureForANameTheDatabaseDoesNotKnowListsWhatWasAcceptable)
{
    const wchar_t *const sizes[] = {L"auto", L"none", L""};
    // Needed for the suggestion: "centre" leads to "center" only where the table holds it, so the
    // same word against sizes gets none.
    const wchar_t *const alignments[] = {L"center", L"left", L""};
    // "Italics" is matched to "italic" here; the suggestion shows the word in small letters and
    // the sentence after it keeps the capital.
    const wchar_t *const slants[] = {L"italic", L"oblique", L""};
    struct Case {
        const wchar_t *value;
        const wchar_t *name;
        const wchar_t *const *keywords;
        uint32_t mask;
        uint32_t options;
        const wchar_t *text;
    };
    // The sentence lists the keywords in quotes and then the types of the mask. One entry gives
    // "the following value:", two are joined with "or", three or more take commas. Length together
    // with angle, time, frequency and resolution shrinks to one <dimension> entry, while angle and
    // time alone stay separate. nonNegative changes the words for the length, not for the number.
    const Case cases[] = {
        {L"red", L"x-size", sizes, M::length | M::percentage, 0,
         L"The \"x-size\" property has an invalid value \"red\". This property must have one of the following "
         L"values: \"auto\", \"none\", a valid length, or a valid percent."},
        {L"red", L"x-size", nullptr, M::length, 0,
         L"The \"x-size\" property has an invalid value \"red\". This property must have the following value: a "
         L"valid length."},
        {L"red", L"x-size", nullptr, M::length | M::number, O::nonNegative,
         L"The \"x-size\" property has an invalid value \"red\". This property must have one of the following "
         L"values: a non-negative length or a valid number."},
        {L"red", L"x-size", nullptr, M::length | M::angle | M::time | M::frequency | M::resolution | M::integer, 0,
         L"The \"x-size\" property has an invalid value \"red\". This property must have one of the following "
         L"values: a valid <dimension> (like a <length>, <time>, <frequency>, <resolution>, etc) or a valid "
         L"integer."},
        {L"red", L"x-size", nullptr, M::angle | M::time | M::string, O::oneCharacter,
         L"The \"x-size\" property has an invalid value \"red\". This property must have one of the following "
         L"values: a valid angle, a quoted single-character string, or a valid time."},
        {L"red", L"x-src", nullptr, M::url | M::image, O::descriptor,
         L"The \"x-src\" descriptor has an invalid value \"red\". This descriptor must have one of the following "
         L"values: a valid url(), a valid image, or a valid URI."},
        // The suggestions come first.
        {L"centre", L"x-align", alignments, 0, 0,
         L"Should this be \"center\" instead of \"centre\"? The \"x-align\" property has an invalid value "
         L"\"centre\". This property must have one of the following values: \"center\" or \"left\"."},
        {L"Italics", L"x-slant", slants, 0, 0,
         L"Should this be \"italic\" instead of \"italics\"? The \"x-slant\" property has an invalid value "
         L"\"Italics\". This property must have one of the following values: \"italic\" or \"oblique\"."},
        {L"centre", L"x-size", sizes, 0, 0,
         L"The \"x-size\" property has an invalid value \"centre\". This property must have one of the following "
         L"values: \"auto\" or \"none\"."},
        // The value meant, by the property's name.
        {L"none", L"x-color", nullptr, M::color, 0,
         L"Should this be \"transparent\" instead of \"none\"? The \"x-color\" property has an invalid value "
         L"\"none\". This property must have the following value: a valid color."},
    };
    for (const Case &c : cases) {
        TypeRecord r(c.value, c.name);
        EXPECT_EQ(checkValueTypes(r.style, c.keywords, c.mask, kReport | c.options, nullptr),
                  StyleValueResult::notMatched);
        ASSERT_EQ(r.reporter.engineErrors.size(), 1u) << TypeRecord::narrowLabel(c.value);
        EXPECT_EQ(r.reporter.engineErrors[0].number, 0);
        // text1 is the wording composed for a name the database does not know; the recorder leaves
        // it empty when the report brings no text.
        EXPECT_EQ(r.reporter.engineErrors[0].text1, c.text) << TypeRecord::narrowLabel(c.text);
    }

    // Quiet, or a value of var(): nothing.
    TypeRecord quiet(L"red", L"x-size");
    {
        // Quiet lasts as long as the guard, so the check must stand inside these braces.
        StyleObjectQuietGuard guard(quiet.style);
        checkValueTypes(quiet.style, nullptr, M::length, kReport, nullptr);
    }
    TypeRecord variable(L"var(--a)", L"x-size");
    // The real value is only known after substitution, so a failed match says nothing about it.
    checkValueTypes(variable.style, nullptr, M::length, kReport, nullptr);
    EXPECT_TRUE(quiet.reporter.engineErrors.empty());
    EXPECT_TRUE(variable.reporter.engineErrors.empty());
}

TEST(StyleValueTypes, PlaceholdersAndFilteredTextAreNotJudged)
{
    struct Case {
        const wchar_t *value;
        bool placeholders;
        const wchar_t *excludedBy;
        // The code before folding; imageRoot counts as a match and excluded as a failure in the
        // cursor form.
        int raw;
        bool matched;
    };
    // "{size}" is let through only when placeholders are on, and becomes an ordinary misfit
    // without them. "10px" holds neither a brace nor "zz", so the settings do not touch it.
    const Case cases[] = {
        {L"{size}", true, L"", StyleValueResult::imageRoot, true},
        {L"{size}", false, L"", StyleValueResult::notMatched, false},
        {L"zzlink", false, L"zz", StyleValueResult::excluded, false},
        {L"10px", true, L"zz", StyleValueResult::matched, true},
    };
    for (const Case &c : cases) {
        TypeRecord raw(c.value, L"x-size");
        raw.reporter.placeholders = c.placeholders;
        raw.reporter.excludedBy = c.excludedBy;
        raw.style.nextToken();
        EXPECT_EQ(checkValueTypes(raw.style, nullptr, M::length, O::tokenMode | O::probe, nullptr), c.raw)
            << TypeRecord::narrowLabel(c.value);
        TypeRecord cursor(c.value, L"x-size");
        cursor.reporter.placeholders = c.placeholders;
        cursor.reporter.excludedBy = c.excludedBy;
        EXPECT_EQ(cursor.style.matchValueType(nullptr, M::length, kReport), c.matched)
            << TypeRecord::narrowLabel(c.value);
        EXPECT_TRUE(cursor.reporter.engineErrors.empty());
    }
}

TEST(StyleValueTypes, AGrammarsFirstDecidedTryKeepsItsNoteUntilAnotherTryTakesTheToken)
{
    // The first try that saw what the token is keeps its note; a later try's note is not added.
    TypeRecord first(L"10pxx", nullptr);
    EXPECT_FALSE(first.style.matchValueType(nullptr, M::length, 0));
    // The second try fails too but does not replace or join the note, so the count stays 1 and the
    // number is still the length's.
    EXPECT_FALSE(first.style.matchValueType(nullptr, M::number, 0));
    ASSERT_EQ(first.style.pendingNoteCount(), 1u);
    EXPECT_EQ(pendingNoteNumber(first.style, 0), 328);
    EXPECT_FALSE(isValid(first.style));
    // A token a later try takes has no note left.
    TypeRecord taken(L"1fr 2", nullptr);
    EXPECT_FALSE(taken.style.matchValueType(nullptr, M::length, 0));
    // "1fr" is a number with a unit no length has, and the note waits in case no other type takes
    // the token.
    EXPECT_EQ(pendingNoteNumber(taken.style, 0), 325);
    // The flex try takes the token, which drops the note of the length try before it.
    EXPECT_TRUE(taken.style.matchValueType(nullptr, M::flex, 0));
    EXPECT_EQ(taken.style.pendingNoteCount(), 0u);
    // The next token may leave one of its own.
    EXPECT_FALSE(taken.style.matchValueType(nullptr, M::length, 0));
    EXPECT_EQ(pendingNoteNumber(taken.style, 0), 330);
    // A quiet try, a colour's "no colour at all" and a length's "no number" leave none.
    TypeRecord quiet(L"10pxx", nullptr);
    {
        const StyleObjectQuietGuard guard(quiet.style);
        EXPECT_FALSE(quiet.style.matchValueType(nullptr, M::length, 0));
    }
    TypeRecord word(L"foo", nullptr);
    // "foo" is neither a number nor a colour at all, so neither try has anything useful to tell.
    EXPECT_FALSE(word.style.matchValueType(nullptr, M::length | M::color, 0));
    EXPECT_EQ(quiet.style.pendingNoteCount() + word.style.pendingNoteCount(), 0u);
}

TEST(StyleValueTypes, APercentageIsWrittenWithItsSignOrComputedByANotation)
{
    struct Case {
        const wchar_t *value;
        uint32_t mask;
        bool ok;
        uint8_t type;
        int32_t note;  // the note a grammar's try leaves, or -1
    };
    // "calc(var(--share))" fits with no type recorded, since what it gives is unknown until
    // substitution. "+.5e1%" shows sign, missing leading zero and exponent in one number. "5"
    // against both types is taken as a number, for want of the "%".
    const Case cases[] = {
        {L"50%", M::percentage, true, StyleValueTypeCode::percentage, -1},
        {L"+.5e1%", M::percentage, true, StyleValueTypeCode::percentage, -1},
        {L"calc(50%)", M::percentage, true, StyleValueTypeCode::percentage, -1},
        {L"calc(var(--share))", M::percentage, true, 0, -1},
        // A percentage with text after its sign: the try tells what it saw.
        {L"10%px", M::percentage, false, 0, 335},
        // Without "%" the token is another type's to judge; "auto" shows no number at all.
        {L"10px", M::percentage, false, 0, -1},
        {L"10px", M::length | M::percentage, true, StyleValueTypeCode::length, -1},
        {L"auto", M::percentage, false, 0, -1},
        {L"5", M::percentage | M::number, true, StyleValueTypeCode::number, -1},
    };
    for (const Case &c : cases) {
        TypeRecord r(c.value, nullptr);
        EXPECT_EQ(r.style.matchValueType(nullptr, c.mask, 0), c.ok) << TypeRecord::narrowLabel(c.value);
        EXPECT_EQ(r.style.getTokens()[0].valueType, c.type) << TypeRecord::narrowLabel(c.value);
        // With no note pending the number read is -1, so the same column serves rows with and
        // without one.
        EXPECT_EQ(pendingNoteNumber(r.style, 0), c.note) << TypeRecord::narrowLabel(c.value);
        EXPECT_EQ(r.style.pendingNoteCount(), c.note < 0 ? 0u : 1u) << TypeRecord::narrowLabel(c.value);
    }
    // Checked for the value, a token that is no percentage leaves the note that says why.
    for (const auto &[value, note] : std::vector<std::pair<const wchar_t *, int32_t>>{{L"10px", 332}, {L"auto", 384}}) {
        TypeRecord r(value, nullptr);
        // Options 0 check the value itself instead of trying a token at the cursor. "10px" left no
        // note in the table above, and here it leaves 332.
        EXPECT_EQ(checkValueTypes(r.style, nullptr, M::percentage, 0, nullptr), StyleValueResult::notMatched);
        EXPECT_EQ(pendingNoteNumber(r.style, 0), note) << TypeRecord::narrowLabel(value);
    }
}

TEST(StyleValueTypes, ATimeIsRecordedAsExpected)
{
    TypeRecord time(L"1s", nullptr);
    ASSERT_TRUE(time.style.matchValueType(nullptr, M::time, 0));
    const StyleValueToken *token = time.style.firstToken();
    ASSERT_NE(token, nullptr);
    // A matched time records the type twice, as what was found and as what was expected.
    EXPECT_EQ(token->expectedType, StyleValueTypeCode::time);
    EXPECT_EQ(token->valueType, StyleValueTypeCode::time);
    // How expectations combine is the calc engine's rule, tested with it.
}

}  // namespace
