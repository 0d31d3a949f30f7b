// The calc() engine on argument records of its own: the type algebra, the grammar's reports,
// calc-size(), the expected-type record and the hint after a failed value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Utf8.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalc.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

namespace T = StyleValueTypeCode;

std::string narrow(const std::wstring &text)
{
    return toUtf8StdString(text.c_str());
}

// The arguments of a function of that name.
struct ArgumentRecord : ValueRecord {
    // The value is what stands between the parentheses, so "1px + 2px" here means calc(1px + 2px).
    // The function's name takes the place of a property name, and setFunctionArgs comes last, once
    // value and name are both in place.
    ArgumentRecord(const wchar_t *value, const wchar_t *function = L"calc") : ValueRecord(value)
    {
        style.setPropertyNameText(function);
        setFunctionArgs(style);
    }
    // The messages other than the experimental note of calc-size().
    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> out;
        for (const RecordedValueMessage &m : reporter.messages)
            if (m.message != CheckMessage::cssCalcSizeNote)
                out.push_back(m.text);
        return out;
    }
};

// What one call of matchCalcSum must leave behind. A step that mixes types gives ok with type 0,
// the unknown type, and a message; a broken expression gives ok false and may still leave the type
// read so far.
struct SumCase {
    const wchar_t *value;
    bool ok;
    uint32_t type;
    uint64_t pos;  // the cursor afterwards
    std::vector<std::wstring> messages;
    // Compared only when not empty, so {} means unchecked here, while {} for messages demands
    // silence. Columns count from 1 in the value's text.
    std::vector<int64_t> columns;
};

// A fresh record per call keeps messages and cursor of one case out of the next. flagsB has to be
// set before the match, since it decides whether a channel keyword may be an operand.
void expectSum(const SumCase &c, uint32_t flagsB = 0)
{
    ArgumentRecord r(c.value);
    r.style.setFlagsB(flagsB);
    uint32_t type = 0;
    const std::string label = narrow(c.value);
    EXPECT_EQ(matchCalcSum(r.style, type), c.ok) << label;
    EXPECT_EQ(type, c.type) << label;
    EXPECT_EQ(r.style.getPos(), c.pos) << label;
    EXPECT_EQ(r.texts(), c.messages) << label;
    if (!c.columns.empty()) {
        std::vector<int64_t> columns;
        for (const RecordedValueMessage &m : r.reporter.messages)
            columns.push_back(m.column);
        EXPECT_EQ(columns, c.columns) << label;
    }
}

const wchar_t *const kDivideNote =
    L"Some browsers (especially older ones like pre-Chrome 140 browsers) may only support dividing by a unitless "
    L"number. This message is displayed up to 3 times.";

const wchar_t *const kLengthTimesAngle =
    L"Invalid <calc-product> operation (<length> * <angle>): multiplication requires at least one unitless <number>.";

}  // namespace

