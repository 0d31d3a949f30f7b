// The media query and source size grammars, through a reporter that records what they raise.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "css/syntax/QueryGrammar.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleQueryValues.h"
#include "css/values/StyleValueRunner.h"
#include "engine/CheckReport.h"
#include "engine/MessageTable.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

// The grammar's values are judged by the value recognisers, as in a run.
const bool recogniserInstalled = (installQueryValueRecogniser(), true);

// report() files a row of type 2 as a warning and any other type as an error. errorIds() rests on
// this split.
enum Kind { error, warning };

// One message, kept in the order raised. For messages the grammar places itself, begin and end
// bound the blamed words in the checked text, so substr(begin, end - begin) gives them back. Value
// messages passed on by recogniseQueryValue have begin equal to end.
struct Raised {
    Kind kind;
    int32_t id;  // engine errors: their number
    std::wstring text;
    size_t begin, end;
};

// Records each message as its row composes it.
class RecordingReporter : public StyleReporter {
public:
    using StyleReporter::engineError;
    using StyleReporter::report;

    // An id of -1 means the caller gave none, and the row's own number is taken instead. Where a
    // case below expects -1 from this path, the row has no number either. The text is composed at
    // once with the current links setting, so links must be set before the check runs.
    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const MessageTable::Row &row = MessageTable::check(message);
        raised.push_back({row.type == 2 ? warning : error, id != -1 ? id : row.msgId,
                          composeCheckMessage(message, args, parts, links).getString(), place.begin, place.end});
        return 0;
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        // text1 may be null, and a std::wstring must not be built from a null pointer, so an empty
        // text takes its place.
        raised.push_back({error, number, words.text1 != nullptr ? words.text1 : L"", place.begin, place.end});
    }
    // Answers from the public flags, which a test sets before the check. Any question without a
    // case here is answered false, so its behaviour stays off in these tests.
    bool holds(StyleRunQuestion question) const override
    {
        switch (question) {
        case StyleRunQuestion::compatibilityNotes: return notes;
        case StyleRunQuestion::accessibilityChecking: return accessibility;
        case StyleRunQuestion::referenceLinks: return links;
        case StyleRunQuestion::retiredMediaTypesReported: return retiredTypesReported;
        default: return false;
        }
    }
    // Only notes the function's span and whether it came from a supports condition. Its arguments
    // are not judged here, so a case such as style(--x: 1) raises nothing.
    void checkQueryFunction(size_t begin, size_t end, bool supports, bool) override
    {
        functions.push_back({begin, end, supports});
    }
    // Keeps the stretch from the first letter of the name to the end of the value and drops the
    // two positions between. For "(--x: calc(1px + 2px))" that is 1 to 21.
    void queueConditionDeclaration(size_t nameBegin, size_t, size_t, size_t valueEnd) override
    {
        declarations.push_back({nameBegin, valueEnd});
    }
    // Knows two properties only. That is why the bare style condition "color" holds in the tests
    // while "nonsense" does not. A test that relies on another bare property name has to add it
    // here.
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override
    {
        return kind == StyleNameKind::property && (name == L"color" || name == L"display");
    }
    // While reporting, the value recognisers on a record of the piece; what they say is kept
    // with the grammar's own messages (engine errors and invalid values as errors of number 0).
    bool recogniseQueryValue(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end,
                             size_t &found) override
    {
        // The piece is copied into a record of its own, so positions found there count from the
        // piece's start and need begin added to them.
        ValueRecord record(std::wstring(text.substr(begin, end - begin)).c_str());
        StyleValueDepth &depth = ::valueDepth(record.style);
        size_t taken = 0;
        {
            const StyleDeclarationScope scope(depth, &record.style);
            taken = ::recogniseQueryValue(record.style, kind);
        }
        for (const RecordedValueMessage &m : record.reporter.messages) {
            const MessageTable::Row &row = MessageTable::check(m.message);
            // Columns count from 1 within the piece: column 1 of a piece starting at 8 gives 8 + 1
            // - 1 = 8. A column of 0 or less falls back to the piece's start.
            const size_t at = m.column > 0 ? begin + static_cast<size_t>(m.column) - 1 : begin;
            raised.push_back({row.type == 2 ? warning : error, m.id >= 0 ? m.id : row.msgId, m.text, at, at});
        }
        for (const RecordedEngineError &e : record.reporter.engineErrors)
            raised.push_back({error, e.number, e.text1, begin, end});
        // npos has to pass through unchanged. Adding begin would wrap it round: npos + 8 is 7,
        // which looks like a real position.
        found = taken == std::wstring_view::npos ? taken : begin + taken;
        return true;
    }
    // A name not seen before starts at 0, and the new total is returned. The totals belong to this
    // reporter, so a test of a message limit must run all its checks through one reporter; a fresh
    // one starts counting again.
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override { return counters[name] += delta; }
    StyleAccessibilityOptions accessibilityOptions() const override { return options; }

    // Warnings are left out, so an empty result still allows warnings in raised.
    std::vector<int32_t> errorIds() const
    {
        std::vector<int32_t> ids;
        for (const Raised &r : raised) {
            if (r.kind == error)
                ids.push_back(r.id);
        }
        return ids;
    }
    // Gives the first message with this id, or null. The pointer leads into raised and may dangle
    // once another message is pushed, so it has to be fetched again after a further check.
    const Raised *find(int32_t id) const
    {
        for (const Raised &r : raised) {
            if (r.id == id)
                return &r;
        }
        return nullptr;
    }

    std::vector<Raised> raised;
    std::map<std::wstring, int64_t> counters;
    bool links = false;
    bool notes = false;
    bool accessibility = false;
    struct Function {
        size_t begin, end;
        bool supports;
    };
    std::vector<Function> functions;
    std::vector<std::pair<size_t, size_t>> declarations;
    bool retiredTypesReported = false;
    StyleAccessibilityOptions options;
};

std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

