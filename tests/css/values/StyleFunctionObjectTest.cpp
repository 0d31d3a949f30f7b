// The function dispatcher: the table (every row reachable, grid rows by context), the name test,
// the no-arguments and invalid-arguments messages, unknown and custom names, the vendor rule,
// the kept verdicts; var() and env(); the value counter's depth limit and budget of steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleFunctionTable.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

// Counts the invalid-value reports and leftovers the runner would make.
class CountingHost : public StyleRunnerHost {
public:
    // The arguments go unread; a test that wants no leftovers compares the count with zero.
    void reportLeftover(Leftover, StyleObject *, const StrStore &, const LocStore *) override { ++leftovers; }
    void reportInvalidValue(StyleObject &) override { ++invalidReports; }
    int leftovers = 0;
    int invalidReports = 0;
};

// A reporter that answers "not kept" for every message, as a full store would.
class DroppingReporter : public RecordingValueReporter {
public:
    // The message is recorded first and then refused, so a test can see what was sent while the
    // sender is told that nothing was kept.
    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        RecordingValueReporter::report(message, id, args, parts, place);
        return notKept;
    }
};

class CompatReporter : public RecordingValueReporter {
public:
    // One question gets a fixed yes; the rest go to the base class, so its other answers stay as
    // the plain recording reporter gives them.
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::compatibilityNotes)
            return true;
        return RecordingValueReporter::holds(question);
    }
};

// One value whose first token is dispatched.
struct Dispatch {
    // The reference is declared ahead of caller because members are initialised in declaration
    // order and caller takes the reporter's address. The reporter itself must outlive this struct.
    RecordingValueReporter &reporter;
    StyleObject caller{&reporter};

    Dispatch(RecordingValueReporter &reporter, const wchar_t *value) : reporter(reporter)
    {
        caller.setValue(placedText(value));
    }
    // Dispatches the first token; answers the function object's verdict.
    bool run(const wchar_t *context = nullptr, bool reportUnknown = false, const StyleFunctionEntry **entry = nullptr,
             bool *known = nullptr)
    {
        // A new function object is made for each run, but on the same caller and token. What a
        // second run remembers therefore comes from the state kept on the token or in the
        // reporter, not from this object. The value must hold at least one token, since
        // firstToken() is dereferenced unchecked.
        StyleFunctionObject function(caller, *caller.firstToken(), context);
        if (reportUnknown)
            function.setReportUnknown();
        function.dispatch();
        // Entry and known are read after dispatch(), which is what settles them; a test passes
        // null for those it does not need.
        if (entry != nullptr)
            *entry = function.getEntry();
        if (known != nullptr)
            *known = function.isKnown();
        return function.isValid();
    }
};

std::vector<CheckMessage> names(const RecordingValueReporter &reporter)
{
    // Keeps the order of arrival and drops the texts and places. Comparing the result with a whole
    // list thus also fails on an extra, missing or swapped message.
    std::vector<CheckMessage> out;
    for (const RecordedValueMessage &m : reporter.messages)
        out.push_back(m.message);
    return out;
}

