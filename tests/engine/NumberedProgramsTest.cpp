// The numbered engine integers, the runProgram dispatcher with its gates, program 28 and the
// alternative text programs 3 to 7, run by the engine's interpreter.
#include "RuleQueriesFixture.h"

#include <algorithm>

#include "api/IntegerValues.h"
#include "engine/EngineOptionTests.h"
#include "engine/RuleKeywords.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "rules/interp/InterpreterMessages.h"

namespace {

// Both masks are single bits inside larger option words, so the tests set or clear them through
// option() with the matching kFlag constant and leave the word's other bits to the caller.
constexpr uint32_t kAccessibility = 0x100000;  // validatorflags2
constexpr uint32_t kSearchEngine = 0x20000;    // seflags

// The fields reach rule text as getValueInt(100) to getValueInt(105), giving 2026-12-15 4:5:6
// without zero padding. The last field, 2, is what getValueInt(107) answers.
RuleTime pinnedTime()
{
    return {2026, 12, 15, 4, 5, 6, 2};
}
// The value matters only relative to result.startTime: a start of 10000 leaves 500 milliseconds,
// which getValueFloat(1) reports as 0.50 seconds.
int64_t pinnedMilliseconds()
{
    return 10500;
}
const RuleClock kPinned{pinnedMilliseconds, pinnedTime};

// Wraps an expression into a whole statement, so that its answer lands in $r and can be read back
// as text with var(L"r").
std::wstring assignmentOf(const wchar_t *expression)
{
    return std::wstring(L"$r = ") + expression + L";";
}

// Gives each test the same starting point: both audiences switched off and a warning limit high
// enough not to interfere. A test then turns on just what it needs, and the alt text helpers build
// a tag, run programs 3 to 7 on it and collect the message ids.
class NumberedPrograms : public RuleQueries {
protected:
    void SetUp() override
    {
        RuleQueries::SetUp();
        option(kFlagValidator2, kAccessibility, false);
        option(kFlagSearchEngine, kSearchEngine, false);
        // AltTextLimitsAndLengths stores more than twenty messages in one run of the test, so a
        // low limit would hide the counts it checks. Being an ASSERT in SetUp, a failure here
        // keeps the test body from running.
        ASSERT_GE(ZEQSetInteger(configHandle, kIntMaximumWarnings, 1000), 0);
    }
    void TearDown() override
    {
        // The clock is set without naming an engine, so a pinned clock left in place would still
        // be there for the next test. The null pointer takes kPinned out again.
        setRuleClock(nullptr);
        RuleQueries::TearDown();
    }
    // An img whose alt (entry 1) is the value, with an optional title, in its attribute program.
    void altText(const wchar_t *value, const wchar_t *title = nullptr)
    {
        // A null title leaves the attribute out altogether, while an empty string would still
        // write one. The tests need both forms to be distinct.
        if (title != nullptr)
            tag({{L"img", nullptr}, {L"Alt", value}, {L"title", title}});
        else
            tag({{L"img", nullptr}, {L"Alt", value}});
        // Entry 0 is the element name, so entry 1 is the alt attribute and a title, if given, is
        // entry 2.
        engine.tagCursor().entryIndex = 1;
    }
    // One call hands all five numbers to the dispatcher, so the messages seen afterwards are the
    // joint result of programs 3 to 7. The status must be 0 even when messages are stored.
    void runAlt() { EXPECT_EQ(run(L"runProgram(3, 4, 5, 6, 7);", InterpreterW::programAttribute), 0) << statusText(); }
    // The stored message ids, sorted (the store orders messages of one place its own way).
    std::vector<int32_t> ids()
    {
        // Duplicates stay in the list, so comparing it with an expected list also checks how often
        // each message was given.
        std::vector<int32_t> list;
        for (MessageClass *m : all())
            list.push_back(m->getMsgId());
        std::sort(list.begin(), list.end());
        return list;
    }
};

}  // namespace