TEST(MediaQueryLists, ValidListsRaiseNoError)
{
    // Covers letter case, spacing, both range forms, ratios, resolutions and empty lists. Only
    // errors count against an entry, so a feature that merely draws a warning, such as
    // device-width, may stand here.
    const wchar_t *const lists[] = {
        L"screen",
        L"  screen",
        L"all",
        L"not screen",
        L"only screen",
        L"SCREEN AND (MIN-WIDTH: 400PX)",
        L"screen and (min-width: 400px)",
        L"screen and (min-width:400px)",
        L"screen and ( min-width : 400px )",
        L"screen   and (min-width: 400px) and   (max-width: 600px)",
        L"screen and (min-width: 400px), print",
        L"(min-width: 0)",
        L"(min-width: .0)",
        L"(color: 2)",
        L"(color)",
        L"not (color)",
        L"(height: -5px)",
        L"(400px <= width <= 700px)",
        L"(600px = width)",
        L"(width >= 600px)",
        L"(width > calc(10em + 4px))",
        L"(aspect-ratio: 16/9)",
        L"(aspect-ratio: 16 / 9)",
        L"(resolution: 2x)",
        L"(resolution: infinite)",
        L"(min-resolution: 1.5dppx)",
        L"(hover: hover)",
        L"(prefers-color-scheme: dark)",
        L"(orientation: landscape)",
        L"(device-width: 0)",
        L"((color) or (hover: none)) and (width < 40em)",
        L"(foo bar) and (color)",
        L"(-webkit-min-device-pixel-ratio: 2)",
        L"print and (-ms-high-contrast: active)",
        L"",
        L"   ",
        // A function notation is <general-enclosed>: a condition of its own, which matches nothing.
        L"size(x)",
        L"not size(x)",
        L"screen, size(x)",
        L"size(x) and (color)",
    };
    for (const wchar_t *list : lists) {
        RecordingReporter reporter;
        EXPECT_TRUE(checkMediaQueryList(list, 0, reporter)) << narrow(list);
        // raised[0] is read only when the expectation fails, and then at least one message exists.
        // It is the first message of either kind, so it may be a warning that came before the
        // error.
        EXPECT_TRUE(reporter.errorIds().empty()) << narrow(list) << ": " << narrow(reporter.raised[0].text);
    }
}

// The answer and the error are separate: "screen and" raises 2019022502 and is still answered with
// true. A caller cannot take true to mean that nothing was raised.
struct ErrorCase {
    const wchar_t *list;
    bool valid;       // the grammar's answer
    int32_t firstId;  // the first error raised
};

TEST(MediaQueryLists, FaultsGiveTheirError)
{
    // Only the first error of each list is compared, so later ones may follow. The rows answered
    // with false all start with 2019070604. The rows expecting -1 are values that the feature does
    // not take, such as a length without its unit.
    const ErrorCase cases[] = {
        {L"screen and", true, 2019022502},
        {L"only", true, 2019022501},
        {L"not", true, 2019022501},
        {L"alla", true, 2019022601},
        {L"PROJECT\u0130ON", true, 2019022601},  // no case folding beyond ASCII
        {L"notscreen", true, 2019022601},
        {L"screen and(min-width: 400px)", true, 390},  // "and(" is a function: text left over
        {L"screen and (min-width: 400px;)", true, 2019022502},
        {L"screen and (min-width: 400uu)", true, 2010020207},
        {L"screen and (min-width: 400)", true, -1},
        {L"screen and (min-width: 400dpi)", true, -1},
        {L"screen and (color: 1em)", true, -1},
        {L"screen and (min-width: 400px) and", true, 2019022503},
        {L"(min-width: 600px) and (hover: hover) or (color)", true, 2019022504},
        {L"screen and (color) or (hover: hover)", true, 2019022504},
        {L"(400px <= width >= 700px)", true, 2019022802},
        {L"(400px < width <)", true, 2019022801},
        {L"(400px <)", true, 2019022800},
        {L"(width >)", true, 2019022602},  // then read as <general-enclosed>
        {L"screen and ()", true, 2017071000},
        {L"(min-hover)", true, 2010020202},
        {L"(scan)", true, 2024022004},
        {L"(min-width >= 600px)", true, 2019022700},
        {L"(width:: 10px)", true, 2019070619},
        {L"(resolution: 2)", true, -1},
        {L"(grid: 2)", true, -1},
        {L"(device-width: -5px)", true, -1},
        {L"(block-size: 5px)", true, 2010020202},  // a size feature of containers only
        {L"(-moz-max-device-pixel-ratio: 2)", true, 2013121901},
        {L"only (color)", false, 2019070604},
        {L"(1 2)", false, 2019070604},
        {L"(}) and (color)", false, 2019070604},
        {L"1px", false, 2019070604},
        {L", screen", false, 2019070604},
        {L"screen,", true, 390},
    };
    for (const ErrorCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_EQ(checkMediaQueryList(c.list, 0, reporter), c.valid) << narrow(c.list);
        const std::vector<int32_t> ids = reporter.errorIds();
        // Ends the test here if nothing was raised, since ids[0] below needs an element.
        ASSERT_FALSE(ids.empty()) << narrow(c.list);
        EXPECT_EQ(ids[0], c.firstId) << narrow(c.list) << ": " << narrow(reporter.raised[0].text);
    }
}

struct FeatureValueCase {
    const wchar_t *list;
    bool invalid;  // the feature's invalid-value error; otherwise no error at all
};