TEST(StyleFunctionTable, EveryRowIsReachedByItsNameInItsContext)
{
    // The rows are gathered as pointers into the table, so that later checks can compare identity.
    // Names would not do, because rows such as those of minmax() share one name across several
    // contexts.
    std::vector<const StyleFunctionEntry *> table;
    for (wchar_t letter = L'A'; letter <= L'Z'; letter++)
        for (const StyleFunctionEntry &row : styleFunctionRows(letter))
            table.push_back(&row);
    // The total is pinned: adding or removing a row means changing this number as well.
    EXPECT_EQ(table.size(), 168u);
    for (const StyleFunctionEntry *entry : table) {
        const StyleFunctionEntry &row = *entry;
        // The first character picks the letter; the row sits in it.
        bool inLetter = false;
        // Compares addresses, so a different row with the same name does not count as a find.
        for (const StyleFunctionEntry &other : styleFunctionRows(row.name[0]))
            inLetter = inLetter || &other == &row;
        EXPECT_TRUE(inLetter) << row.name;
        // Rows with a context may share a name, and unchecked rows are exempt too. For the rest,
        // the scan stops at the row itself, so just the rows before it are compared.
        if (row.context == nullptr && row.kind != StyleFunctionKind::unchecked) {
            // An earlier row of the same name would hide this one.
            for (const StyleFunctionEntry &other : styleFunctionRows(row.name[0])) {
                if (&other == &row)
                    break;
                EXPECT_FALSE(other.context == nullptr && std::wcscmp(other.name, row.name) == 0) << row.name;
            }
        }
        // The name in upper case, with an argument, in the row's own context.
        std::wstring value = row.name;
        // Shifts ASCII letters alone, so hyphens and digits in a name stay as they are.
        for (wchar_t &c : value)
            if (c >= L'a' && c <= L'z')
                c = static_cast<wchar_t>(c - L'a' + L'A');
        // The argument keeps the call from being empty. It need not suit the row's grammar,
        // because the verdict of the run is ignored here and the test asks just which row was
        // reached.
        value += L"(--a)";
        RecordingValueReporter reporter;
        Dispatch d(reporter, value.c_str());
        const StyleFunctionEntry *reached = nullptr;
        bool known = false;
        d.run(row.context, true, &reached, &known);
        EXPECT_TRUE(known) << row.name;
        // For an unchecked row without a context, being known is enough; which row was reached is
        // left open. With a context, even an unchecked row must be the very one found.
        if (row.kind != StyleFunctionKind::unchecked || row.context != nullptr) {
            EXPECT_EQ(reached, &row) << row.name;
        }
        if (row.kind == StyleFunctionKind::arguments || row.kind == StyleFunctionKind::var ||
            row.kind == StyleFunctionKind::env) {
            EXPECT_NE(row.grammar, nullptr) << row.name;
        }
        // Ids: the no-arguments rows have theirs, and a row without an id is the colour reader,
        // url() or unchecked.
        EXPECT_EQ(row.msgId < 0, row.kind == StyleFunctionKind::colour || row.kind == StyleFunctionKind::url ||
                                     row.kind == StyleFunctionKind::unchecked)
            << row.name;
    }
    // Equal data pointers show that a small letter leads to the very same rows as its capital, not
    // to a copy.
    EXPECT_EQ(styleFunctionRows(L'c').data(), styleFunctionRows(L'C').data());
    // A letter without rows and a character that is no letter both give an empty range, so a
    // caller can loop over the result without testing the character first.
    EXPECT_TRUE(styleFunctionRows(L'z').empty());
    EXPECT_TRUE(styleFunctionRows(L'-').empty());
}

TEST(StyleFunctionTable, GridRowsApplyOnlyInTheirContextAndTheNameIsUncheckedOutsideThem)
{
    struct Case {
        const wchar_t *value;
        const wchar_t *context;
        bool known;
        int32_t msgId;  // of the row reached; -1 for the unchecked row
    };
    // A context without a row for the name does not fall back to the unchecked row. For example,
    // minmax() gives 2018091302 in grid-track-size, 2018091303 in grid-fixed-size and -1 with no
    // context, but is unknown in grid-auto-repeat.
    const Case cases[] = {
        {L"minmax(10px, 1fr)", L"grid-track-size", true, 2018091302},
        {L"minmax(10px, 1fr)", L"grid-fixed-size", true, 2018091303},
        {L"minmax(10px, 1fr)", nullptr, true, -1},
        {L"minmax(10px, 1fr)", L"grid-auto-repeat", false, 0},
        {L"repeat(2, 10px)", L"grid-fixed-repeat", true, 2018091304},
        {L"repeat(auto-fill, 10px)", L"grid-auto-repeat", true, 2018091305},
        {L"repeat(2, [a])", L"grid-subgrid-repeat", true, 2019061101},
        {L"repeat(2, 1fr)", L"grid-track-repeat", true, 2018091702},
        {L"repeat(2, 1fr)", nullptr, true, -1},
        {L"repeat(2, 1fr)", L"grid-track-size", false, 0},
        {L"calc(1px)", L"grid-track-size", true, 2014121100},  // rows without a context apply anywhere
    };
    for (const Case &c : cases) {
        RecordingValueReporter reporter;
        Dispatch d(reporter, c.value);
        const StyleFunctionEntry *reached = nullptr;
        bool known = false;
        // Reporting of unknown names is left off, which is why the cases with an unknown name must
        // also end without a message.
        d.run(c.context, false, &reached, &known);
        EXPECT_EQ(known, c.known) << c.value;
        // The 0 in the unknown cases is a filler and is not compared.
        if (c.known && reached != nullptr) {
            EXPECT_EQ(reached->msgId, c.msgId) << c.value;
        }
        EXPECT_TRUE(reporter.messages.empty()) << c.value;
    }
}

