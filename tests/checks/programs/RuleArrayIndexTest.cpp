// The index beside the rule arrays the checks search at every link: its answers are those of
// reading the array through, while the array grows between questions, with and without case,
// for a text given by a length that ends before its string does.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "checks/programs/AccessibilityPrograms.h"
#include "core/WideText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

bool readThrough(const std::vector<std::wstring> &array, const std::wstring &wanted, bool caseSensitive)
{
    for (const std::wstring &element : array)
        if (caseSensitive ? element == wanted : equalsNoCase(element.c_str(), wanted.c_str()))
            return true;
    return false;
}

TEST(RuleArrayIndex, AnswersAsReadingTheGrowingArrayThrough)
{
    struct Step {
        const wchar_t *added;  // appended before the questions, or null
        std::vector<const wchar_t *> asked;
    };
    const std::vector<Step> steps = {
        {nullptr, {L"intro", L""}},
        {L"intro", {L"intro", L"Intro", L"intr", L"introduction", L""}},
        {L"Section-2", {L"section-2", L"Section-2", L"intro"}},
        {L"", {L"", L"intro"}},
        {L"caf\u00E9", {L"caf\u00E9", L"CAF\u00E9", L"cafe"}},
        {L"intro", {L"intro", L"section-2"}},
    };
    InterpreterW interpreter;
    std::vector<std::wstring> array;
    for (const Step &step : steps) {
        if (step.added != nullptr) {
            interpreter.addArrayValueWcs(L"fragmentsarray", step.added, 0);
            array.emplace_back(step.added);
        }
        for (const wchar_t *asked : step.asked) {
            const size_t length = std::wcslen(asked);
            SCOPED_TRACE(testing::Message() << "after " << array.size() << " elements, asked for " << asked);
            if (array.empty()) {
                EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"fragmentsarray", asked, length));
                continue;
            }
            EXPECT_EQ(checks::ruleArrayHolds(interpreter, L"fragmentsarray", asked, length),
                      readThrough(array, asked, true));
            EXPECT_EQ(checks::ruleArrayHoldsNoCase(interpreter, L"fragmentsarray", asked, length),
                      readThrough(array, asked, false));
        }
    }
}

TEST(RuleArrayIndex, ReadsOnlyTheGivenLengthOfTheText)
{
    InterpreterW interpreter;
    interpreter.addArrayValueWcs(L"idsarray", L"head1", 0);
    const wchar_t *cells = L"head1 head2";
    EXPECT_TRUE(checks::ruleArrayHolds(interpreter, L"idsarray", cells, 5));
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"idsarray", cells + 6, 5));
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"idsarray", cells, 4));
    // A NUL ends the text as it ends a C string.
    const wchar_t withNul[] = {L'h', L'e', L'a', L'd', L'1', 0, L'x'};
    EXPECT_TRUE(checks::ruleArrayHolds(interpreter, L"idsarray", withNul, 7));
}

TEST(RuleArrayIndex, AnswersForAMissingArrayAndAPlainText)
{
    InterpreterW interpreter;
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"missingarray", L"x", 1));
    interpreter.getVariables().findOrAdd(L"plaintext")->value.setWcs(L"one two");
    EXPECT_EQ(checks::ruleArrayHolds(interpreter, L"plaintext", L"one two", 7),
              interpreter.getVariables().find(L"plaintext")->value.findString(L"one two", 0, true) >= 0);
}

// The entries found for an array are kept between questions: after the array or the whole
// store went away, a question finds what stands now, in this store and not in another
// interpreter's that was asked about the same name.
TEST(RuleArrayIndex, AnswersAfterTheArrayWasRemovedOrTheStoreCleared)
{
    InterpreterW interpreter, other;
    SymbolValueStore &variables = interpreter.getVariables();
    interpreter.addArrayValueWcs(L"labelforarray", L"name", 0);
    other.addArrayValueWcs(L"labelforarray", L"mail", 0);
    EXPECT_TRUE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"name", 4));
    EXPECT_TRUE(checks::ruleArrayHoldsNoCase(interpreter, L"labelforarray", L"NAME", 4));
    EXPECT_FALSE(checks::ruleArrayHolds(other, L"labelforarray", L"name", 4));
    EXPECT_TRUE(checks::ruleArrayHolds(other, L"labelforarray", L"mail", 4));

    ASSERT_EQ(variables.remove(L"labelforarray"), 1);
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"name", 4));
    interpreter.addArrayValueWcs(L"labelforarray", L"phone", 0);
    EXPECT_TRUE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"phone", 5));
    EXPECT_TRUE(checks::ruleArrayHoldsNoCase(interpreter, L"labelforarray", L"Phone", 5));

    variables.clear();
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"phone", 5));
    EXPECT_FALSE(checks::ruleArrayHoldsNoCase(interpreter, L"labelforarray", L"phone", 5));
    interpreter.addArrayValueWcs(L"labelforarray", L"city", 0);
    EXPECT_TRUE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"city", 4));
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"phone", 5));
    EXPECT_TRUE(checks::ruleArrayHolds(other, L"labelforarray", L"mail", 4));
}

}  // namespace