TEST(MediaFeatures, ValuesAreJudgedByTheValueRecognisers)
{
    // Pairs set close values against each other. For instance, (width: 0) needs no unit but
    // (min-width: 400) does; (grid: 1) holds but (grid: 2) does not; (color: 1e1) is refused
    // although it equals 10, because an integer is written without an exponent.
    const FeatureValueCase cases[] = {
        {L"(aspect-ratio: 16/9)", false},
        {L"(aspect-ratio: 16 / 9)", false},
        {L"(aspect-ratio: 1.5/1)", false},
        {L"(min-aspect-ratio: 2)", false},
        {L"(width: 10q)", false},
        {L"(width: 1cqmin)", false},
        {L"(width: 1dvh)", false},
        {L"(width: calc(10px + 1em))", false},
        {L"(width: 0)", false},
        {L"(height: -5px)", false},
        {L"(min-width: 400)", true},
        {L"(device-width: -5px)", true},
        {L"(color: 3)", false},
        {L"(color: 1.5)", true},
        {L"(color: 1e1)", true},
        {L"(color: -1)", true},
        {L"(monochrome: 0)", false},
        {L"(grid: 1)", false},
        {L"(grid: 2)", true},
        {L"(grid: 0.0)", true},
        {L"(horizontal-viewport-segments: 2)", false},
        {L"(resolution: 2x)", false},
        {L"(min-resolution: 1.5dppx)", false},
        {L"(max-resolution: 96dpi)", false},
        {L"(resolution: 118dpcm)", false},
        {L"(resolution: infinite)", false},
        {L"(resolution: 2)", true},
        {L"(resolution: 2deg)", true},
        {L"(-webkit-min-device-pixel-ratio: 1.5)", false},
        {L"(min-device-pixel-ratio: -1)", true},
    };
    for (const FeatureValueCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_TRUE(checkMediaQueryList(c.list, 0, reporter)) << narrow(c.list);
        // An invalid row needs exactly one invalid-value message, and other errors beside it are
        // not looked at. A valid row must have no error at all, whatever its wording.
        size_t invalid = 0, errors = 0;
        for (const Raised &r : reporter.raised) {
            // Matched by its words because this message carries the id -1, which other messages
            // could share.
            invalid += r.text.find(L"has an invalid value") != std::wstring::npos ? 1 : 0;
            errors += r.kind == error ? 1 : 0;
        }
        EXPECT_EQ(invalid, c.invalid ? 1u : 0u) << narrow(c.list);
        if (!c.invalid) {
            EXPECT_EQ(errors, 0u) << narrow(c.list) << ": " << narrow(reporter.raised[0].text);
        }
    }
}

TEST(MediaFeatures, TheRecognisersSpeakForTheValuesTheyJudge)
{
    // What is wrong inside calc() is the calc() check's to say; the feature stands.
    RecordingReporter calc;
    const std::wstring list = L"(min-width: calc(foo))";
    EXPECT_TRUE(checkMediaQueryList(list, 0, calc));
    ASSERT_FALSE(calc.errorIds().empty());
    // In this list calc starts at 12 and the feature name at 1, so the first message has to point
    // into the value and not at the feature.
    EXPECT_GE(calc.raised[0].begin, list.find(L"calc"));

    // A single-number ratio has limited support.
    RecordingReporter single;
    single.notes = true;
    checkMediaQueryList(L"(aspect-ratio: 2)", 0, single);
    ASSERT_FALSE(single.raised.empty());
    // Takes the last message, as other feature notes may come before it once notes is on.
    EXPECT_NE(single.raised.back().text.find(L"single <number>"), std::wstring::npos);

    // A feature its parenthesis does not close is not checked: "16" is not the value here.
    RecordingReporter zero;
    zero.notes = true;
    EXPECT_TRUE(checkMediaQueryList(L"(aspect-ratio: 16/0)", 0, zero));
    for (const Raised &r : zero.raised)
        EXPECT_EQ(r.text.find(L"<ratio>"), std::wstring::npos) << narrow(r.text);
}

TEST(MediaFeatures, WithoutAnInstalledRecogniserNothingIsAValue)
{
    // The recogniser is one setting for the whole process. It has to be installed again before
    // this test ends, or every value in later tests would be refused.
    setQueryValueRecogniser(nullptr);
    EXPECT_EQ(recogniseQueryValueQuietly(QueryValueKind::length, L"(width: 1px)", 8, 11), std::wstring_view::npos);
    installQueryValueRecogniser();
    // The answer is a position in the whole text and not a length: "1px" runs from 8 to 11, so
    // taking all of it gives 11.
    EXPECT_EQ(recogniseQueryValueQuietly(QueryValueKind::length, L"(width: 1px)", 8, 11), 11u);
    EXPECT_EQ(recogniseQueryValueQuietly(QueryValueKind::ratio, L"(a: 4 / 3)", 4, 9), 9u);
    // A ratio with 0 as its second number is not taken whole. Reading stops before the slash: the
    // 4 stands at 4, the blank at 5, and 6 is returned.
    EXPECT_EQ(recogniseQueryValueQuietly(QueryValueKind::ratio, L"(a: 4 / 0)", 4, 9), 6u);
}

// The memo asks the recogniser once per kind and value text, and answers in each caller's text.
TEST(MediaFeatures, TheMemoAnswersAsTheRecogniserOncePerValue)
{
    // Static, so that the lambda can reach it without a capture. Since it outlives one run of the
    // test, it has to be cleared first, or a repeated run would find the old entries.
    static std::vector<std::wstring> asked;
    asked.clear();
    // Sees the bare value without its surroundings and answers with a length within it.
    // value.back() needs at least one character, so this relies on the memo not asking about an
    // empty value.
    setQueryValueRecogniser([](QueryValueKind kind, std::wstring_view value) -> size_t {
        asked.emplace_back(value);
        if (kind == QueryValueKind::ratio)
            return value.size() > 1 ? 1 : std::wstring_view::npos;  // takes the first character only
        return value.back() == L'x' ? value.size() : std::wstring_view::npos;
    });
    QueryValueMemo memo;
    struct Case {
        QueryValueKind kind;
        std::wstring_view text;
        size_t begin, end, answer;
    };
    // The second row finds the value of the first at another place: the remembered length 3 added
    // to 11 gives 14. Refusals are remembered too, as the two rows with 1em show. For the ratio
    // "4/3" one character is taken, giving 4 + 1 = 5 in one text and 0 + 1 = 1 in the other.
    const Case cases[] = {
        {QueryValueKind::length, L"(width: 1px)", 8, 11, 11},
        {QueryValueKind::length, L"(min-width:1px)", 11, 14, 14},  // the same value elsewhere
        {QueryValueKind::number, L"(a: 1px)", 4, 7, 7},            // another kind: asked anew
        {QueryValueKind::length, L"(a: 1em)", 4, 7, std::wstring_view::npos},
        {QueryValueKind::length, L"(b:1em)", 3, 6, std::wstring_view::npos},
        {QueryValueKind::ratio, L"(a: 4/3)", 4, 7, 5},
        {QueryValueKind::ratio, L"4/3", 0, 3, 1},
        {QueryValueKind::length, L"(a: 1px)", 4, 4, std::wstring_view::npos},  // empty: not asked
        {QueryValueKind::length, L"1px", 0, 9, std::wstring_view::npos},       // past the text
    };
    for (const Case &c : cases)
        EXPECT_EQ(memo.recognise(c.kind, c.text, c.begin, c.end), c.answer) << narrow(std::wstring(c.text));
    // Nine rows lead to four questions. "1px" appears twice because it was asked once as a length
    // and once as a number. The other rows are answered from memory, or are empty or out of range
    // and not asked.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"1px", L"1px", L"1em", L"4/3"}));
    // Puts the real recogniser back; otherwise later tests would be judged by the lambda above.
    installQueryValueRecogniser();
}