// A length and a percentage add up to a length, and two lengths divide to a plain number, with the
// note placed at the slash, column 6 of "10px / 2px". An operand of a foreign type refuses the sum
// with the cursor at 0, while a trailing token does not: "1px 2px" matches and stops at 1.
TEST(StyleCalc, OperatorStepsComputeTheTypeOfTheSum)
{
    // The cursor counts tokens. A function with its arguments is one token, but a parenthesis
    // counts by itself: "anchor(top) + 4px" ends at 3 and "(1px + 2px) * 3" at 7.
    const SumCase cases[] = {
        {L"1px + 2px", true, T::length, 3, {}, {}},
        {L"2 * 10px", true, T::length, 3, {}, {}},
        {L"10px * 2", true, T::length, 3, {}, {}},
        {L"10px / 2px", true, T::number, 3, {kDivideNote}, {6}},
        {L"10px / 2", true, T::length, 3, {}, {}},
        {L"50% + 10px", true, T::length, 3, {}, {}},
        {L"50% + 50%", true, T::percentage, 3, {}, {}},
        {L"50% * 2", true, T::percentage, 3, {}, {}},
        {L"2 * 50%", true, T::percentage, 3, {}, {}},
        {L"1 + 2 * 3", true, T::number, 5, {}, {}},
        {L"90deg - 1turn", true, T::angle, 3, {}, {}},
        {L"1s + 200ms", true, T::time, 3, {}, {}},
        {L"(1px + 2px) * 3", true, T::length, 7, {}, {}},
        {L"pi * 2", true, T::number, 3, {}, {}},
        {L"-infinity", true, T::number, 1, {}, {}},
        // The anchor functions are lengths inside a sum (their support notes are for older browsers).
        {L"anchor(top) + 4px", true, T::length, 3, {}, {}},
        {L"anchor-size(width) / 2", true, T::length, 3, {}, {}},
        {L"-1 * anchor-size(--a height)", true, T::length, 3, {}, {}},
        // A near miss: a length times an angle is still refused.
        {L"anchor-size(width) * 1deg", true, 0, 3, {kLengthTimesAngle}, {}},
        // Frequencies, resolutions and flexes are no operands.
        {L"10hz * 2", false, 0, 0, {}, {}},
        {L"1fr + 1px", false, 0, 0, {}, {}},
        {L"'a'", false, 0, 0, {}, {}},
        // A sum ends before a token that is no operator: the caller sees what is left.
        {L"1px 2px", true, T::length, 1, {}, {}},
        {L"(1px + 2px) 3px", true, T::length, 5, {}, {}},
    };
    for (const SumCase &c : cases)
        expectSum(c);
}

// These steps are reported but not refused: ok stays true and the cursor passes the whole
// expression. A mix of types leaves type 0, whereas a division by zero keeps the type of the step:
// "1px / 0" is still a length and "1px / 0.0px" a number.
TEST(StyleCalc, StepsThatMixTypesAreReportedAndTheSumStillMatches)
{
    // A type error points at the operator, a zero divisor at the divisor. In "1px / 0.0px" the
    // error therefore has column 7 and the division note column 5, with the error given first.
    const SumCase cases[] = {
        {L"1px + 2s", true, 0, 3, {L"Incompatible mixing of units in calc() function: <length> and <time>"}, {5}},
        {L"1 + 1px", true, 0, 3, {L"Incompatible operand types in calc() function: <number> and <length>"}, {3}},
        {L"50% - 1", true, 0, 3, {L"Incompatible operand types in calc() function: <percentage> and <number>"}, {}},
        {L"10px * 2px",
         true,
         0,
         3,
         {L"Invalid <calc-product> operation (<length> * <length>): multiplication requires at least one unitless "
          L"<number>."},
         {6}},
        {L"10px / 2s", true, 0, 3, {kDivideNote, L"Invalid <calc-product> operation (<length> / <time>)."}, {6, 6}},
        {L"1px / 0", true, T::length, 3, {L"Invalid <calc-product> operation: division by 0"}, {7}},
        {L"1px / 0.0px", true, T::number, 3, {L"Invalid <calc-product> operation: division by 0", kDivideNote}, {7, 5}},
        // Once a step is unknown, nothing later is compared.
        {L"1px + 2s + 3deg", true, 0, 5, {L"Incompatible mixing of units in calc() function: <length> and <time>"}, {}},
    };
    for (const SumCase &c : cases)
        expectSum(c);
}

