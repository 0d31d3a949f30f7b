/*
 * Pins down how an error store turns codes and texts into its one-line text form, and what happens
 * when stores are joined, copied, printed or held through a pointer. textForm() reads a store
 * through getText(), so the tests compare whole strings and not separate fields. A newly added
 * code goes to the front and its text to the end, which is why the expected strings list codes
 * newest first and texts oldest first. The later tests repeat that rule over tables and a long run
 * of additions.
 */
#include "core/ErrorStore.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Returning std::wstring copies the characters out before the local StrStore that holds them is
// destroyed.
std::wstring textForm(const ErrorStore &e)
{
    StrStore out;
    e.getText(out);
    return out.getString();
}

}  // namespace

TEST(ErrorStoreTest, SetErrorAndCodes)
{
    ErrorStore e;
    EXPECT_FALSE(e.isSet());
    // Code 0 without text, empty or null, is no error at all, so the store stays unset.
    e.setError(0, L"");
    e.setError(0, static_cast<const wchar_t *>(nullptr));
    EXPECT_FALSE(e.isSet());
    EXPECT_EQ(textForm(e), L"");

    // Code 0 with a text becomes problemCode, which the text form leaves out.
    e.setError(0, L"x");
    EXPECT_EQ(e.getCode(), ErrorStore::problemCode);
    EXPECT_EQ(textForm(e), L"x");

    e.setError(5, L"");
    EXPECT_EQ(textForm(e), L"5: (no error text)");

    ErrorStore c;
    c.setCode(7);
    EXPECT_EQ(textForm(c), L"7: (no error text)");
    c.setCode(0);
    EXPECT_FALSE(c.isSet());

    ErrorStore big;
    // 3000000000 - 4294967296 = -1294967296.
    big.setError(3000000000u, L"t");  // shown as a signed 32-bit number
    EXPECT_EQ(textForm(big), L"-1294967296: t");

    ErrorStore problem;
    problem.setError(ErrorStore::problemCode, L"");
    EXPECT_EQ(textForm(problem), L"(no error)");
}

TEST(ErrorStoreTest, AddErrorKeepsEarlierCodesInsideTheText)
{
    ErrorStore e;
    e.addError(100, L"");
    EXPECT_EQ(textForm(e), L"100: (no error text)");

    ErrorStore joined;
    joined.addProblemText(L"a");
    joined.addProblemText(L"b");
    EXPECT_EQ(textForm(joined), L"a; b");

    ErrorStore nested;
    nested.setError(200, L"a");
    nested.addError(100, L"b");
    // getCode() gives the code added last; the earlier 200 lives on in the text form alone.
    EXPECT_EQ(nested.getCode(), 100u);
    EXPECT_EQ(textForm(nested), L"100: 200: a; b");

    // Adding from an unset store changes nothing, and adding from a store that has a code but no
    // text still carries the code over.
    ErrorStore from;
    from.addErrorsFrom(ErrorStore());
    EXPECT_FALSE(from.isSet());
    ErrorStore bare;
    bare.setCode(9);
    from.addErrorsFrom(bare);
    EXPECT_EQ(textForm(from), L"9: (no error text)");

    ErrorStore copy;
    copy = nested;
    EXPECT_EQ(textForm(copy), L"100: 200: a; b");
    // Both copies are made from nested, so clearing one shows that they do not share their state.
    ErrorStore copied(nested);
    copy.clear();
    EXPECT_EQ(textForm(copied), L"100: 200: a; b");
    EXPECT_FALSE(copy.isSet());

    StrStore appended(L"> ");
    nested.appendTo(appended);
    EXPECT_STREQ(appended.getString(), L"> 100: 200: a; b");
    StrStore viaString;
    // The cast gives the null a type for the call; a null store reads as "(no error)".
    viaString.appendError(static_cast<const ErrorStore *>(nullptr));
    EXPECT_STREQ(viaString.getString(), L"(no error)");
}

TEST(ErrorStoreTest, SetErrorFormatOnlyInsertsArguments)
{
    ErrorStore e;
    // A percent sign that ends the format is kept as an ordinary character.
    e.setErrorFormat(3, L"50%", nullptr, nullptr, 0, 0);
    EXPECT_EQ(textForm(e), L"3: 50%");
    e.setErrorFormat(3, L"name %s.", L"abc", nullptr, 0, 0);
    EXPECT_EQ(textForm(e), L"3: name abc.");
    // A conversion inside an argument stays text.
    e.setErrorFormat(4, L"can't open \"%s\" (%d)", L"%s%n.html", nullptr, 2, 0);
    EXPECT_EQ(textForm(e), L"4: can't open \"%s%n.html\" (2)");
    e.setErrorFormat(0, L"%s and %s", L"a", L"b", 0, 0);
    EXPECT_EQ(textForm(e), L"a and b");
    e.setErrorFormat(0, L"", nullptr, nullptr, 0, 0);
    EXPECT_FALSE(e.isSet());
}