TEST(MediaQueryLists, MessagesNameWhatIsWrongAndWhere)
{
    RecordingReporter reporter;
    reporter.links = true;
    const std::wstring list = L"screen and (color) or (hover: hover)";
    checkMediaQueryList(list, 0, reporter);
    const Raised *mismatch = reporter.find(2019022504);
    ASSERT_NE(mismatch, nullptr);
    EXPECT_EQ(mismatch->text, L"Expected \"and\" instead of \"or\" here. The \"or\" operator is not valid here (in "
                              L"<media-condition-without-or>).");
    // The span must cover the misplaced operator alone, not the condition after it.
    EXPECT_EQ(list.substr(mismatch->begin, mismatch->end - mismatch->begin), L"or");

    RecordingReporter value;
    const std::wstring feature = L"screen and (min-width: 400)";
    checkMediaQueryList(feature, 0, value);
    ASSERT_FALSE(value.raised.empty());
    EXPECT_EQ(value.raised[0].text, L"The \"min-width\" media feature has an invalid value \"400\". The value may be a "
                                    L"non-negative length (with a valid length unit).");
    // Here the blame lies on the value, without the feature name or the parenthesis.
    EXPECT_EQ(feature.substr(value.raised[0].begin, value.raised[0].end - value.raised[0].begin), L"400");

    RecordingReporter unknown;
    checkMediaQueryList(L"alla", 0, unknown);
    EXPECT_EQ(unknown.raised[0].text,
              L"Bad or unknown media type \"alla\". Some valid (and not deprecated) media types "
              L"are: \"all\", \"print\", and \"screen\".");

    // The documentation link belongs to a style sheet's @media, never to an attribute.
    RecordingReporter attribute, sheet;
    attribute.links = sheet.links = true;
    checkMediaQueryList(L"1px", 0, attribute);
    // The same faulty list with the second argument 1 for a style sheet and 0 for an attribute.
    // Both reporters ask for links, so this argument alone decides whether the link appears.
    checkMediaQueryList(L"1px", 1, sheet);
    EXPECT_EQ(attribute.raised[0].text.find(L"Visit"), std::wstring::npos);
    EXPECT_NE(sheet.raised[0].text.find(L"/en-US/docs/Web/CSS/@media"), std::wstring::npos);
}

TEST(MediaQueryLists, DeprecatedTypesAreWarnedAtMostThreeTimesAndStillMatch)
{
    RecordingReporter reporter;
    // All five checks share one reporter and so one set of counters. The first three warn; the
    // last two stay silent and still answer true.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(checkMediaQueryList(L"tv", 0, reporter));
    ASSERT_EQ(reporter.raised.size(), 3u);
    EXPECT_EQ(reporter.raised[0].kind, warning);
    EXPECT_EQ(reporter.raised[0].id, 2018060700);
    EXPECT_TRUE(reporter.errorIds().empty());
}

TEST(MediaQueryLists, RetiredTypesTheCallerReportsAreNotWarnedAgain)
{
    // The rows put a retired type alone, second in a list, after "not" and in capitals after
    // "only", so the silence must not depend on place or letter case.
    const struct {
        const wchar_t *list;
        size_t warnings;
    } cases[] = {
        {L"tv", 0},
        {L"screen, projection", 0},
        {L"not handheld and (min-width: 1px)", 0},
        {L"only TTY", 0},
        // The grammar's own list goes further than the retired types.
        {L"speech", 1},
    };
    for (const auto &c : cases) {
        RecordingReporter reporter;
        reporter.retiredTypesReported = true;
        EXPECT_TRUE(checkMediaQueryList(c.list, 0, reporter)) << c.list;
        EXPECT_EQ(reporter.raised.size(), c.warnings) << c.list;
        // A type that is passed over must not touch a counter either, or it would use up one of
        // the displays allowed for other types.
        EXPECT_TRUE(reporter.counters.empty() || c.warnings > 0) << c.list;
    }
}

TEST(MediaQueryLists, ParenthesesNestSixtyFourLevelsAndDeeperGiveOneError)
{
    // nested(2) gives "((color))": the parenthesis of the feature itself counts as a level.
    auto nested = [](int levels) { return std::wstring(levels, L'(') + L"color" + std::wstring(levels, L')'); };
    RecordingReporter fits;
    EXPECT_TRUE(checkMediaQueryList(nested(64), 1, fits));
    EXPECT_TRUE(fits.errorIds().empty());
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types, and the braced list could not be looped over.
    for (auto check : {+[](const std::wstring &text, StyleReporter &r) { return checkMediaQueryList(text, 1, r); },
                       +[](const std::wstring &text, StyleReporter &r) { return checkContainerCondition(text, r); },
                       +[](const std::wstring &text, StyleReporter &r) { return checkSupportsCondition(text, r); }}) {
        RecordingReporter deep;
        check(nested(65), deep);
        // Comparing the whole vector demands exactly one error. The enclosing levels must not add
        // their own while the grammar backs out of a condition that is too deep.
        EXPECT_EQ(deep.errorIds(), std::vector<int32_t>{2026121725});
    }
}