TEST(StyleFunctionObject, NamesMatchIgnoringCaseAfterAVendorPrefixAndOnlyWhenClosed)
{
    struct Case {
        const wchar_t *value;
        bool known;
        bool proprietary;
    };
    // The whole name must match, so calcx() is unknown, and so are an unclosed call, a bare
    // bracket and a quoted string. The two results are independent: -webkit-url() is not a known
    // function, yet its prefix still marks the value as proprietary.
    const Case cases[] = {
        {L"CALC(1px + 2px)", true, false},
        {L"-webkit-cross-fade(url('a.png'), url('b.png'), 50%)", true, true},
        {L"-moz-calc(1px)", true, true},
        {L"calc(1px", false, false},
        {L"(1px)", false, false},
        {L"\"calc(1px)\"", false, false},
        {L"calcx(1px)", false, false},
        {L"url('a.png')", true, false},
        {L"-webkit-url('a.png')", false, true},
        {L"rgb(1, 2, 3)", true, false},
    };
    for (const Case &c : cases) {
        RecordingValueReporter reporter;
        Dispatch d(reporter, c.value);
        bool known = false;
        d.run(nullptr, false, nullptr, &known);
        EXPECT_EQ(known, c.known) << c.value;
        // The mark is read from the caller, since it belongs to the value as a whole and not to
        // the function object, which is gone by now.
        EXPECT_EQ(isProprietaryValue(d.caller), c.proprietary) << c.value;
        EXPECT_TRUE(reporter.messages.empty()) << c.value;
    }
}

TEST(StyleFunctionObject, EmptyArgumentsAreRefusedBeforeTheGrammarWhereTheRowHasAnId)
{
    RecordingValueReporter reporter;
    Dispatch calc(reporter, L"calc()");
    EXPECT_FALSE(calc.run());
    // A blank between the brackets counts as no arguments too.
    Dispatch var(reporter, L"var( )");
    EXPECT_FALSE(var.run());
    // Exactly two messages for two calls: the var() grammar adds no complaint of its own about a
    // missing name.
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssFunctionNoArguments2014121101);
    EXPECT_EQ(reporter.messages[0].text, L"The calc() function has no arguments.");
    EXPECT_EQ(reporter.messages[0].column, 1);
    EXPECT_EQ(reporter.messages[1].message, CheckMessage::cssFunctionNoArguments2016052301);
    EXPECT_EQ(reporter.messages[1].text, L"The var() function has no arguments.");
}

TEST(StyleFunctionObject, RefusedArgumentsAreReportedOnceAtTheTokenAndAsAWarningInSupports)
{
    RecordingValueReporter reporter;
    Dispatch d(reporter, L"1px var(x)");
    // Tokens are counted from 0 and the blank is not one of them, so index 1 is var(x). Columns
    // count from 1, so the same token stands at column 5.
    const StyleValueToken &token = *d.caller.tokenAt(1);
    // The second pass uses a new function object on the same token. It must still answer invalid,
    // but add nothing to the two messages of the first pass.
    for (int i = 0; i < 2; i++) {
        StyleFunctionObject function(d.caller, token, nullptr);
        function.dispatch();
        EXPECT_FALSE(function.isValid());
    }
    EXPECT_EQ(names(reporter), (std::vector<CheckMessage>{CheckMessage::cssVarNameWithoutDashes,
                                                          CheckMessage::cssFunctionSyntax2014112513}));
    EXPECT_EQ(reporter.messages[1].text, L"The var() syntax is invalid.");
    EXPECT_EQ(reporter.messages[1].column, 5);

    RecordingValueReporter supports;
    Dispatch s(supports, L"var(x)");
    // The flag must be set before the run, because the choice between the two forms of the message
    // is made during dispatch.
    setFlagsA(s.caller, StyleFlagA::supportsCondition);
    s.run();
    ASSERT_EQ(supports.messages.size(), 2u);
    EXPECT_EQ(supports.messages[1].message, CheckMessage::cssFunctionSupports2014112513);
    EXPECT_EQ(supports.messages[1].text, L"[in @supports] The var() syntax is invalid.");
}