// The match fails here, yet the type already read stays in place: "1px +" leaves length, while "(
// )" read no operand and leaves 0.
TEST(StyleCalc, TheGrammarsErrorsNameWhereTheExpressionBroke)
{
    // The cursor after a failure depends on the step that broke. A '+' without its right side puts
    // it back before the operator, at 1, while a '*' leaves it behind the operator, at 2. A
    // parenthesis still open at the end of the text leaves it at 4, behind the last token. A
    // caller that wants to try something else has to restore the position itself.
    const SumCase cases[] = {
        {L"(1px + 2px",
         false,
         T::length,
         4,
         {L"Error found in calc() function: expected a right parenthesis after here (is it missing or misplaced?)."},
         {8}},
        {L"(1px + 2px 3px",
         false,
         T::length,
         0,
         {L"Error found in calc() function: expected a right parenthesis here (is it missing or misplaced?)."},
         {12}},
        {L"( )",
         false,
         0,
         0,
         {L"Error found in calc() function: expected a valid <calc-sum> after this left parenthesis."},
         {1}},
        {L"1px +",
         false,
         T::length,
         1,
         {L"Error found in calc() function: expected a valid <calc-product> after '+'."},
         {5}},
        {L"1px + foo",
         false,
         T::length,
         1,
         {L"Error found in calc() function: expected a valid <calc-product> after '+', with possible error around "
          L"here or after."},
         {7}},
        {L"1px *",
         false,
         T::length,
         2,
         {L"Error found in calc() function: expected a valid <calc-value> after '*'."},
         {5}},
    };
    for (const SumCase &c : cases)
        expectSum(c);
}

// A NaN in the wrong case is reported but still counts as a number, so the sum goes on; "PI" in
// capitals passes without a message.
TEST(StyleCalc, ConstantsAreNumbersAndNaNKeepsItsCase)
{
    const SumCase cases[] = {
        {L"nan",
         true,
         T::number,
         1,
         {L"All constants are case-insensitive except for NaN. Should this be NaN instead?"},
         {1}},
        {L"NaN", true, T::number, 1, {}, {}},
        {L"PI", true, T::number, 1, {}, {}},
        {L"E * 1px", true, T::length, 3, {}, {}},
    };
    for (const SumCase &c : cases)
        expectSum(c);

    // The case error is a fault of the text: it is given while a probe is quiet too.
    ArgumentRecord quiet(L"NAN");
    quiet.style.makeQuiet();
    uint32_t type = 0;
    EXPECT_TRUE(matchCalcSum(quiet.style, type));
    EXPECT_EQ(quiet.reporter.messages.size(), 1u);
}

// The same text is tried under different flags. r matches with 0x800000 and fails without it;
// 0x1000000 lets alpha through but not r. The type stays 0 although the sum matches, because the
// type of a channel keyword is left unknown.
TEST(StyleCalc, ChannelKeywordsAreOperandsOnlyInsideTheirRelativeColour)
{
    expectSum({L"r * 2", false, 0, 0, {}, {}});
    expectSum({L"r * 2", true, 0, 3, {}, {}}, 0x800000);
    expectSum({L"alpha / 2", true, 0, 3, {}, {}}, 0x1000000);
    expectSum({L"r * 2", false, 0, 0, {}, {}}, 0x1000000);
}

// matchCalcSum refuses the same string in silence, as the first table shows, so this message is
// added by checkCalcArguments.
TEST(StyleCalc, TheCalcArgumentsRefuseAStringWithItsOwnMessage)
{
    ArgumentRecord string(L"'a'");
    EXPECT_FALSE(checkCalcArguments(string.style));
    EXPECT_EQ(string.texts(),
              std::vector<std::wstring>{L"The calc() function is numbers-based and does not operate on strings."});

    ArgumentRecord plain(L"1px + 1em");
    EXPECT_TRUE(checkCalcArguments(plain.style));
    EXPECT_TRUE(plain.reporter.messages.empty());
}