TEST(MediaQueryLists, HostileNestingEndsWithoutExhaustingTheStack)
{
    const std::wstring open(100000, L'('), close(100000, L')');
    std::wstring calcs;
    for (int i = 0; i < 100000; ++i)
        calcs += L"calc(";
    // The first text is closed, the second is not, and the third moves the nesting into a value,
    // where it reaches the calc() reading instead of the condition's parentheses. Its closing row
    // matches the 100000 calc( openings, and the last parenthesis closes the feature.
    for (const std::wstring &list : {open + L"color" + close, open, L"(min-width: " + calcs + L"1px" + close + L")"}) {
        RecordingReporter reporter;
        checkMediaQueryList(list, 0, reporter);
        // What counts is that the check returns and raises some error. Code that calls itself once
        // per level without a limit would run out of stack at this depth.
        EXPECT_FALSE(reporter.errorIds().empty());
    }
}

struct SizesCase {
    const wchar_t *value;
    bool valid;
};

TEST(SourceSizeLists, LengthsConditionsAndFallback)
{
    const SizesCase cases[] = {
        {L"(max-width: 600px) 100vw, 50vw", true},
        {L"(min-width:1500px) 500px, (min-width:1000px) 33vw, (min-width:500px) 50vw, 100vw", true},
        {L"(not (width:500px)) and (width:500px) 500px, 1px", true},
        {L"50vw", true},
        {L"0", true},
        {L"-0", true},
        {L"-0e-0px", true},
        {L"+50vw", true},
        {L".4E4px", true},
        {L"33E33px", true},
        {L"/**/50vw", true},
        {L"50vw/**/", true},
        {L"1q", true},
        {L"1dvh", true},
        {L"1cqw", true},
        {L"calc(500px)", true},
        {L"(min-width:500px) calc(100vw - 2em), 1px", true},
        {L"(min-width:calc(500px)) 500px, 1px", true},
        {L"100vw, (min-width:500px) 500px", false},
        {L"500px, 100vw", false},
        {L"50/**/vw", false},
        {L"1dpi", false},
        {L"1dppx", false},
        {L"1grad", false},
        {L"1ms", false},
        {L"-1px", false},
        {L"-1e+0px", false},
        {L"1e+1.5px", false},
        {L"foo-bar", false},
        {L"initial", false},
        {L"50%", false},
        {L"(}) 500px, 100vw", false},
        {L"(123) 500px, 100vw", false},
        {L"min-width:500px 500px, 100vw", false},
        {L"(min-width:500px) 500px foo bar, 100vw", false},
        {L"(min-width:500px) 500px, 100vw foo bar", false},
        {L"(min-width:500px) 500px, 100vw, foo bar", false},
        {L"(max-width: 600px) 100vw,", false},
    };
    for (const SizesCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_EQ(checkSourceSizeList(c.value, SourceSizeContext{}, reporter), c.valid) << narrow(c.value);
        // Warnings are allowed for a valid value. For an invalid one only the answer is checked,
        // not which message explains it.
        if (c.valid) {
            EXPECT_TRUE(reporter.errorIds().empty()) << narrow(c.value);
        }
    }
}

TEST(SourceSizeLists, MathFunctionsAreJudgedByTheValueRecognisers)
{
    // calc() stands for a length; what is wrong inside it is the calc() check's to say.
    RecordingReporter reporter;
    EXPECT_TRUE(checkSourceSizeList(L"calc(foo)", SourceSizeContext{}, reporter));
    EXPECT_FALSE(reporter.errorIds().empty());
}

TEST(SourceSizeLists, PercentagesAreSizesOfHeightsOnly)
{
    SourceSizeContext heights;
    // This flag alone lets percentages in: the same list is refused below with a default context.
    // A negative percentage is refused even with the flag.
    heights.heights = true;
    SilentStyleReporter silent;
    EXPECT_TRUE(checkSourceSizeList(L"(min-width: 40em) 50%, 20%", heights, silent));
    EXPECT_FALSE(checkSourceSizeList(L"(min-width: 40em) 50%, 20%", SourceSizeContext{}, silent));
    EXPECT_FALSE(checkSourceSizeList(L"-5%", heights, silent));
}

TEST(SourceSizeLists, MissingFallbackIsAWarningAndDoubledCommaAnError)
{
    RecordingReporter missing;
    // A list whose last item has a condition is still accepted: the missing fallback gives one
    // warning and no error.
    EXPECT_TRUE(checkSourceSizeList(L"(max-width: 600px) 100vw", SourceSizeContext{}, missing));
    ASSERT_EQ(missing.raised.size(), 1u);
    EXPECT_EQ(missing.raised[0].kind, warning);
    EXPECT_EQ(missing.raised[0].id, 2023013100);

    RecordingReporter doubled;
    // The empty item between the commas raises one error, yet the rest of the list is read on and
    // the answer remains true.
    EXPECT_TRUE(checkSourceSizeList(L"(max-width: 600px) 100vw,, 50vw", SourceSizeContext{}, doubled));
    EXPECT_EQ(doubled.errorIds(), std::vector<int32_t>{462});
}

// errors lists the errors alone, in order. Warnings, such as the one for a missing fallback, do
// not count here.
struct AutoCase {
    const wchar_t *value;
    SourceSizeContext::Element element;
    bool lazy;
    std::vector<int32_t> errors;
};

TEST(SourceSizeLists, AutoStandsFirstOnLazyImagesAndSources)
{
    // An img needs lazy loading for auto, a source does not, and on other elements auto is out of
    // place. Order and spacing count as well: "AUTO, 50vw" passes, while the blank before the
    // comma in "auto , 50vw" raises 2025013000.
    const AutoCase cases[] = {
        {L"auto", SourceSizeContext::img, true, {}},
        {L"AUTO, 50vw", SourceSizeContext::img, true, {}},
        {L"auto", SourceSizeContext::source, false, {}},
        {L"auto", SourceSizeContext::img, false, {2025013002}},
        {L"auto", SourceSizeContext::other, false, {2025013003}},
        {L"auto , 50vw", SourceSizeContext::img, true, {2025013000}},
        {L"(max-width: 600px) 100vw, auto", SourceSizeContext::img, true, {2025013003}},
    };
    for (const AutoCase &c : cases) {
        SourceSizeContext context;
        context.element = c.element;
        context.lazyLoading = c.lazy;
        RecordingReporter reporter;
        // Each of these mistakes with auto raises an error but leaves the list valid, so the
        // answer is true in every row.
        EXPECT_TRUE(checkSourceSizeList(c.value, context, reporter)) << narrow(c.value);
        EXPECT_EQ(reporter.errorIds(), c.errors) << narrow(c.value);
    }
    // A misplaced auto is an item: the fallback is still missing.
    RecordingReporter reporter;
    checkSourceSizeList(L"(max-width: 600px) 100vw, auto", SourceSizeContext{}, reporter);
    EXPECT_NE(reporter.find(2023013100), nullptr);
}