TEST(StyleFunctionObject, AQuietFailureSaysNothingAndMarksTheEnclosingObjects)
{
    RecordingValueReporter reporter;
    StyleObject outer(&reporter);
    outer.setValue(placedText(L"x"));
    Dispatch d(reporter, L"var(x)");
    // The link to the outer object has to be in place before the run, as the failure mark travels
    // along it.
    d.caller.setOuter(&outer);
    d.caller.makeQuiet();
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(reporter.messages.empty());
    // With messages off, the verdict and these flags are what tells of the failure. Both the
    // caller and the object around it must carry the mark.
    EXPECT_NE(d.caller.getFlagsB() & StyleFlagB::argumentFailed, 0u);
    EXPECT_NE(outer.getFlagsB() & StyleFlagB::argumentFailed, 0u);
}

TEST(StyleFunctionObject, ArgumentsThatUseVarAreNeverInvalid)
{
    RecordingValueReporter reporter;
    // The comma after the name is missing here. With a plain 0 in place of var(--x), the same
    // mistake makes the call invalid and brings a second message; see the env() cases below.
    Dispatch d(reporter, L"env(safe-area-inset-top var(--x))");
    EXPECT_TRUE(d.run());
    // The grammar's own error stays; the invalid-arguments message does not come.
    EXPECT_EQ(names(reporter), std::vector<CheckMessage>{CheckMessage::cssEnvCommaOrParenExpected});
}

TEST(StyleFunctionObject, UnknownNamesAreReportedOnlyWhenAskedWithTheGrayscaleQuestion)
{
    struct Case {
        const wchar_t *value;
        bool standards;
        CheckMessage message;
        const wchar_t *text;
    };
    // The misspelt name is recognised in any case but quoted as written. A vendor name such as
    // -webkit-foo() is an unknown function with standards on and a vendor extension with it off. A
    // null text means that the wording is not compared.
    const Case cases[] = {
        {L"greyscale(1)", false, CheckMessage::cssUnknownFunction,
         L"Invalid or unknown CSS function greyscale(). Should this be grayscale()?"},
        {L"GreyScale(1)", false, CheckMessage::cssUnknownFunction,
         L"Invalid or unknown CSS function GreyScale(). Should this be grayscale()?"},
        {L"theme(x)", false, CheckMessage::cssUnknownFunctionTheme, L"Invalid or unknown CSS function theme()."},
        {L"foo(1)", false, CheckMessage::cssUnknownFunction, L"Invalid or unknown CSS function foo()."},
        {L"-webkit-foo(1)", true, CheckMessage::cssUnknownFunction, L"Invalid or unknown CSS function -webkit-foo()."},
        {L"-webkit-foo(1)", false, CheckMessage::cssVendorExtension, nullptr},
    };
    for (const Case &c : cases) {
        RecordingValueReporter reporter;
        reporter.standards = c.standards;
        Dispatch d(reporter, c.value);
        // A first run without the request must stay silent and must not use up the token's one
        // report, or the next run would have nothing to say.
        d.run();
        EXPECT_TRUE(reporter.messages.empty()) << c.value;
        d.run(nullptr, true);
        d.run(nullptr, true);  // once per token
        ASSERT_EQ(reporter.messages.size(), 1u) << c.value;
        EXPECT_EQ(reporter.messages[0].message, c.message) << c.value;
        if (c.text != nullptr) {
            EXPECT_EQ(reporter.messages[0].text, c.text);
        }
    }
}