namespace {

// A rule program may remove a variable at every tag: the array and its index stay as they
// were, so each element is taken into an index once, however many links ask.
TEST(RuleArrayIndex, TakesEachElementInOnceWhileOtherVariablesComeAndGo)
{
    constexpr uint64_t kLinks = 3000;
    InterpreterW interpreter;
    SymbolValueStore &variables = interpreter.getVariables();
    const uint64_t before = checks::ruleArrayElementsIndexed();
    for (uint64_t n = 0; n < kLinks; n++) {
        const std::wstring id = L"id" + std::to_wstring(n);
        interpreter.addArrayValueWcs(L"labelforarray", id.c_str(), 0);
        variables.findOrAdd(L"scratch")->value.setInt(static_cast<int64_t>(n));
        ASSERT_EQ(variables.remove(L"scratch"), 1);
        ASSERT_TRUE(checks::ruleArrayHolds(interpreter, L"labelforarray", id.c_str(), id.size()));
        const std::wstring upper = L"ID" + std::to_wstring(n);
        ASSERT_TRUE(checks::ruleArrayHoldsNoCase(interpreter, L"labelforarray", upper.c_str(), upper.size()));
        if (n % 500 == 0) {
            // As at a new document: the arrays start again.
            variables.clear();
            interpreter.addArrayValueWcs(L"labelforarray", id.c_str(), 0);
        }
    }
    // Two indexes (with and without case), each built again after a clear.
    EXPECT_LE(checks::ruleArrayElementsIndexed() - before, 2 * kLinks + 2 * (kLinks / 500 + 1));
    EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"labelforarray", L"id1", 3));
}

// The array made anew or shortened, with no variable removed in between: the answers are
// those of the array as it stands.
TEST(RuleArrayIndex, AnswersAfterTheArrayChangedInPlace)
{
    struct Case {
        const char *what;
        void (*change)(SymbolValueStore &variables);
        const wchar_t *gone;
        const wchar_t *present;
    };
    const std::vector<Case> cases = {
        {"replaced by another array of the same size",
         [](SymbolValueStore &variables) {
             VarStore other;
             other.addArrayText(L"x");
             other.addArrayText(L"y");
             variables.find(L"headersarray")->value = other;
         },
         L"b", L"y"},
        {"the last element taken out and another put in",
         [](SymbolValueStore &variables) {
             VarStore &array = variables.find(L"headersarray")->value;
             delete array.popArrayElement();
             array.addArrayText(L"d");
         },
         L"b", L"d"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InterpreterW interpreter;
        interpreter.addArrayValueWcs(L"headersarray", L"a", 0);
        interpreter.addArrayValueWcs(L"headersarray", L"b", 0);
        ASSERT_TRUE(checks::ruleArrayHolds(interpreter, L"headersarray", L"b", 1));
        ASSERT_TRUE(checks::ruleArrayHoldsNoCase(interpreter, L"headersarray", L"B", 1));
        c.change(interpreter.getVariables());
        EXPECT_FALSE(checks::ruleArrayHolds(interpreter, L"headersarray", c.gone, 1));
        EXPECT_FALSE(checks::ruleArrayHoldsNoCase(interpreter, L"headersarray", c.gone, 1));
        EXPECT_TRUE(checks::ruleArrayHolds(interpreter, L"headersarray", c.present, 1));
        EXPECT_TRUE(checks::ruleArrayHoldsNoCase(interpreter, L"headersarray", c.present, 1));
    }
}

}  // namespace