// Verdict and messages are separate. A misplaced "size" is reported and the arguments still pass,
// a missing comma is reported and fails, and "auto," with nothing after the comma fails in
// silence.
TEST(StyleCalc, CalcSizeKnowsWhereSizeMayStand)
{
    struct Case {
        const wchar_t *value;
        bool ok;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {L"auto, size * 2", true, {}},
        {L"fit-content, size + 10px", true, {}},
        {L"any, size",
         true,
         {L"Cannot use the \"size\" keyword here because \"any\" was used for <calc-size-basis> in the first "
          L"calc-size() argument."}},
        {L"size + 1px, 10px",
         true,
         {L"Cannot use the \"size\" keyword in a <calc-sum> here (when <calc-sum> is the first calc-size() "
          L"argument)."}},
        {L"10px, size", true, {}},
        {L"auto size",
         false,
         {L"Expected a comma around here. Is there an error in the value or a missing or misplaced comma?"}},
        {L"auto,", false, {}},
    };
    for (const Case &c : cases) {
        ArgumentRecord r(c.value, L"calc-size");
        EXPECT_EQ(checkCalcSizeArguments(r.style), c.ok) << narrow(c.value);
        EXPECT_EQ(r.texts(), c.messages) << narrow(c.value);
    }
    // "size" is a keyword of calc-size() alone.
    ArgumentRecord outside(L"size * 2");
    uint32_t type = 0;
    EXPECT_FALSE(matchCalcSum(outside.style, type));
}

TEST(StyleCalc, CalcSizeIsAnExperimentalFunctionUpToThreeTimes)
{
    // One reporter serves five objects, because the limit has to hold across values and an
    // ArgumentRecord brings a reporter of its own.
    RecordingValueReporter reporter;
    int notes = 0;
    for (int i = 0; i < 5; ++i) {
        StyleObject style(&reporter);
        style.setValue(placedText(L"auto, size"));
        style.setPropertyNameText(L"calc-size");
        setFunctionArgs(style);
        EXPECT_TRUE(checkCalcSizeArguments(style));
    }
    for (const RecordedValueMessage &m : reporter.messages)
        notes += m.message == CheckMessage::cssCalcSizeNote ? 1 : 0;
    EXPECT_EQ(notes, 3);
}

// A sum can be well formed and still be refused for its type: "50% + 50%" matches as a sum, but it
// is a percentage and not a number.
TEST(StyleCalc, ANumberSumAcceptsNumbersAndUnknownTypesOnly)
{
    const struct {
        const wchar_t *value;
        bool ok;
    } cases[] = {{L"2 * 3", true}, {L"50% + 50%", false}, {L"2px", false}, {L"e", true}};
    for (const auto &c : cases) {
        ArgumentRecord r(c.value, L"log");
        EXPECT_EQ(matchCalcNumberSum(r.style), c.ok) << narrow(c.value);
        // Success has to consume the arguments to the last token, 3 for "2 * 3"; a refusal has to
        // leave the cursor at 0 for another try.
        EXPECT_EQ(r.style.getPos(), c.ok ? r.style.tokenCount() : 0u) << narrow(c.value);
    }
}

// The calls for one case work on the same token, so its expected type builds up. Length and
// percentage join to the code 201 in either order, and a further length leaves it at 201. Number
// followed by length switches the check off, and a later percentage does not switch it on again.
TEST(StyleCalc, AnExpectedTypeKeepsTheFirstAndJoinsLengthWithPercentage)
{
    struct Case {
        std::vector<uint8_t> wanted;
        uint8_t expected;
        bool off;
    };
    const Case cases[] = {
        {{T::length}, T::length, false},          {{T::length, T::length}, T::length, false},
        {{T::length, T::percentage}, 201, false}, {{T::percentage, T::length, T::length}, 201, false},
        {{T::length, T::time}, 0, true},          {{T::number, T::length, T::percentage}, 0, true},
    };
    for (const Case &c : cases) {
        StyleValueToken token;
        for (uint8_t code : c.wanted)
            addExpectedType(token, code);
        EXPECT_EQ(isTypeCheckOff(token), c.off);
        // With the check off, expectedType is not compared; the 0 in those rows just fills the
        // field.
        if (!c.off) {
            EXPECT_EQ(token.expectedType, c.expected);
        }
    }
}