TEST(StyleFunctionObject, CustomFunctionsAreNotedThreeTimesAndADroppedNoteDoesNotCount)
{
    RecordingValueReporter reporter;
    // Each pass builds a new value with a new token, so the once-per-token rule does not apply.
    // The limit is counted across values through the shared reporter: four calls, three notes.
    for (int i = 0; i < 4; i++) {
        Dispatch d(reporter, L"--shadow(1px)");
        d.run(nullptr, true);
    }
    ASSERT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.messages[0].text,
              L"Found the CSS custom function \"--shadow()\". CSS custom functions have limited or no support.|| "
              L"Also, note that validation is limited when using CSS custom functions due to technical "
              L"constraints.|| This message is displayed up to 3 times.");
    // "--1x(" is no custom function name; "--(" has none at all.
    RecordingValueReporter other;
    // Falls through to the unknown-function message, as a digit directly after the dashes does not
    // start a custom name.
    Dispatch digit(other, L"--1x(1)");
    digit.run(nullptr, true);
    EXPECT_EQ(names(other), std::vector<CheckMessage>{CheckMessage::cssUnknownFunction});

    // Five passes are more than the limit of three, so a note that was counted despite being
    // dropped would show up as a shorter list.
    DroppingReporter dropping;
    for (int i = 0; i < 5; i++) {
        Dispatch d(dropping, L"--shadow(1px)");
        d.run(nullptr, true);
    }
    EXPECT_EQ(dropping.messages.size(), 5u);  // never counted, so never silenced
}

TEST(StyleVarArguments, NamesCommasAndFallbacks)
{
    struct Case {
        const wchar_t *value;
        bool valid;
        std::vector<CheckMessage> messages;
    };
    // An empty fallback after the comma is allowed. A bad name or fallback gives its own message
    // first and then the general syntax message; a quoted name gives just the general one.
    const std::vector<Case> cases = {
        {L"var(--x)", true, {}},
        {L"var(--x,)", true, {}},
        {L"var(--x, 1px solid)", true, {}},
        {L"var(--x, var(--y, 2px))", true, {}},
        {L"var(x)", false, {CheckMessage::cssVarNameWithoutDashes, CheckMessage::cssFunctionSyntax2014112513}},
        {L"var(--)", false, {CheckMessage::cssVarNameOnlyDashes, CheckMessage::cssFunctionSyntax2014112513}},
        {L"var(\"--x\")", false, {CheckMessage::cssFunctionSyntax2014112513}},
        {L"var(--x, 1px !)",
         false,
         {CheckMessage::cssVarDeclarationValueError, CheckMessage::cssFunctionSyntax2014112513}},
    };
    for (const Case &c : cases) {
        RecordingValueReporter reporter;
        Dispatch d(reporter, c.value);
        EXPECT_EQ(d.run(), c.valid) << c.value;
        EXPECT_EQ(names(reporter), c.messages) << c.value;
    }
    // A missing comma: the comma's matcher says so, and the arguments fail.
    RecordingValueReporter reporter;
    Dispatch d(reporter, L"var(--x 1px)");
    EXPECT_FALSE(d.run());
    // The first message is left unnamed here; what is fixed is that there are two and that the
    // general one comes last.
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[1].message, CheckMessage::cssFunctionSyntax2014112513);
}

TEST(StyleEnvArguments, NamesAreCaseSensitiveAndExperimentalOnesAreNotedOnce)
{
    struct Case {
        const wchar_t *value;
        bool valid;
        std::vector<CheckMessage> messages;
    };
    // An unknown, wrongly cased or quoted name is noted but leaves the call valid. Of these cases,
    // just the missing comma makes it invalid.
    const std::vector<Case> cases = {
        {L"env(safe-area-inset-top)", true, {}},
        {L"env(safe-area-inset-left, 1px)", true, {}},
        {L"env(SAFE-AREA-INSET-TOP)", true, {CheckMessage::cssEnvNameUnknown}},
        {L"env(foo)", true, {CheckMessage::cssEnvNameUnknown}},
        {L"env(\"safe-area-inset-top\")", true, {CheckMessage::cssEnvNameQuoted}},
        {L"env(safe-area-inset-top 0)",
         false,
         {CheckMessage::cssEnvCommaOrParenExpected, CheckMessage::cssFunctionSyntax2019052200}},
        {L"env(titlebar-area-x)", true, {}},  // notes only with compatibility notes on
    };
    for (const Case &c : cases) {
        RecordingValueReporter reporter;
        Dispatch d(reporter, c.value);
        EXPECT_EQ(d.run(), c.valid) << c.value;
        EXPECT_EQ(names(reporter), c.messages) << c.value;
    }
    RecordingValueReporter unknown;
    Dispatch foo(unknown, L"env(foo)");
    foo.run();
    EXPECT_EQ(unknown.messages[0].text, L"Possible error found in env() function: unknown <custom-ident> \"foo\".");

    // One reporter serves both passes, so the second meets names that were already noted and must
    // add nothing to the list.
    CompatReporter compat;
    for (int i = 0; i < 2; i++) {
        Dispatch d(compat, L"env(titlebar-area-x) ");
        d.run();
        Dispatch k(compat, L"env(keyboard-inset-height)");
        k.run();
    }
    std::vector<CheckMessage> got;
    // The general env() note is left out because it follows a limit of its own, which is not what
    // this list is about.
    for (const RecordedValueMessage &m : compat.messages)
        if (m.message != CheckMessage::cssEnvFunctionNote)
            got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<CheckMessage>{CheckMessage::cssEnvExperimental2, CheckMessage::cssEnvTitlebarSupport,
                                              CheckMessage::cssEnvExperimental9}));
    // Read from the unfiltered list, so this also shows that the note on the name comes before the
    // general env() note.
    EXPECT_EQ(compat.messages[0].text, L"The \"titlebar-area-x\" variable is experimental and may have limited or no "
                                       L"support. This message is displayed only once.");
}