TEST(MediaQueryLists, OrientationGetsTheLockNoteOnceWithAccessibilityTheWcag2OptionAndLevelAa)
{
    struct Case {
        bool accessibility, option512, levelAA;
        const wchar_t *list;
        bool noted;
    };
    // The first row has all three settings on, and the last three rows switch off one each, so
    // every setting is shown to be needed. The prefixed feature draws no note, while the bare
    // "(ORIENTATION)" without a value does.
    const Case cases[] = {
        {true, true, true, L"(orientation: portrait)", true},
        {true, true, true, L"screen and (ORIENTATION)", true},
        {true, true, true, L"(-webkit-orientation: portrait)", false},
        {true, true, true, L"(min-width: 400px)", false},
        {false, true, true, L"(orientation: portrait)", false},
        {true, false, true, L"(orientation: portrait)", false},
        {true, true, false, L"(orientation: portrait)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.list));
        RecordingReporter reporter;
        reporter.links = true;
        reporter.options.accessibility = c.accessibility;
        // Kept on in every row, so it is option512 that decides between the rows.
        reporter.options.wcag2 = true;
        reporter.options.wcag2Option512 = c.option512;
        reporter.options.levelAA = c.levelAA;
        checkMediaQueryList(c.list, 0, reporter);
        const Raised *note = reporter.find(2019042500);
        // Stops the test if a note is missing or unwanted. After it, a null note can only mean a
        // row that expects none, and the loop goes on to the next row.
        ASSERT_EQ(note != nullptr, c.noted);
        if (note == nullptr)
            continue;
        checkMediaQueryList(L"(orientation: landscape)", 0, reporter);
        // Fetched again because the second check may have added messages and moved the vector's
        // storage. find() gives the first match, so this is still the note from c.list, and its
        // span can be cut from that text below.
        note = reporter.find(2019042500);
        EXPECT_EQ(note->kind, warning);
        EXPECT_EQ(note->text, L"The \"orientation\" media feature is sometimes used to lock the display orientation. "
                              L"Avoid locking the display orientation and ensure that content is operable in either "
                              L"orientation. [AA, 1.3.4]. Visit "
                              L"https://www.w3.org/WAI/WCAG21/Understanding/orientation.html for more information. "
                              L"This message is displayed only once.");
        EXPECT_TRUE(
            equalsNoCase(std::wstring_view(c.list).substr(note->begin, note->end - note->begin), L"orientation"));
        size_t notes = 0;
        for (const Raised &r : reporter.raised)
            notes += r.id == 2019042500 ? 1 : 0;
        // The second list asks about orientation again through the same reporter and must not add
        // another note.
        EXPECT_EQ(notes, 1u);
    }
    // A container query's orientation is the container's shape, not the screen's.
    for (const wchar_t *condition : {L"(orientation: portrait)", L"card (orientation: landscape) and (width > 1px)"}) {
        RecordingReporter reporter;
        // All the settings that bring out the note in a media query are on, so its absence here
        // comes from the container condition alone.
        reporter.options.accessibility = reporter.options.wcag2 = true;
        reporter.options.wcag2Option512 = reporter.options.levelAA = true;
        EXPECT_TRUE(checkContainerCondition(condition, reporter)) << narrow(condition);
        EXPECT_EQ(reporter.find(2019042500), nullptr) << narrow(condition);
    }
}

// Unlike errorIds(), ids takes in warnings too, so an empty list means complete silence.
struct ConditionCase {
    const wchar_t *text;
    bool valid;
    std::vector<int32_t> ids;  // every message raised, in order
};

TEST(ContainerConditions, NamesConditionsAndTheirFaults)
{
    // Several faults leave the condition valid, such as a lone "not" or mixed operators; others
    // make it fail as a whole with 2022120600. "((width > 1px) x)" gives two messages, first the
    // one for the inner fault and then the one for the whole condition.
    const ConditionCase cases[] = {
        {L"sidebar (min-width: 400px)", true, {}},
        {L"(width > 400px) and (height > 400px)", true, {}},
        {L"(orientation: portrait)", true, {}},
        {L"not (inline-size > 30em)", true, {}},
        {L"none (width > 400px)", false, {2022120600}},
        {L"not", true, {2022120601}},
        // An "or" in an and-list: "Expected \"and\" ...", and the other way round.
        {L"(width > 400px) and (height > 400px) or (orientation: portrait)", true, {2022120602}},
        {L"(width > 400px) or (height > 400px) and (width < 1px)", true, {2022120603}},
        {L"(color)", true, {2022120701}},
        {L"(block-size: -5px)", true, {-1}},
        {L"size(x)", true, {-1}},
        {L"((width > 1px) x)", false, {2022120604, 2022120600}},
        {L"style(--x: 1)", true, {}},
        {L"card style(--x: 1) and (width > 1px)", true, {}},
        // A name alone matches the nearest container of that name; "none", a keyword or a
        // number is no name, and a second word is no query.
        {L"sidebar", true, {}},
        {L"--card", true, {}},
        {L"sidebar /* the panel */", true, {}},
        {L"none", false, {2022120600}},
        {L"and", false, {2022120600}},
        {L"inherit", false, {2022120600}},
        {L"12px", false, {2022120600}},
        {L"sidebar main", false, {2022120600}},
    };
    for (const ConditionCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_EQ(checkContainerCondition(c.text, reporter), c.valid) << narrow(c.text);
        std::vector<int32_t> ids;
        for (const Raised &r : reporter.raised)
            ids.push_back(r.id);
        // Compares number and order, so an extra message fails a row just as a missing one does.
        EXPECT_EQ(ids, c.ids) << narrow(c.text);
    }
}

TEST(ContainerConditions, FunctionsGoToTheirGrammarsAndUnknownOnesAreNamed)
{
    RecordingReporter reporter;
    const std::wstring text = L"style(--x: 1) and size(x) and anchored(fallback: top)";
    EXPECT_TRUE(checkContainerCondition(text, reporter));
    // Of the three functions two are handed on to checkQueryFunction, style() and anchored().
    // size() is not, and raises the one message checked below.
    ASSERT_EQ(reporter.functions.size(), 2u);
    EXPECT_EQ(text.substr(reporter.functions[0].begin, reporter.functions[0].end - reporter.functions[0].begin),
              L"style(--x: 1)");
    ASSERT_EQ(reporter.raised.size(), 1u);
    EXPECT_EQ(reporter.raised[0].text, L"Invalid or unknown CSS function size() for @container.");

    // In a media query the same function is general-enclosed and says nothing.
    RecordingReporter media;
    EXPECT_TRUE(checkMediaQueryList(L"(color) and size(x)", 1, media));
    EXPECT_TRUE(media.raised.empty());

    RecordingReporter links;
    links.links = true;
    checkContainerCondition(L"none", links);
    EXPECT_EQ(links.raised[0].text,
              L"Invalid <container-condition> / <container-query>. Visit "
              L"https://developer.mozilla.org/en-US/docs/Web/CSS/@container for more information.");
}

TEST(StyleConditions, DeclarationsAreQueuedAndOperatorsChecked)
{
    // A bare name holds if it is a property the reporter knows, like color, or a custom property
    // like --x. "--" has no name after its dashes and is refused. That refusal and those of "-x"
    // and "nonsense" come without a message; only the answer tells.
    const ConditionCase cases[] = {
        {L"--x: 1", true, {}},
        {L"(--x: 1) and (--y: 2)", true, {}},
        {L"not (--x: 1)", true, {}},
        {L"color", true, {}},
        {L"--x", true, {}},
        {L"(--x) and (--y: 2)", true, {}},
        {L"not (--theme)", true, {}},
        {L"--", false, {}},
        {L"-x", false, {}},
        {L"not", true, {2023073101}},
        {L"(--x: 1) and (--y: 2) or (--z: 3)", true, {2023073103}},
        {L"(--x: 1) or (--y: 2) and (--z: 3)", true, {2023073104}},
        {L"((--x: 1) x)", false, {2023073102}},
        {L"nonsense", false, {}},
    };
    for (const ConditionCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_EQ(checkStyleConditionText(c.text, reporter, true), c.valid) << narrow(c.text);
        std::vector<int32_t> ids;
        for (const Raised &r : reporter.raised)
            ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids) << narrow(c.text);
    }
    RecordingReporter reporter;
    const std::wstring text = L"(--x: calc(1px + 2px)) and (display: flex)";
    EXPECT_TRUE(checkStyleConditionText(text, reporter, true));
    // One entry for each parenthesised declaration. The parentheses of calc() inside the first
    // value must not end it early, which the text compared below shows.
    ASSERT_EQ(reporter.declarations.size(), 2u);
    EXPECT_EQ(
        text.substr(reporter.declarations[0].first, reporter.declarations[0].second - reporter.declarations[0].first),
        L"--x: calc(1px + 2px)");
}

