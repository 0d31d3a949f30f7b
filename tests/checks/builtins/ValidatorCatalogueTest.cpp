// The validator catalogue: rows with their kinds, gates and wrapper codes, the names whose
// handlers later families bring, and the answers of an interpreter without an engine.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "rules/interp/BuiltinTable.h"
#include "rules/lang/TokenKinds.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

// Copies the message out of the local StrStore into a std::wstring, so the result outlives that
// store.
std::wstring statusText(const ErrorStore &status)
{
    StrStore text;
    status.getText(text);
    return text.getString();
}

// Finds a family by its exact, case-sensitive name. The loop binds by reference, so the pointer
// handed back is to the table's own element and not to a loop copy. An unknown name gives null,
// which the caller must rule out before using the result.
const BuiltinFamily *family(const wchar_t *name)
{
    for (const BuiltinFamily &f : builtinFamilies())
        if (std::wcscmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

}  // namespace

// Looks each row up by its kind and then compares name, gates and wrapper code, so a kind bound to
// the wrong built-in shows up as a name mismatch.
TEST(ValidatorCatalogue, RowsCarryTheirKindGateAndCode)
{
    struct Row {
        int32_t kind;
        const wchar_t *name;
        // A mask of the program types the built-in may run in, where 0 sets no such limit. For
        // getTagName 1329 is 1024 + 256 + 32 + 16 + 1; it lacks 2048, so a program of type 2048 is
        // refused, as the gate test below expects.
        uint32_t types;
        // The opposite mask: program types the built-in is refused in. With 512 here,
        // activateCategory fails in type 512 only.
        uint32_t refused;
        uint64_t code;
    } rows[] = {
        {tkMessage, L"Message", 0, 0, 2011041252},
        {tkMessageEx, L"MessageEx", 0, 0, 2011041253},
        {tkActivateCategory, L"activateCategory", 0, 512, 2011041220},
        {tkActivateCategories, L"activateCategories", 0, 512, 2011041305},
        {tkIsCatActive, L"isCatActive", 0, 512, 2011041260},
        {tkGetMessageCategory, L"getMessageCategory", 0, 0, 2011052402},
        {tkClearMessages, L"clearMessages", 0, 0, 2011041291},
        {tkPushActiveCategories, L"pushActiveCategories", 0, 0, 0},
        {tkPopActiveCategories, L"popActiveCategories", 0, 0, 0},
        {tkEndCurrentElement, L"endCurrentElement", 1073, 0, 0},
        {tkGetTagName, L"getTagName", 1329, 0, 2011041310},
        {tkAddLink, L"addLink", 1313, 0, 2012022800},
        {tkIsDescendantOf, L"isDescendantOf", 7221, 0, 2011041249},
        {tkSetTagProperty, L"setTagProperty", 17, 0, 2012090500},
        {tkRunLinkCheckProgramForTags, L"runLinkCheckProgramForTags", 256, 0, 2011041268},
        {tkGetNumChildElements, L"getNumChildElements", 16, 0, 2014073105},
        {tkCheckRange, L"checkRange", 3125, 0, 2011041230},
        {tkGetAttIndex, L"getAttIndex", 1329, 0, 2011041241},
        // By name with flag 0x10 it has no gate; its handler gates the other forms.
        {tkGetAttValueExFused, L"getAttValueEx", 0, 0, 2011041244},
        {tkRunProgram, L"runProgram", 0, 0, 0},  // its handler puts the program's number in front
        {tkSetValueInt, L"setValueInt", 0, 0, 2011041287},
    };
    for (const Row &row : rows) {
        const BuiltinEntry *entry = findBuiltin(row.kind);
        // Stops the test here, because the checks that follow dereference the entry.
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_STREQ(entry->name, row.name);
        EXPECT_EQ(entry->programTypes, row.types) << row.name;
        EXPECT_EQ(entry->refusedTypes, row.refused) << row.name;
        EXPECT_EQ(entry->wrapper, row.code) << row.name;
    }
    // Every validator kind of a built-in with arguments has a row.
    const BuiltinFamily *validator = family(L"validator");
    ASSERT_NE(validator, nullptr);
    // The rows above name only 21 built-ins; the count also notices an entry added to or dropped
    // from the family, so it has to change together with the table.
    EXPECT_EQ(validator->entries.size(), 77u);
}

// Walks the entries of all families, not just the validator's, and gathers the names whose handler
// is null. Comparing sets makes a failure print the names concerned.
TEST(ValidatorCatalogue, NamesWithoutTheirHandlersYet)
{
    // Empty means that every entry must have a handler; a single null one fails the test.
    const std::set<std::wstring> expected = {};
    std::set<std::wstring> pending;
    for (const BuiltinFamily &f : builtinFamilies())
        for (const BuiltinEntry &entry : f.entries)
            if (entry.handler == nullptr)
                pending.insert(entry.name);
    EXPECT_EQ(pending, expected);
}

// The two gates report different codes: 2013070200 when the type is missing from the allowed mask,
// 2013070201 when it is in the refused one. For getNumChildElements the allowed mask is 16 and the
// program type 1, so they share no bit and the first code results.
TEST(ValidatorCatalogue, BothGatesNameTheBuiltIn)
{
    struct Case {
        const wchar_t *program;
        uint32_t type;
        int32_t code;
        const wchar_t *text;
    } cases[] = {
        {L"$r = getTagName();", 2048, 2013070200,
         L"cannot do this or use this function in this program type: getTagName()"},
        {L"activateCategory(3, 1);", 512, 2013070201,
         L"cannot do this or use this function in this program type: activateCategory()"},
        {L"activateCategories(1, 3);", 512, 2013070201,
         L"cannot do this or use this function in this program type: activateCategories()"},
        {L"$r = isCatActive(3);", 512, 2013070201,
         L"cannot do this or use this function in this program type: isCatActive()"},
        {L"$r = getNumChildElements('li');", 1, 2013070200,
         L"cannot do this or use this function in this program type: getNumChildElements()"},
        {L"$r = hasCSSProperty('color');", 512, 2013070200,
         L"cannot do this or use this function in this program type: hasCSSProperty()"},
    };
    for (const Case &c : cases) {
        RuleRun run;
        // run() returns true even though the gate refuses the call; the refusal is found in the
        // interpreter's status.
        ASSERT_TRUE(run.run(c.program, c.type)) << c.program;
        EXPECT_EQ(run.interpreter.getStatus().getCode(), c.code) << c.program;
        // Searched for and not compared whole, since the status text can hold more than this
        // sentence.
        EXPECT_NE(statusText(run.interpreter.getStatus()).find(c.text), std::wstring::npos) << c.program;
    }
}

TEST(ValidatorCatalogue, WithoutAnEngineEverythingAnswersEmpty)
{
    RuleRun run;
    ASSERT_TRUE(run.run(L"$acc = isAccEnabled; $legacy = isLegacyEnabled27; $n = numAttributes;"
                        L"$w = getMessageCategory(23) + '|' + getMessageCategory(29) + '|' + getMessageCategory(76);"
                        L"$active = isCatActive(8); pushActiveCategories(); popActiveCategories();"
                        L"$m = MessageEx(5, 2014012800, MSG_MESSAGE, 30, 'x'); $n2 = Message(1, 256, 'none');"
                        L"clearMessages();",
                        InterpreterW::programStartOfValidation));
    // Also covers the calls whose results are not compared below, such as the push and pop pair
    // and clearMessages(): none of them may raise an error.
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusText(run.interpreter.getStatus());
    // The shown form puts the type before the value, so an integer 0 and a string "0" would not
    // pass for each other.
    EXPECT_EQ(run.variable(L"acc"), L"integer:0");
    EXPECT_EQ(run.variable(L"w"), L"string:WCAG 2.0|General Accessibility|Tailwind CSS");
    EXPECT_EQ(run.variable(L"active"), L"integer:0");
    EXPECT_EQ(run.variable(L"m"), L"integer:0");
    EXPECT_EQ(run.variable(L"n2"), L"integer:4");
    // activateCategory needs the engine's configuration.
    ASSERT_TRUE(run.run(L"activateCategory(3, 1);", InterpreterW::programStartOfValidation));
    // Neither of the gate codes: the program type is accepted, and the call fails later, where it
    // needs the configuration.
    EXPECT_EQ(run.interpreter.getStatus().getCode(), 99090501);
}

// A category's name is looked up at each call, not once per run: $a and $b ask for the same
// category 1 and differ because $SECTION508 was assigned in between.
TEST(ValidatorCatalogue, CategoryNamesFollowTheirVariables)
{
    RuleRun run;
    ASSERT_TRUE(run.run(L"$SECTION508 = 'Renamed'; $a = getMessageCategory(1); $SECTION508 = '';"
                        L"$b = getMessageCategory(1); $TIPS = 42; $c = getMessageCategory(30);"
                        L"$d = getMessageCategory(78) + '|' + getMessageCategory(-1);",
                        InterpreterW::programStartOfValidation));
    EXPECT_EQ(run.variable(L"a"), L"string:Renamed");
    EXPECT_EQ(run.variable(L"b"), L"string:Section 508 Accessibility Standards");
    // The variable holds an integer, yet the answer is a string: the value is converted to text.
    EXPECT_EQ(run.variable(L"c"), L"string:42");
    EXPECT_EQ(run.variable(L"d"), L"string:Unknown Category|Unknown Category");
}