TEST_F(NumberedPrograms, GetValueIntAnswersFromTheEngine)
{
    setRuleClock(&kPinned);
    // Together with the pinned 10500 milliseconds this makes an elapsed time of 500, hence the
    // "0.50" in the table.
    result.startTime = 10000;
    tag({{L"br", nullptr}, {L"class", L"x"}});
    engine.tagCursor().tag->tagDis.setSelfClosing(true);
    addMessage(*engine.getInterpreter(), 1, 1, InterpreterW::msgWarning, 0, StrStore(L"w"), nullptr);
    // getValueInt(22) answers these flags in decimal: 0x40000 is 262144 and 0x100 is 256, together
    // 262400.
    engine.docType().flags = 0x40100;
    struct Case {
        const wchar_t *expression;
        uint32_t type;
        const char *answer;
    } cases[] = {
        {L"getValueInt(2)", InterpreterW::programStartTag, "1"},
        {L"getValueInt(1)", InterpreterW::programStartTag, "0"},
        {L"getValueInt(22)", InterpreterW::programStartTag, "262400"},
        {L"getValueInt(25)", InterpreterW::programStartTag, "1"},
        {L"getValueInt(26)", InterpreterW::programStartTag, "0"},
        {L"getValueInt(100) + '-' + getValueInt(101) + '-' + getValueInt(102) + ' ' + getValueInt(103) + ':' + "
         L"getValueInt(104) + ':' + getValueInt(105)",
         InterpreterW::programStartTag, "2026-12-15 4:5:6"},
        {L"getValueInt(107)", InterpreterW::programStartTag, "2"},
        {L"getValueInt(106)", InterpreterW::programStartTag, "0"},
        {L"getValueInt(55)", InterpreterW::programStartTag, "-1"},
        {L"toStringF(getValueFloat(1))", InterpreterW::programStartTag, "0.50"},
        {L"getValueFloat(2)", InterpreterW::programStartTag, "-1.000000"},
    };
    // Answers are compared as text, so number formatting counts too: "0.50" after toStringF, but
    // "-1.000000" for a plain float.
    for (const Case &c : cases) {
        EXPECT_EQ(run(assignmentOf(c.expression).c_str(), c.type), 0) << narrow(c.expression) << statusText();
        EXPECT_EQ(var(L"r"), c.answer) << narrow(c.expression);
    }
    // 21 belongs to attribute programs; elsewhere it is refused with -1.
    EXPECT_EQ(run(L"$r = getValueInt(21);", InterpreterW::programStartTag), 2013070200);
    engine.tagCursor().entryIndex = 1;
    // The same call that failed in a start tag program succeeds here, because the program type is
    // now an attribute program and the cursor stands on the class attribute.
    EXPECT_EQ(run(L"$r = getValueInt(21);", InterpreterW::programAttribute), 0);
    EXPECT_EQ(var(L"r"), "1");
    option(kFlagValidator2, kAccessibility, true);
    EXPECT_EQ(run(L"$r = getValueInt(26) + getValueInt(30);", InterpreterW::programAttribute), 0);
    EXPECT_EQ(var(L"r"), "1");
}

TEST_F(NumberedPrograms, SetValueIntChangesTheRunAndAnswersLikeItsTable)
{
    // 131072 is 0x20000. Passing the positive value switches that bit on and the negative value
    // switches it off, so $a and $d cancel out. The unknown number 99 answers -1 without failing
    // the run.
    EXPECT_EQ(run(L"$a = setValueInt(6, 131072); $b = setValueInt(3, 0x2000000); $c = setValueInt(99, 1);"
                  L"$d = setValueInt(6, -131072);",
                  InterpreterW::programStartOfValidation),
              0)
        << statusText();
    EXPECT_EQ(var(L"a"), "0");
    EXPECT_EQ(var(L"c"), "-1");
    // A clear bit alone would not prove that it had ever been set; the three-argument call at the
    // end of the test shows that setting works.
    EXPECT_EQ(engine.run().flags & 0x20000, 0u);
    EXPECT_NE(getDocTypeFlags(engine) & 0x2000000, 0u);
    EXPECT_EQ(run(L"setValueInt(2, 12); setValueInt(4, 13);", InterpreterW::programStartOfValidation), 0);
    EXPECT_EQ(engine.htmlRun().scan.greaterThanProgram, 12);
    EXPECT_EQ(engine.tagRules().xhtmlEndTagNoteProgram, 13);
    // Further arguments are further flags for the same number: 0x20000 and 0x400000 together give
    // the 0x420000 checked below.
    EXPECT_EQ(run(L"setValueInt(6, 131072, 0x400000);", InterpreterW::programStartOfValidation), 0);
    EXPECT_EQ(engine.run().flags & 0x420000, 0x420000u);
}