TEST(SupportsConditions, OperandsOperatorsAndFunctions)
{
    // An unknown function and a malformed at-rule() share the error 2024031207 and still leave the
    // condition valid. A fault after "not" makes it fail with 2019022000, while a plain "1px"
    // fails silently.
    const ConditionCase cases[] = {
        {L"(display: flex) and (not (display: grid))", true, {}},
        {L"not (display: flex)", true, {}},
        {L"(display: flex) or (display: grid) or selector(a > b)", true, {}},
        {L"(display: flex;)", true, {-1}},
        {L"(display: flex) and", true, {2019022003}},
        {L"(display: flex) and (display: grid) or (color: red)", true, {2019022001}},
        {L"not", false, {2019022000}},
        {L"not 1px", false, {2019022000}},
        {L"foo(bar)", true, {2024031207}},
        // at-rule() takes one at-keyword, known to the browser or not.
        {L"at-rule(@starting-style)", true, {}},
        {L"at-rule( @position-try ) and (display: grid)", true, {}},
        {L"not at-rule(@-webkit-keyframes)", true, {}},
        {L"AT-RULE(@Layer)", true, {}},
        {L"at-rule(starting-style)", true, {2024031207}},
        {L"at-rule(@)", true, {2024031207}},
        {L"at-rule(@1x)", true, {2024031207}},
        {L"at-rule(@media screen)", true, {2024031207}},
        {L"at-rule(@media, @layer)", true, {2024031207}},
        {L"at-rule()", true, {2024031207}},
        {L"((display: flex) x)", false, {2019022101}},
        {L"1px", false, {}},
    };
    for (const ConditionCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_EQ(checkSupportsCondition(c.text, reporter), c.valid) << narrow(c.text);
        std::vector<int32_t> ids;
        for (const Raised &r : reporter.raised)
            ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids) << narrow(c.text);
    }
    RecordingReporter reporter;
    const std::wstring text = L"selector(a > b) and font-tech(color-COLRv1)";
    EXPECT_TRUE(checkSupportsCondition(text, reporter));
    ASSERT_EQ(reporter.functions.size(), 2u);
    // Marks the function as coming from a supports condition. This is the third value that the
    // reporter keeps with the span.
    EXPECT_TRUE(reporter.functions[0].supports);

    RecordingReporter semicolon;
    checkSupportsCondition(L"(display: flex;)", semicolon);
    EXPECT_EQ(semicolon.raised[0].text,
              L"Unexpected semicolon (';') after <declaration> and before right parenthesis.");

    // The bad-practice note on "not": with the feature notes, once a document.
    RecordingReporter notes;
    notes.notes = true;
    // Two conditions go through one reporter, so the second "not" finds the note already given.
    checkSupportsCondition(L"not (display: flex)", notes);
    checkSupportsCondition(L"not (display: grid)", notes);
    ASSERT_EQ(notes.raised.size(), 1u);
    EXPECT_EQ(notes.raised[0].id, 2022042200);

    // The supports() argument of @import may be a bare declaration.
    RecordingReporter argument;
    EXPECT_TRUE(checkSupportsArgumentText(L"display: grid", argument));
    EXPECT_TRUE(checkSupportsArgumentText(L"(display: grid) and (gap: 1px)", argument));
    // A bare declaration is let in, but something that is neither a declaration nor a condition
    // still fails.
    EXPECT_FALSE(checkSupportsArgumentText(L"1px", argument));
}