TEST(StyleFunctionObject, AVarOrEnvMatchGivesItsNoteWithinTheDocumentLimit)
{
    // Two values share the reporter and give one note, so the limit holds across values and not
    // per token.
    CompatReporter compat;
    for (int i = 0; i < 2; i++) {
        Dispatch d(compat, L"var(--x)");
        d.run();
    }
    EXPECT_EQ(names(compat), std::vector<CheckMessage>{CheckMessage::cssVarFunctionNote});
}

TEST(StyleFunctionObject, APlainVarCallEndsAsTheSameCallWrittenOtherwise)
{
    // "var(--x)" is judged without an arguments object of its own; "VAR(--x)" and "var( --x)"
    // run the var() grammar. Both end alike: verdict, messages, the state kept on the token and
    // the steps taken, with the budget ending just before, at or after the steps the name takes.
    struct Outcome {
        bool valid;
        std::vector<CheckMessage> messages;
        uint32_t state;
        uint64_t stepsLeft;
        bool exhausted;
        // The defaulted comparison covers all fields, so a field added to the struct joins the
        // check by itself.
        bool operator==(const Outcome &) const = default;
    };
    const auto run = [](const wchar_t *value, uint64_t left, bool quiet) {
        CompatReporter reporter;
        StyleValueDepth &depth = reporter.valueDepth();
        // Starts the budget for a value of one token. This has to come before the steps are used
        // up below, because a new declaration starts its count afresh.
        depth.beginDeclaration(1);
        // Uses up steps until exactly the wanted number is left, so that the budget can end at a
        // chosen point within the call.
        while (depth.stepBudget() - depth.stepsTaken() > left)
            depth.step();
        Dispatch d(reporter, value);
        d.caller.setQuiet(quiet);
        Outcome o;
        o.valid = d.run();
        o.messages = names(reporter);
        o.state = tokenFunctionState(d.caller, *d.caller.firstToken());
        // The step that overruns the budget is counted too, so the number taken can exceed it by
        // one. Without the minimum, the unsigned subtraction would wrap to a huge number.
        o.stepsLeft = depth.stepBudget() - std::min(depth.stepsTaken(), depth.stepBudget());
        o.exhausted = depth.isExhausted();
        return o;
    };
    for (const wchar_t *other : {L"VAR(--x)", L"var( --x)"}) {
        // The values lie on both sides of the three steps that a call takes; 100 stands for a
        // budget that is nowhere near its end.
        for (const uint64_t left : {0, 1, 2, 3, 4, 100}) {
            for (const bool quiet : {false, true}) {
                const Outcome plain = run(L"var(--x)", left, quiet);
                EXPECT_TRUE(plain == run(other, left, quiet)) << other << " " << left << " " << quiet;
                // The call and its name's two reads take three steps; a call whose reads ran out
                // is not refused (the value had its one report).
                EXPECT_EQ(plain.exhausted, left < 3) << left;
                // With 2 steps left, the third one overruns: the budget is exhausted but the call
                // stays valid. With 0 left, the step of the call itself overruns and the answer is
                // invalid.
                EXPECT_EQ(plain.valid, left >= 1) << left;
            }
        }
    }
}

// ---- The value counter ----