TEST_F(NumberedPrograms, TheDispatcherKnowsItsNumbersAndGates)
{
    for (const wchar_t *program : {L"$r = runProgram(0);", L"$r = runProgram(-5);", L"$r = runProgram(3000);",
                                   L"$r = runProgram(99);", L"$r = runProgram(1);"}) {
        // Zero, negative, too large and other numbers without a result here are no script error:
        // the run ends with status 0 and the call answers 0.
        EXPECT_EQ(run(program, InterpreterW::programStartTag), 0) << narrow(program);
        EXPECT_EQ(var(L"r"), "0") << narrow(program);
    }
    // 104 marks the document as using WAI-ARIA even with accessibility checks off.
    EXPECT_EQ(run(L"runProgram(104);", InterpreterW::programStartTag), 0);
    // This is the same document type bit that setValueInt(3, 0x2000000) sets in the test above.
    EXPECT_NE(getDocTypeFlags(engine) & 0x2000000, 0u);
    // Program 3 with accessibility off runs nothing.
    altText(L" ");
    // A blank alt text draws two messages under the WCAG 2 options once accessibility is on, as
    // the table test below shows. The empty store therefore comes from the accessibility gate, not
    // from the text.
    option(ValidatorFlag3::wcag2, true);
    EXPECT_EQ(run(L"runProgram(3);", InterpreterW::programAttribute), 0);
    EXPECT_TRUE(all().empty());
}

TEST_F(NumberedPrograms, Program28FillsTheCategoryLists)
{
    EXPECT_EQ(run(L"runProgram(28);", InterpreterW::programStartOfValidation), 0);
    ASSERT_EQ(engine.rules().numberLists[0].size(), 8u);
    // The lists count from 0, so index 7 is the last of the eight entries.
    EXPECT_EQ(engine.rules().numberLists[0].get(7), 8);
    ASSERT_EQ(engine.rules().numberLists[1].size(), 15u);
    EXPECT_EQ(engine.rules().numberLists[1].get(0), 6);
    EXPECT_EQ(store().categoryList2.getCount(), 0u);
    // The category names depend on these options: the first run left categoryList2 empty, and the
    // second fills it with three names.
    option(ValidatorFlag2::clfChecking | ValidatorFlag2::clfOnly, true);
    EXPECT_EQ(run(L"runProgram(28);", InterpreterW::programStartOfValidation), 0);
    ASSERT_EQ(store().categoryList2.getCount(), 3u);
    EXPECT_STREQ(store().categoryList2.getString(0), L"WCAG 1.0");
}

TEST_F(NumberedPrograms, AnEmptyAltBesideATitleIsAdvisedByWhatCarriesIt)
{
    // A linked area's alt text names its link; an image or an area without a link may be
    // decorative.
    option(kFlagValidator2, kAccessibility, true);
    option(ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA, true);
    // A null href means that the element carries no link. The upper-case AREA and HREF show that
    // the names are matched without regard to case.
    struct Case {
        const wchar_t *element;
        const wchar_t *href;
        const char *advice;
    } cases[] = {
        {L"img", nullptr, "Consider setting the title text to null"},
        {L"area", nullptr, "Consider setting the title text to null"},
        {L"AREA", L"cat.html", "A linked area's alt text names its link"},
    };
    for (const Case &c : cases) {
        store().reset();
        // Message counters such as alt_text_too_short_acc_msgcount live in the interpreter's
        // variables, so they would carry over from case to case and could reach a limit.
        engine.getInterpreter()->getVariables().clear();
        if (c.href != nullptr)
            tag({{c.element, nullptr}, {L"alt", L""}, {L"title", L"A cat"}, {L"HREF", c.href}});
        else
            tag({{c.element, nullptr}, {L"alt", L""}, {L"title", L"A cat"}});
        engine.tagCursor().entryIndex = 1;
        runAlt();
        // One id covers all three cases and only its wording differs, so the text has to be
        // checked as well. The ASSERT protects the all()[0] that follows.
        ASSERT_EQ(ids(), std::vector<int32_t>{2010040600}) << c.advice;
        EXPECT_NE(text(all()[0]).find(c.advice), std::string::npos) << text(all()[0]);
    }
}

