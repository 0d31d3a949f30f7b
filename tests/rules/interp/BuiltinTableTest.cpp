// Every row of every built-in family registered at start-up, and the registration rules.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "core/Exception.h"
#include "rules/interp/BuiltinTable.h"

namespace {

int64_t answerSeven(BuiltinCall &)
{
    return 7;
}

const BuiltinEntry kTestFamily[] = {
    {L"zzTestAlpha", 990001, BuiltinForm::integer, 0, 0, answerSeven},
    {L"zzTestBeta", 990002, BuiltinForm::truth, 0, 1, answerSeven},
};

const BuiltinEntry kClashingFamily[] = {
    {L"zzTestGamma", 990002, BuiltinForm::none, 0, 0, answerSeven},
};

}  // namespace

TEST(BuiltinTable, EveryRegisteredRowIsSortedUniqueAndReachableByItsKind)
{
    std::set<std::wstring> names;
    for (const BuiltinFamily &family : builtinFamilies()) {
        const BuiltinEntry *previous = nullptr;
        for (const BuiltinEntry &entry : family.entries) {
            ASSERT_NE(entry.name, nullptr);
            EXPECT_GT(entry.kind, 0);
            // A name repeats only for a twin kind of the same built-in (getAttValueEx and its
            // form with fused arguments), on the next row.
            const bool twin =
                previous != nullptr && std::wcscmp(previous->name, entry.name) == 0 && previous->kind != entry.kind;
            if (previous != nullptr && !twin) {
                EXPECT_LT(std::wcscmp(previous->name, entry.name), 0) << "rows out of order or repeated";
            }
            EXPECT_TRUE(names.insert(entry.name).second || twin) << "a name in two rows";
            EXPECT_EQ(findBuiltin(entry.kind), &entry);
            previous = &entry;
        }
    }
}

TEST(BuiltinTable, AFamilyIsFoundByKindAndTwoFamiliesCannotShareAKind)
{
    registerBuiltinFamily({L"test", kTestFamily});
    registerBuiltinFamily({L"test", kTestFamily});  // again: kept once
    ASSERT_NE(findBuiltin(990001), nullptr);
    EXPECT_EQ(findBuiltin(990001)->handler, &answerSeven);
    EXPECT_EQ(findBuiltin(990003), nullptr);
    size_t registered = 0;
    for (const BuiltinFamily &family : builtinFamilies())
        if (family.entries.data() == kTestFamily)
            registered++;
    EXPECT_EQ(registered, 1u);
    EXPECT_THROW(registerBuiltinFamily({L"clash", kClashingFamily}), Exception);
    EXPECT_EQ(findBuiltin(990002), &kTestFamily[1]);
}

// A statement of one call with literal arguments goes to the row's literal runner without the
// general call's gates: only a row that the general call would run ungated, into an integer,
// may be given to it. Any other row must keep the general call.
TEST(BuiltinTable, OnlyUngatedIntegerRowsWithARunnerServeLiteralStatements)
{
    bool runProgramServed = false;
    for (const BuiltinFamily &family : builtinFamilies()) {
        for (const BuiltinEntry &entry : family.entries) {
            const bool fits = entry.literalRunner != nullptr && entry.handler != nullptr && entry.programTypes == 0 &&
                              entry.refusedTypes == 0 && entry.form == BuiltinForm::integer;
            const BuiltinEntry *served = findLiteralListBuiltin(entry.kind);
            if (fits && std::wcscmp(entry.name, L"runProgram") == 0) {
                EXPECT_EQ(served, &entry);
                runProgramServed = served == &entry;
            }
            if (!fits) {
                EXPECT_EQ(served, nullptr) << "a row with gates or without a runner: " << std::wstring(entry.name);
            }
        }
    }
    EXPECT_TRUE(runProgramServed) << "runProgram(103); is the commonest statement of the tag programs";
    EXPECT_EQ(findLiteralListBuiltin(990001), nullptr) << "a kind outside the language's ranges";
}