// Both types are written into the token by hand, so the hint is tested apart from the code that
// computes them. Equal types give no hint. A computed type of 0 is unknown, so the text for
// "foo(1)" names the wanted type without an "instead of".
TEST(StyleCalc, TheScanAfterAFailedValueHintsAtTheTypeTheValueNeeded)
{
    struct Case {
        const wchar_t *value;
        uint8_t computed;
        uint8_t expected;
        std::wstring message;  // empty: none
    };
    const Case cases[] = {
        {L"calc(1s)", T::time, T::length, L"Should this function resolve to a <length> instead of a <time>?"},
        {L"0", T::number, T::time,
         L"Should this be (or resolve to) a <time> instead of a <number>? Use 0s for 0 seconds."},
        {L"foo(1)", 0, T::angle, L"Should this function resolve to a <angle> value?"},
        {L"calc(1px)", T::length, T::length, L""},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        StyleValueToken &token = editToken(r.style, r.style.getTokens()[0]);
        token.valueType = c.computed;
        token.expectedType = c.expected;
        r.style.makeQuiet();  // the scan runs once, after the value failed: quiet or not
        checkFunctionTokens(r.style);
        if (c.message.empty()) {
            EXPECT_TRUE(r.reporter.messages.empty()) << narrow(c.value);
        } else {
            ASSERT_EQ(r.reporter.messages.size(), 1u) << narrow(c.value);
            EXPECT_EQ(r.reporter.messages[0].text, c.message);
            EXPECT_EQ(r.reporter.messages[0].column, 1);
        }
    }
}

// The name has to match in full, in either case: CLAMP passes, calcx and -webkit-calc do not. A
// custom name passes as "--my-fn(2)" but not with a digit right after the dashes, as in "--2x(1)".
// Inside quotes the same text is a string and no function.
TEST(StyleCalc, MathTokensAreKnownByTheirWholeName)
{
    struct Case {
        const wchar_t *value;
        bool ok;
    };
    const Case cases[] = {
        {L"calc(1px)", true},
        {L"CLAMP(1px, 2px, 3px)", true},
        {L"if(x)", true},
        {L"var(--x)", true},
        {L"env(safe-area-inset-top)", true},
        {L"sibling-index()", true},
        {L"--my-fn(2)", true},
        {L"--2x(1)", false},
        {L"-webkit-calc(1px)", false},
        {L"2px", false},
        {L"'calc(1px)'", false},
        {L"calcx(1px)", false},
        {L"rgb(1 2 3)", false},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        EXPECT_EQ(checkStyleMathToken(&r.style, r.style.getTokens()[0]), c.ok) << narrow(c.value);
    }
}

namespace {

class CountingHost : public StyleRunnerHost {
public:
    void reportInvalidValue(StyleObject &) override { ++invalidReports; }
    int invalidReports = 0;
};

// One declaration of "width" through the runner with a grammar.
struct CalcRun {
    // Declared before object, which is given its address: members are built in this order and
    // destroyed in reverse, so the reporter outlives the object that points to it.
    RecordingValueReporter reporter;
    CountingHost host;
    StyleObject object{&reporter};
    bool valid = false;

    CalcRun(const std::wstring &value, StyleGrammarRef grammar)
    {
        object.setPropertyNameText(L"width");
        object.setValue(placedText(value.c_str()));
        valid = runCheckFunc(host, object, grammar, 0);
    }
    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> out;
        for (const RecordedValueMessage &m : reporter.messages)
            out.push_back(m.text);
        return out;
    }
    uint64_t steps() { return reporter.valueDepth().stepsTaken(); }
};

// A <length> tried quietly five times, as alternatives of a grammar are, then for real.
bool probedLength(StyleObject &object)
{
    // The verdicts of the tries are dropped and the cursor is put back, so the last match starts
    // at the same token. The guard lives for one round of the loop, which lets the final call
    // report again.
    for (int i = 0; i < 5; i++) {
        const StyleObjectQuietGuard quiet(object);
        const uint64_t saved = object.getPos();
        matchLength(object);
        object.restorePos(saved);
    }
    return matchLength(object);
}