// Nests text as outer(...outer(inner)...) n times.
std::wstring nested(const wchar_t *open, const wchar_t *inner, const wchar_t *close, size_t n)
{
    // With n = 2, "calc(", "1px" and ")" give "calc(calc(1px))"; with n = 0 the inner text comes
    // back alone.
    std::wstring text;
    for (size_t i = 0; i < n; i++)
        text += open;
    text += inner;
    for (size_t i = 0; i < n; i++)
        text += close;
    return text;
}

bool declarationValue(StyleObject &object)
{
    // The value is accepted just when the match succeeded, since the second call is skipped
    // otherwise.
    return matchDeclarationValue(object, 0) && object.accept();
}

// The steps one declaration took through the runner.
struct ValueRun {
    RecordingValueReporter reporter;
    CountingHost host;
    StyleObject object{&reporter};
    bool valid = false;

    // The whole check happens in the constructor, so the verdict, messages and counts can be read
    // as soon as the object exists.
    ValueRun(const std::wstring &value, StyleGrammarRef grammar)
    {
        object.setPropertyNameText(L"width");
        object.setValue(placedText(value.c_str()));
        valid = runCheckFunc(host, object, grammar, 0);
    }
    // The counter belongs to the reporter and not to this object. It has to be read before another
    // declaration is run on the same reporter.
    uint64_t steps() { return reporter.valueDepth().stepsTaken(); }
};

TEST(StyleValueDepth, NestingPastTheLimitGivesOneErrorAndNothingElse)
{
    struct Case {
        const wchar_t *open;
        size_t levels;
        bool tooDeep;
    };
    // The limit is 64 levels. 63 nested var() calls plus the outer one make 64 and pass, while 64
    // plus one is too many; calc() gets no outer call, so it passes at 64 and fails at 65. The
    // 100000 case must give the same single error as one level too many.
    const Case cases[] = {
        {L"var(--a, ", 63, false},   {L"var(--a, ", 64, true},  // the var() of the value itself makes 65
        {L"calc(1px + ", 64, false}, {L"calc(1px + ", 65, true}, {L"calc(", 100000, true},
    };
    for (const Case &c : cases) {
        const std::wstring value = nested(c.open, L"1px", L")", c.levels);
        ValueRun run(c.open[0] == L'v' ? L"var(--x, " + value + L")" : value, declarationValue);
        if (c.tooDeep) {
            ASSERT_EQ(run.reporter.messages.size(), 1u) << c.levels;
            EXPECT_EQ(run.reporter.messages[0].message, CheckMessage::cssValueTooComplex);
            EXPECT_EQ(run.reporter.messages[0].text, L"This value is too complex to be checked completely.");
        } else {
            EXPECT_TRUE(run.reporter.messages.empty()) << c.levels;
        }
        // A value that is too deep has had its one error. It must not be reported again as invalid
        // or as having leftovers, and it counts as valid.
        EXPECT_EQ(run.host.invalidReports, 0) << c.levels;
        EXPECT_EQ(run.host.leftovers, 0) << c.levels;
        EXPECT_TRUE(run.valid) << c.levels;
        // Back at zero even when the check stopped early, so each level entered was also left;
        // otherwise the next value would start with part of its depth used up.
        EXPECT_EQ(run.reporter.valueDepth().level(), 0);
    }
}

TEST(StyleValueDepth, TheNextDeclarationIsCheckedAgainAfterOneWasTooComplex)
{
    RecordingValueReporter reporter;
    CountingHost host;
    StyleObject deep(&reporter);
    deep.setValue(placedText(nested(L"calc(", L"1px", L")", 200).c_str()));
    runCheckFunc(host, deep, declarationValue, 0);
    StyleObject next(&reporter);
    next.setValue(placedText(L"var(x)"));
    EXPECT_TRUE(runCheckFunc(host, next, declarationValue, 0));  // a value that uses var() is accepted
    // Both values share the reporter. The messages for var(x) show that the stop caused by the
    // first value, 200 levels deep, did not carry over to the second.
    EXPECT_EQ(names(reporter),
              (std::vector<CheckMessage>{CheckMessage::cssValueTooComplex, CheckMessage::cssVarNameWithoutDashes,
                                         CheckMessage::cssFunctionSyntax2014112513}));
}

