// The date and time numbers of checkStringEx, sms: URLs and custom element names: answers and
// the details they leave on failure.
#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "rules/general/StringChecks.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

// One row: the number picks a single check of checkStringEx, so unlike the masks of checkString
// two numbers cannot be combined.
struct Case {
    int32_t number;
    const wchar_t *text;
    int64_t answer;
};

TEST(StringCheckDates, EachGrammarAnswers)
{
    // Neighbouring numbers differ in what they demand: 54 needs a time zone, 55 a date alone, 59 a
    // date with a time, and 63 takes a date with or without time and offset. Values are checked
    // against the calendar too: 2024 is a leap year and has February 29, while February 30 and
    // week 60 do not exist. Number 62 takes many forms, among them a year, a duration, a week, a
    // day without a year and an offset, but not the year 0000.
    const Case cases[] = {
        {54, L"2024-02-29T12:30Z", 1},
        {54, L"2024-02-29T12:30", 0},
        {55, L"2024-02-29", 1},
        {55, L"2023-02-30", 0},
        {56, L"2024-02", 1},
        {56, L"2024-13", 0},
        {57, L"2024-W05", 1},
        {57, L"2024-W60", 0},
        {58, L"12:30", 1},
        {58, L"25:00", 0},
        {59, L"2024-01-01 12:30", 1},
        {59, L"2024-01-01", 0},
        {63, L"2024-01-01", 1},
        {63, L"2024-01-01T10:00+01:00", 1},
        {63, L"2024-01", 0},
        {62, L"2024", 1},
        {62, L"PT1H", 1},
        {62, L"12:30", 1},
        {62, L"2024-W05", 1},
        {62, L"0000", 0},
        {62, L"", 0},
        {62, L"--02-29", 1},
        {62, L"+01:00", 1},
        {62, L"soon", 0},
        {66, L"sms:+15551234567", 1},
        {66, L"sms:", 0},
        {101, L"my-element", 1},
        {101, L"myelement", 0},
    };
    RuleRun run;
    for (const Case &c : cases) {
        StrStore value(c.text);
        EXPECT_EQ(checkStringExRP(run.interpreter, 0, c.number, &value), c.answer) << c.number << " " << c.text;
    }
}

TEST(StringCheckDates, FailuresLeaveTheCheckersProblems)
{
    RuleRun run;
    StrStore date(L"2023-02-30");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 55, &date), 0);
    std::wstring details = run.variable(L"checkstringex55details");
    // The variable shows as "string:" plus its text. That prefix has 7 characters, so a size above
    // 7 means the details are not empty.
    EXPECT_EQ(details.rfind(L"string:", 0), 0u);
    EXPECT_GT(details.size(), 7u) << details;

    // Each number keeps its details under its own name. A full date is no month, so 56 fails and
    // writes its own variable. Then 55 succeeds and still leaves the details of its earlier
    // failure, so a rule has to look at the answer before it reads them.
    StrStore good(L"2024-02-29");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 56, &good), 0);
    EXPECT_NE(run.variable(L"checkstringex56details"), L"missing");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 55, &good), 1);
    EXPECT_EQ(run.variable(L"checkstringex55details"), details);  // kept on success

    StrStore local(L"2024-01-01T25:00");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 62, &local), 0);
    EXPECT_NE(run.variable(L"checkstringex62details"), L"string:");
    // An empty text fails as well, but with empty details, which replace those of the failure
    // before.
    StrStore empty(L"");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 62, &empty), 0);
    EXPECT_EQ(run.variable(L"checkstringex62details"), L"string:");

    // "Bad" breaks two rules for custom element names: it has a capital letter and no hyphen.
    StrStore name(L"Bad");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 101, &name), 0);
    EXPECT_NE(run.variable(L"checkstringex101details"), L"string:");

    // A list in place of the text makes both checks answer 0, but they differ in what they leave:
    // 54 stores the word "nullptr" as its details and 66 stores nothing.
    StringArrayStore list;
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 54, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex54details"), L"string:nullptr");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 66, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex66details"), L"missing");
}

}  // namespace

namespace {

TEST(StringCheckContents, MetaRefreshEmailAndTelUrls)
{
    // A null details pointer means that the variable must not exist after the check.
    struct Refresh {
        const wchar_t *text;
        int64_t answer;
        const wchar_t *details;
    };
    // White space before the number is accepted, but after the semicolon it is required. Each
    // failing row names one problem, going from the interval through the separator and "URL=" to
    // the URL itself.
    const Refresh refreshes[] = {
        {L"5", 1, nullptr},
        {L" 5; URL=http://example.com/", 1, nullptr},
        {L"5;URL=x", 0, L"string:missing one or more space characters after the semicolon"},
        {L"5; URL='x'", 0, L"string:URL appears to be in quotes when it must not be"},
        {L"5, URL=x", 0, L"string:missing semicolon"},
        {L"x", 0, L"string:missing or invalid time interval"},
        {L"5; x", 0, L"string:missing \"URL=\" string"},
        {L"5; url= ", 0, L"string:missing URL after \"URL=\" string"},
    };
    for (const Refresh &r : refreshes) {
        // A new interpreter for each row, since details left by a failed row would spoil the
        // "missing" expected of a good one.
        RuleRun run;
        StrStore value(r.text);
        EXPECT_EQ(checkStringExRP(run.interpreter, 0, 44, &value), r.answer) << r.text;
        EXPECT_EQ(run.variable(L"checkstringex44details"), r.details != nullptr ? r.details : L"missing") << r.text;
    }
    RuleRun run;
    StrStore five(L"5");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 44, &five), 1);
    // A successful check also stores the interval as an integer.
    EXPECT_EQ(run.variable(L"checkstringex44time"), L"integer:5");

    StrStore good(L"a@example.com"), bad(L"nobody"), empty(L"");
    // The good address has to come first: the details are expected to be missing, and the failure
    // that follows creates them.
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 39, &good), 1);
    EXPECT_EQ(run.variable(L"checkstringex39details"), L"missing");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 39, &bad), 0);
    EXPECT_NE(run.variable(L"checkstringex39details").find(L"\"nobody\""), std::wstring::npos);
    EXPECT_EQ(run.variable(L"checkstringex39msgtype"), L"integer:16");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 39, &empty), 0);
    StringArrayStore list;
    // Without a text, the address check throws, where 54 and 66 in the test above answer 0. The
    // list does not stand in for the text.
    EXPECT_THROW(checkStringExRP(run.interpreter, 0, 39, nullptr, &list), Exception);

    // White space around the URL is accepted. The second number has empty parameters and a space
    // inside, so it fails and leaves both details and a message type.
    StrStore tel(L" tel:+1-201-555-0123 "), badTel(L"tel:12;;==x y");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 65, &tel), 1);
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 65, &badTel), 0);
    EXPECT_NE(run.variable(L"checkstringex65details"), L"missing");
    EXPECT_NE(run.variable(L"checkstringex65msgtype"), L"missing");
}

}  // namespace