TEST_F(NumberedPrograms, AltTextMessagesFollowTheirTable)
{
    option(kFlagValidator2, kAccessibility, true);
    // Accessibility stays on for the whole table; only the WCAG 2 and search engine options vary.
    // An empty id list means that the text must pass without any message.
    struct Case {
        const wchar_t *alt;
        const wchar_t *title;
        bool wcag2;
        bool searchEngine;
        std::vector<int32_t> ids;
    } cases[] = {
        {L" ", nullptr, true, false, {2010040601, 2012030704}},
        {L" ", nullptr, false, false, {2003012200}},
        {L"", L"A title that is much longer than thirty characters", false, false, {2010040209}},
        {L"", L"   ", true, false, {}},
        {L"Click here", nullptr, false, false, {2003012201}},
        {L"Click here to order", nullptr, false, false, {2003012300}},
        // With both audiences on, a finding is told once, in the accessibility checks' words.
        {L"Image of a cat", nullptr, false, true, {2003012300}},
        {L"logo.png", nullptr, false, false, {2006081700}},
        // A placeholder is told as one, not as too short besides.
        {L"Logo", nullptr, false, true, {2003012201}},
        {L"5 stars", nullptr, false, false, {}},
        {L"Yes", nullptr, false, false, {}},
        {L"cat", nullptr, false, true, {2006081600}},
        {L"DCSIMG", nullptr, false, false, {2009111804}},
        {L"A fine cat", nullptr, false, false, {}},
        // White space of every kind folds away: tab, line feed, carriage return, form feed.
        {L"\t Click\n\r here \f", nullptr, false, false, {2003012201}},
        {L" \t cat\n ", nullptr, false, false, {2006081600}},
        {L"\n5\tstars\r", nullptr, false, false, {}},
        // No-break spaces are no HTML white space, but they are blank.
        {L"\u00a0\u00a0", nullptr, false, false, {2003012200}},
        {L"", L" \t\n\r\f ", true, false, {}},
        // Long texts: an opening phrase is found, a placeholder's start is no placeholder.
        {L"Image of a cat that sits on a wall in the afternoon sun", nullptr, false, false, {2003012300}},
        {L"Logo of a company that sells a great many things", nullptr, false, false, {}},
        {L"Click here for the whole story of the cat on the wall", nullptr, false, false, {2003012300}},
    };
    for (const Case &c : cases) {
        store().reset();
        engine.getInterpreter()->getVariables().clear();
        // Both options are written for each case, on or off, so that no case inherits them from
        // the one before.
        option(ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA, c.wcag2);
        option(kFlagSearchEngine, kSearchEngine, c.searchEngine);
        altText(c.alt, c.title);
        runAlt();
        // The table may list ids in any order; the copy is sorted because ids() returns them
        // sorted and the case itself is const.
        std::vector<int32_t> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids(), expected) << narrow(c.alt);
    }
    // The shown title is cut at 27 characters.
    store().reset();
    // This part runs with the options of the last table case, WCAG 2 and search engine both off.
    // With WCAG 2 on, an empty alt beside a title is told with another message.
    altText(L"", L"A title that is much longer than thirty characters");
    runAlt();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_NE(text(all()[0]).find("(\"A title that is much longer...\")"), std::string::npos) << text(all()[0]);
    // The title is shown collapsed; up to 30 characters whole, 31 cut.
    const struct {
        // Length is measured after collapsing: the second title has 31 characters as written but
        // 29 collapsed, so it is shown whole. The third collapses to 31 and keeps 27, which is 9 +
        // 1 + 9 + 1 + 7, before the dots.
        const wchar_t *title;
        const char *shown;
    } titles[] = {
        {L"\t A \n\r  title\f ", "(\"A title\")"},
        {L" 123456789 123456789 123456789\n", "(\"123456789 123456789 123456789\")"},
        {L"123456789\t\t123456789  123456789 1", "(\"123456789 123456789 1234567...\")"},
    };
    for (const auto &t : titles) {
        store().reset();
        altText(L"", t.title);
        runAlt();
        ASSERT_EQ(all().size(), 1u);
        EXPECT_NE(text(all()[0]).find(t.shown), std::string::npos) << text(all()[0]);
    }
    // A short text is shown collapsed.
    store().reset();
    altText(L"\t\tred \n\n dog ");
    runAlt();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_NE(text(all()[0]).find("\"red dog\""), std::string::npos) << text(all()[0]);
}