struct FeatureNoteCase {
    const wchar_t *list;
    std::vector<int32_t> ids;
};

TEST(MediaFeatures, StatusNewFeatureAndCompatibilityNotes)
{
    // No optional notes are switched on, so these ids come up by default. "(scan)" raises two: the
    // note 2019012407, and then 2024022004, the error that the same list gives among the faults
    // above.
    const FeatureNoteCase cases[] = {
        {L"(hover: hover)", {}},
        // Features every engine has shipped since 2023 or before get neither a new-feature note nor
        // a support warning; a newer one still gets its warning, one not yet everywhere its note.
        {L"(update: slow)", {}},
        {L"(scripting: none)", {}},
        {L"(overflow-block: paged) and (overflow-inline: scroll)", {}},
        {L"(prefers-reduced-transparency: reduce)", {2024021904}},
        {L"(color-gamut: p3)", {}},
        // every engine has shipped forced-colors since 2022: no new-feature note either
        {L"(forced-colors: active)", {}},
        {L"(dynamic-range: high)", {}},
        {L"(video-dynamic-range: high)", {2020072103}},
        {L"(inverted-colors: none)", {2019012403}},  // limited support: no new-feature note
        {L"(prefers-contrast: more)", {}},
        {L"(device-posture: folded)", {2024022003}},
        {L"(display-mode: browser)", {}},
        {L"(scan)", {2019012407, 2024022004}},
        {L"(device-width: 800px)", {2016101002}},
        {L"(-webkit-min-device-pixel-ratio: 2)", {2022121007}},
        {L"(min-device-pixel-ratio: 2)", {2016101202}},
        {L"(-webkit-transform-3d)", {2020072203}},
        {L"(-moz-images-in-menus: 1)", {2016101201}},
    };
    for (const FeatureNoteCase &c : cases) {
        RecordingReporter reporter;
        EXPECT_TRUE(checkMediaQueryList(c.list, 1, reporter)) << narrow(c.list);
        std::vector<int32_t> ids;
        for (const Raised &r : reporter.raised)
            ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids) << narrow(c.list);
    }

    RecordingReporter deprecated;
    deprecated.links = true;
    // The fourth check must stay silent: the text itself promises three displays.
    for (int i = 0; i < 4; ++i)
        checkMediaQueryList(L"(device-width: 800px)", 1, deprecated);
    ASSERT_EQ(deprecated.raised.size(), 3u);
    EXPECT_EQ(deprecated.raised[0].text,
              L"The \"device-width\" media feature is deprecated in Media Queries Level 4 and should not be used. Any "
              L"current support for this deprecated media feature could be removed in the future. Use the \"width\" "
              L"media feature instead (to query the width of the viewport). This message is displayed up to 3 times.");

    // The feature notes: the CSS3 note once, not and only; the range syntax, which every engine
    // has shipped since 2023, has none.
    RecordingReporter notes;
    notes.notes = true;
    checkMediaQueryList(L"not screen and (400px <= width <= 700px)", 1, notes);
    checkMediaQueryList(L"only screen and (width < 1px)", 1, notes);
    std::vector<int32_t> ids;
    for (const Raised &r : notes.raised)
        ids.push_back(r.id);
    // Neither list raises an id twice, and the second must not bring back the note that the first
    // has already given. Any note about the range syntax would show up as an extra id.
    EXPECT_EQ(ids, (std::vector<int32_t>{2010020301, 2010020205, 2010020302}));
    // With them, features every engine ships still get no support warning.
    RecordingReporter shipped;
    shipped.notes = true;
    // Other notes may appear with this setting on, so only the three support warnings are ruled
    // out.
    checkMediaQueryList(L"(forced-colors: active) and (dynamic-range: high)", 1, shipped);
    for (const Raised &r : shipped.raised)
        EXPECT_TRUE(r.id != 2020072100 && r.id != 2020072101 && r.id != 2024021902) << narrow(r.text);

    RecordingReporter access;
    access.accessibility = true;
    checkMediaQueryList(L"(forced-colors: active)", 1, access);
    // Another value of the same feature: the note belongs to forced-colors as such, so it must not
    // come a second time.
    checkMediaQueryList(L"(forced-colors: none)", 1, access);
    int accessNotes = 0;
    for (const Raised &r : access.raised)
        accessNotes += r.id == 2022031000 ? 1 : 0;
    EXPECT_EQ(accessNotes, 1);
}

TEST(MediaQueryLists, DeprecatedTypeWarningKeepsTheSpaceBeforeItsCount)
{
    RecordingReporter reporter;
    checkMediaQueryList(L"tv", 0, reporter);
    ASSERT_EQ(reporter.raised.size(), 1u);
    // Compares the whole text, because a lost blank between the two sentences would slip past a
    // check of the id.
    EXPECT_EQ(reporter.raised[0].text, L"The \"tv\" media type has been deprecated in Media Queries 4 and should not "
                                       L"be used. This message is displayed up to 3 times.");
}

TEST(SourceSizeLists, AutoWithoutItsCommaGetsTheCommaErrorAndFails)
{
    RecordingReporter reporter;
    const std::wstring value = L"auto (max-width: 1px) 50vw";
    // Lazy loading on an img makes auto itself acceptable here, so the missing comma is the only
    // fault left to report.
    EXPECT_FALSE(checkSourceSizeList(value, {SourceSizeContext::img, true, false}, reporter));
    ASSERT_EQ(reporter.raised.size(), 1u);
    EXPECT_EQ(reporter.raised[0].text,
              L"Expected a comma around here. Is there an error in the value or a missing or misplaced comma?");
    // "auto" takes up 0 to 3, so the place is right behind it, where the comma belongs, and not
    // the parenthesis at 5.
    EXPECT_EQ(reporter.raised[0].begin, 4u);
}

}  // namespace
