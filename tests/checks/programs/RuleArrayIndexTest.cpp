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
        if (caseSensitive ? element == wanted : equalsNoCase(element.c_str(), wanted.c_str())) return true;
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
            EXPECT_EQ(checks::ruleArrayHolds(interpreter, L"fragmentsarray", asked, length), readThrough(array, asked, true));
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