// Probes the whole value quietly so many times, then matches it reporting.
template <int Probes>
bool probeThenMatch(StyleObject &object)
{
    for (int i = 0; i < Probes; i++) {
        // Lives for one pass of the loop, so the object is reporting again by the time of the
        // final match.
        const StyleObjectQuietGuard quiet(object);
        // A match moves the reading position. Putting it back lets each probe, and the final match
        // after them, start at the same token.
        const uint64_t saved = object.getPos();
        matchDeclarationValue(object, 0);
        object.restorePos(saved);
    }
    return declarationValue(object);
}

bool probingGrammar(StyleObject &object)
{
    return probeThenMatch<5>(object);
}

TEST(StyleValueDepth, AQuietDispatchRunsOncePerTokenAndNestingCostsAtMostQuadratically)
{
    // Probing five times costs about what probing once does: the verdict is kept on the token
    // (each more probe reads the one token of the value again and asks for its verdict).
    const std::wstring value = nested(L"var(--a, ", L"1px", L")", 30);
    ValueRun once(value, probeThenMatch<1>);
    ValueRun probed(value, probeThenMatch<5>);
    // Four more probes at three steps each allow 12 extra steps, far less than checking the 30
    // nested calls again would take.
    EXPECT_LE(probed.steps(), once.steps() + 4 * 3);

    for (const wchar_t *open : {L"var(--a, ", L"calc(1px + "}) {
        ValueRun half(nested(open, L"1px", L")", 30), probingGrammar);
        // 60 levels stay below the limit of 64, so the run is not cut short and its step count is
        // a true measure.
        ValueRun full(nested(open, L"1px", L")", 60), probingGrammar);
        // Doubling the depth may cost four times the steps, which is quadratic growth; the 100
        // allows for fixed costs.
        EXPECT_LE(full.steps(), 4 * half.steps() + 100) << open;
        EXPECT_TRUE(full.reporter.messages.empty());
    }
}

TEST(StyleValueDepth, ManyFunctionTokensCostLinearly)
{
    auto repeated = [](size_t n) {
        std::wstring text;
        for (size_t i = 0; i < n; i++)
            text += L"calc(1px + var(--a, 2px)) ";
        return text;
    };
    ValueRun small(repeated(5000), probingGrammar);
    ValueRun large(repeated(10000), probingGrammar);
    // Here the calls stand side by side, so twice as many may cost twice the steps and no more,
    // apart from the fixed 100.
    EXPECT_LE(large.steps(), 2 * small.steps() + 100);
    // An empty list also shows that the budget was not exhausted: it grows with the number of
    // tokens, so a long but plain value still fits.
    EXPECT_TRUE(large.reporter.messages.empty());
}

// Reads the value over and over: past the declaration's budget the run ends with one error.
bool endlessGrammar(StyleObject &object)
{
    // The fixed number of passes makes the function end even if the budget never ran out; the test
    // would then fail instead of hanging.
    for (int pass = 0; pass < 1000; pass++) {
        object.setPos(0);
        while (object.nextToken() != nullptr) {
        }
        // Asked after each pass, because a null token can mean the end of the value as well as the
        // end of the budget.
        if (valueDepth(object).isExhausted())
            return false;
    }
    return object.accept();
}

TEST(StyleValueDepth, ADeclarationPastItsBudgetOfStepsEndsWithOneError)
{
    // A thousand tokens read up to a thousand times would take about a million steps, well past
    // what the budget allows.
    std::wstring value;
    for (int i = 0; i < 1000; i++)
        value += L"1px ";
    ValueRun run(value, endlessGrammar);
    ASSERT_EQ(run.reporter.messages.size(), 1u);
    EXPECT_EQ(run.reporter.messages[0].message, CheckMessage::cssValueTooComplex);
    EXPECT_EQ(run.host.invalidReports, 0);
    // The budget is a base plus a share for each of the 1000 tokens. The extra 1 is the step that
    // overran it; after that the count stands still.
    EXPECT_EQ(run.steps(), StyleValueDepth::baseSteps + StyleValueDepth::stepsPerToken * 1000 + 1);
    // The budget is the declaration's: the next one starts afresh.
    StyleObject next(&run.reporter);
    next.setValue(placedText(L"1px"));
    EXPECT_TRUE(runCheckFunc(run.host, next, declarationValue, 0));
    EXPECT_FALSE(run.reporter.valueDepth().isExhausted());
}

}  // namespace