TEST(ErrorStoreTest, PrintWritesOneLineToStandardError)
{
    ErrorStore e;
    // Capturing has to start before the first print(). The captured text begins with "Error: x",
    // so printing the unset store wrote nothing, and of the two line feeds after x one remains.
    testing::internal::CaptureStderr();
    e.print(L"Error");
    e.setProblem(StrStore(L"x\n\n"));
    e.print(L"Error");
    e.setProblem(StrStore(L"y\r\n"));
    e.print(L"Error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: x\nError: y\r\n");
}

TEST(ErrorStoreTest, HoldersAreCreatedOnlyForAProblem)
{
    // A null holder stays null for an empty or null text, so a caller can test the pointer to
    // learn whether there was a problem.
    ErrorStore *holder = nullptr;
    ErrorStore::addProblemToHolder(&holder, L"");
    ErrorStore::addProblemToHolder(&holder, nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_FALSE(ErrorStore::ensureHolder(static_cast<ErrorStore **>(nullptr)));
    ErrorStore::addProblemToHolder(static_cast<ErrorStore **>(nullptr), L"ignored");
    ErrorStore::addProblemToHolder(&holder, L"p");
    ASSERT_NE(holder, nullptr);
    ErrorStore::addErrorToHolder(&holder, 12);
    // The second call adds to the store the first one created: code 12 goes in front of p, and its
    // missing text becomes the placeholder.
    EXPECT_EQ(textForm(*holder), L"12: p; (no error text)");
    // The store behind a raw holder belongs to the caller, while the unique_ptr below frees its
    // own.
    delete holder;

    std::unique_ptr<ErrorStore> owned;
    ErrorStore::addProblemToHolder(&owned, StrStore(0, 0, 0));
    EXPECT_FALSE(owned);
    ErrorStore::addProblemToHolder(&owned, StrStore(L"q"));
    ASSERT_TRUE(owned);
    EXPECT_EQ(textForm(*owned), L"q");
}

TEST(ErrorStoreTest, AddedErrorsReadAsEachEarlierFormJoinedToTheNext)
{
    // Each step: the code and text added, and the whole text form afterwards.
    struct Step {
        uint32_t code;
        const wchar_t *text;
        const wchar_t *form;
    };
    const std::vector<std::vector<Step>> cases = {
        {{ErrorStore::problemCode, L"a", L"a"}, {200, L"b", L"200: a; b"}, {300, L"c", L"300: 200: a; b; c"}},
        {{200, L"a", L"200: a"},
         {ErrorStore::problemCode, L"b", L"200: a; b"},
         {ErrorStore::problemCode, L"c", L"200: a; b; c"},
         {7, L"", L"7: 200: a; b; c; (no error text)"}},
        {{0, L"a", L"a"}, {0, L"b", L"a; b"}, {5, L"c", L"5: a; b; c"}, {0, L"d", L"5: a; b; c; d"}},
        {{9, nullptr, L"9: (no error text)"}, {8, nullptr, L"8: 9: (no error text); (no error text)"}},
    };
    for (const auto &steps : cases) {
        ErrorStore e;
        for (const Step &step : steps) {
            e.addError(step.code, step.text);
            EXPECT_EQ(textForm(e), step.form);
        }
        // A copy, and a store the errors are added to, read alike.
        ErrorStore copy(e);
        EXPECT_EQ(textForm(copy), steps.back().form);
        // Added to another error, the form keeps its code in front and its text after.
        ErrorStore into;
        into.setError(1, L"x");
        into.addErrorsFrom(e);
        const std::wstring form = steps.back().form;
        // The store's own code is cut from its form and put before the other error. For "300: 200:
        // a; b; c" own is "300: ", and the result is "300: 1: x; 200: a; b; c".
        const std::wstring own = e.getCode() == ErrorStore::problemCode ? L"" : std::to_wstring(e.getCode()) + L": ";
        EXPECT_EQ(textForm(into), own + L"1: x; " + form.substr(own.size()));
        // Setting an error anew forgets the earlier codes.
        e.setError(4, L"new");
        EXPECT_EQ(textForm(e), L"4: new");
    }

    ErrorStore bareProblem;
    bareProblem.setError(ErrorStore::problemCode, L"");
    // A problem without text is not dropped when another error follows; it takes part as "(no
    // error)".
    bareProblem.addError(6, L"z");
    EXPECT_EQ(textForm(bareProblem), L"6: (no error); z");
}

TEST(ErrorStoreTest, ManyAddedErrorsKeepEveryCodeAndText)
{
    ErrorStore e;
    std::wstring expected;
    for (int i = 1; i <= 2000; ++i) {
        e.addError(static_cast<uint32_t>(i), L"t");
        // Builds the expected form from the previous one: "1: t" becomes "2: 1: t; t", then "3: 2:
        // 1: t; t; t".
        expected = i == 1 ? L"1: t" : std::to_wstring(i) + L": " + expected.substr(0, expected.size()) + L"; t";
    }
    // The numbers stand newest first before the texts.
    EXPECT_EQ(textForm(e), expected);
}