TEST_F(NumberedPrograms, AltTextLimitsAndLengths)
{
    option(kFlagValidator2, kAccessibility, true);
    option(ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA, true);
    // The fourth decorative image gets the white-space warning only.
    for (int i = 0; i < 4; i++) {
        // Neither the store nor the variables are cleared between rounds, since the limit depends
        // on the count carried from one run to the next.
        altText(L" ");
        runAlt();
    }
    // Four rounds give the limited message three times, while the white-space warning below comes
    // each time.
    EXPECT_EQ(withId(2012030704).size(), 3u);
    EXPECT_EQ(withId(2010040601).size(), 4u);
    // The eleventh too-short text is not shown; a text the store refuses does not count.
    for (int i = 0; i < 11; i++) {
        altText(L"dog");
        runAlt();
    }
    EXPECT_EQ(withId(2006081600).size(), 10u);
    // 125 characters pass, 126 are too long.
    altText(std::wstring(125, L'a').c_str());
    runAlt();
    EXPECT_TRUE(withId(2012021704).empty());
    altText(std::wstring(126, L'a').c_str());
    runAlt();
    // The ASSERT stops the test before index 0 is read from an empty list.
    ASSERT_EQ(withId(2012021704).size(), 1u) << ::testing::PrintToString(ids());
    EXPECT_NE(text(withId(2012021704)[0]).find("This alt text is 126 characters"), std::string::npos);
    // A megabyte of alt text is judged in one pass.
    altText(std::wstring(1 << 20, L'b').c_str());
    runAlt();
    // One message is from the 126 characters above and one from this text of 1048576, so the count
    // of two shows that the long text was judged.
    EXPECT_EQ(withId(2012021704).size(), 2u);
    // Written without "=": nothing at all.
    store().reset();
    // A null value stands for an attribute without "=", unlike L"", which is an alt written with
    // an empty value.
    tag({{L"img", nullptr}, {L"alt", nullptr}});
    engine.tagCursor().entryIndex = 1;
    runAlt();
    EXPECT_TRUE(all().empty());
}

TEST_F(NumberedPrograms, ARefusedTooShortTextDoesNotCount)
{
    option(kFlagValidator2, kAccessibility, true);
    // With a maximum of 0 the store takes no warning, so the too-short message is refused although
    // the text "dog" earns it.
    ASSERT_GE(ZEQSetInteger(configHandle, kIntMaximumWarnings, 0), 0);
    altText(L"dog");
    runAlt();
    EXPECT_TRUE(withId(2006081600).empty());
    // The counter must exist and read "0": counting a refused message would use up the limit of
    // ten without showing anything.
    EXPECT_EQ(var(L"alt_text_too_short_acc_msgcount"), "0");
}

TEST_F(NumberedPrograms, DocTypeFlagEventsThatChangeTheFlagsEndWithAnError)
{
    // The handler answers a flag change with another flag change: it reads the flags with
    // getValueInt(22) and writes them back one higher with setValueInt(8), which raises the event
    // again. Starting from 1 this would go 2, 3, 4 and so on without end unless the engine stops
    // it.
    ZrProgramStore functions(nullptr, 1);
    functions.tokenize(StrStoreEx(L"function onDocTypeFlagsChange() { setValueInt(8, getValueInt(22) + 1); }"),
                       ZrProgramStore::buildFunctionTable);
    engine.getInterpreter()->setFunctionsProgram(&functions);
    // The status is left unchecked on purpose; what counts is that the call returns, that the
    // flags stayed below 2000 and that a message was stored.
    run(L"setValueInt(8, 1);", InterpreterW::programStartOfValidation);
    // The functions program is a local object, so the interpreter must let go of its address
    // before the test ends.
    engine.getInterpreter()->setFunctionsProgram(nullptr);
    EXPECT_LT(getDocTypeFlags(engine), 2000u);
    EXPECT_FALSE(all().empty());
}

TEST_F(NumberedPrograms, TheSizeBeforeTheCurrentPositionCountsUtf8Bytes)
{
    job.document.addLine(L"abc", 0);
    job.document.addLine(L"\u00e9\u20acz", 0);
    engine.places().current.setColumnAndLine(3, 2);
    EXPECT_EQ(run(L"$r = getValueInt(85);", InterpreterW::programStartTag), 0) << statusText();
    EXPECT_EQ(var(L"r"), "9");  // "abc", one line end, then two characters of two and three bytes
}