std::wstring repeated(const wchar_t *text, size_t n)
{
    std::wstring out;
    for (size_t i = 0; i < n; i++)
        out += text;
    return out;
}

}  // namespace

// The function's type is stored in its token and judged by the grammar that wanted a length. Type
// 0 passes that judgement, so calc(1px + 2s) gives its own message and no refusal; calc(1s) has a
// known but wrong type and is refused with the hint.
TEST(StyleCalc, AFunctionsComputedTypeIsCheckedByTheValueThatHoldsIt)
{
    struct Case {
        const wchar_t *value;
        bool length;  // matchLength, else matchLengthPercentage
        bool valid;
        uint8_t type;  // the function token's computed type
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {L"calc(1px + 2px)", true, true, T::length, {}},
        {L"calc(2 * calc(1px + 1em))", true, true, T::length, {}},
        {L"calc(var(--x) + 1px)", true, true, 0, {}},
        {L"calc(50%)", false, true, T::percentage, {}},
        {L"calc(50% + 1px)", true, true, T::length, {}},
        // A reported step leaves the type unknown: the value is not refused as well.
        {L"calc(1px + 2s)", true, true, 0, {L"Incompatible mixing of units in calc() function: <length> and <time>"}},
        {L"calc(1px + calc(2s))",
         true,
         true,
         0,
         {L"Incompatible mixing of units in calc() function: <length> and <time>"}},
        {L"calc(10px * 2px)",
         true,
         true,
         0,
         {L"Invalid <calc-product> operation (<length> * <length>): multiplication requires at least one unitless "
          L"<number>."}},
        {L"calc(1s)", true, false, T::time, {L"Should this function resolve to a <length> instead of a <time>?"}},
    };
    for (const Case &c : cases) {
        CalcRun run(c.value, c.length ? StyleGrammarRef(matchLength) : StyleGrammarRef(matchLengthPercentage));
        const std::string label = narrow(c.value);
        EXPECT_EQ(run.valid, c.valid) << label;
        EXPECT_EQ(run.object.getTokens()[0].valueType, c.type) << label;
        EXPECT_EQ(run.texts(), c.messages) << label;
        EXPECT_EQ(run.host.invalidReports, c.valid ? 0 : 1) << label;
    }
}

TEST(StyleCalc, CalcNestedSixtyDeepInsideAQuietAlternativeCostsAtMostQuadratically)
{
    // Steps of the matchers, counted by the run's value counter: doubling the depth may at most
    // quadruple them.
    struct Case {
        // A value is before, n times open, 1px, n times close, after. With n = 2 the second row
        // gives calc(2 * calc(2 * 1px)) and the third calc(((1px))).
        const wchar_t *before, *open, *close, *after;
    };
    const Case cases[] = {
        {L"", L"calc(1px + ", L")", L""},
        {L"", L"calc(2 * ", L")", L""},
        {L"calc(", L"(", L")", L")"},  // parentheses: one function, many levels
    };
    for (const Case &c : cases) {
        auto value = [&c](size_t n) {
            return c.before + repeated(c.open, n) + L"1px" + repeated(c.close, n) + c.after;
        };
        CalcRun half(value(30), probedLength);
        CalcRun full(value(60), probedLength);
        EXPECT_TRUE(full.valid) << narrow(c.open);
        EXPECT_TRUE(full.reporter.messages.empty()) << narrow(c.open);
        // Quadratic cost gives 900 units for 30 levels and 3600 for 60, four times as many; the
        // 100 leaves room for fixed costs. If a level matched its content twice, 30 more levels
        // would multiply the work by 2 to the power of 30.
        EXPECT_LE(full.steps(), 4 * half.steps() + 100) << narrow(c.open);
    }
}
