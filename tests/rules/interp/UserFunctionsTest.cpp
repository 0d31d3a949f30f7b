// User functions: every definition of a name in order, return ending the chain, recursion,
// the call flags; and template values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "tests/rules/interp/RuleRun.h"

TEST(UserFunctions, EveryDefinitionOfANameRunsInOrder)
{
    // Each call runs both bodies of fn in the order they were defined, although g stands between
    // them: $log goes from '' to 'ab' with the first call and to 'abab' with the second.
    RuleRun run(L"function fn() { $log = $log + 'a'; }\nfunction g() { }\nfunction fn() { $log = $log + 'b'; }");
    ASSERT_TRUE(run.run(L"$log = ''; fn(); $r = fn();"));
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(run.variable(L"log"), L"string:abab");
    // Without a return the call gives the value of the last statement of the last function.
    EXPECT_EQ(run.variable(L"r"), L"string:abab");

    // The return in the first fn ends the whole chain, so the second fn does not run and $second
    // is not even created. $after shows that the return ends the call and not the program around
    // it.
    RuleRun returning(L"function fn() { return 1; }\nfunction fn() { $second = 1; }\nfunction h() { return 'h'; }");
    ASSERT_TRUE(returning.run(L"$r = fn(); $q = h(); $after = 1;"));
    EXPECT_EQ(returning.variable(L"r"), L"undefined");
    EXPECT_EQ(returning.variable(L"second"), L"missing");
    EXPECT_EQ(returning.variable(L"q"), L"string:h");
    EXPECT_EQ(returning.variable(L"after"), L"integer:1");
}

TEST(UserFunctions, RecursionAndSharedVariables)
{
    // No variable is local to a call. $n must drop before the inner down(), or the recursion would
    // not end: the bodies see 5, 4, 3, 2, 1 and 0, so $depth reaches 6, while $back counts the 5
    // calls that return to a caller inside down.
    RuleRun run(L"function down() { $depth++; if ($n > 0) { $n--; down(); $back++; } }");
    ASSERT_TRUE(run.run(L"$n = 5; down(); $after = 1;"));
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(run.variable(L"depth"), L"integer:6");
    EXPECT_EQ(run.variable(L"back"), L"integer:5");
    EXPECT_EQ(run.variable(L"after"), L"integer:1");
    // Arguments: the function runs, then the call fails on the missing ")".
    ASSERT_TRUE(run.run(L"$n = 0; $depth = 0; down(1);"));
    // With $n at 0 the body does not recurse, so a depth of 1 shows that it ran exactly once
    // before the error.
    EXPECT_EQ(run.variable(L"depth"), L"integer:1");
    EXPECT_EQ(run.code(), 98012903u) << run.error();
}

TEST(UserFunctions, CallFlagsAndAnswers)
{
    RuleRun run(L"function t() { }\nfunction e() { $x = $nosuch + 1; }");
    InterpreterW &in = run.interpreter;
    VarStore result;
    // Flag 1 makes an unknown name a quiet answer of 1. Without it the answer is 0 and the status
    // holds the error.
    EXPECT_EQ(in.callUserFunction(result, L"absent", -1, 1), 1);
    EXPECT_FALSE(in.getStatus().isSet());
    EXPECT_EQ(in.callUserFunction(result, L"absent", -1, 0), 0);
    EXPECT_EQ(in.getStatus().getCode(), MessageId::undefinedFunctionError);
    EXPECT_NE(run.error().find(L"call to undefined function 'absent()'"), std::wstring::npos);

    // Without flag 2 the status is cleared and the type becomes 8192; with flag 8 16384 is
    // added for the call and taken away after it, also when the function fails.
    in.setEventMode(1);
    // The status still holds the undefined function error from above. The call clears it first, so
    // the code checked afterwards is the one raised by reading $nosuch in e.
    EXPECT_EQ(in.callUserFunction(result, L"e", -1, 0), 0);
    EXPECT_EQ(in.getEventMode(), 8192u);
    EXPECT_EQ(in.getStatus().getCode(), 2012051705u);
    in.setEventMode(32);
    // Flag 2 keeps the next call from clearing the status. The same code is expected again, so a
    // leftover from the previous call would make that check pass without proof.
    in.getStatus().clear();
    in.callUserFunction(result, L"e", -1, 2 | 8);
    EXPECT_EQ(in.getEventMode(), 32u);
    EXPECT_EQ(in.getStatus().getCode(), 2012051705u);

    // An interpreter that was given no functions answers 2 and sets no error, even with flags 0,
    // for a text name and a store name alike.
    InterpreterW bare;
    EXPECT_EQ(bare.callUserFunction(result, L"t", -1, 0), 2);
    EXPECT_FALSE(bare.getStatus().isSet());
    EXPECT_EQ(bare.callUserFunction(result, StrStore(L"t"), -1, 0), 2);
}

// A name given as a store (the engine's events) finds, runs and reports as its text does.
TEST(UserFunctions, NamesAsStoresCallAsTexts)
{
    RuleRun run(L"function f() { $n = $n + 1; }\nfunction f() { $n = $n * 10; }\nfunction g() { $n = 0; }");
    InterpreterW &in = run.interpreter;
    VarStore result;
    const wchar_t *names[] = {L"g", L"f", L"absent", L"", L"F"};
    for (int start : {-1, 0, 1}) {
        for (const wchar_t *name : names) {
            std::wstring outcomes[2];
            for (int asStore = 0; asStore < 2; asStore++) {
                // Both forms must start from the same value. From 1, the two bodies of f in order
                // give (1 + 1) * 10 = 20, while the first alone gives 2, the second alone 10 and
                // the reverse order 11.
                run.interpreter.getVariables().setVariableInt(L"n", 1);
                const int answer = asStore != 0 ? in.callUserFunction(result, StrStore(name), start, 0)
                                                : in.callUserFunction(result, name, start, 0);
                // Answer, variable and error text are joined so that a difference in any of them
                // fails the comparison. The test fixes no particular outcome, only that both forms
                // agree.
                outcomes[asStore] = std::to_wstring(answer) + L" " + run.variable(L"n") + L" " + run.error();
            }
            EXPECT_EQ(outcomes[1], outcomes[0]) << start;
        }
    }
}

namespace {

// Evaluates one template expression in a fresh interpreter. The code pointer is written
// unconditionally, so it must not be null.
std::wstring templateValue(const wchar_t *text, uint32_t *code, uint32_t permissions = 1)
{
    InterpreterW interpreter;
    interpreter.setPermissionWord(permissions);
    ErrorStore status;
    StrStoreEx source{StrStore(text)};
    StrStore result;
    evaluateStringExpression(result, interpreter, source, status);
    *code = status.getCode();
    // The text is returned on failure too, which lets the cases check what was gathered before the
    // error, such as "a" for 'a' + word.
    return result.getString();
}

}  // namespace

TEST(UserFunctions, TemplateValues)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qm_template_contents.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before any case reads it.
    std::ofstream(file) << "one\ntwo\n";
    const std::wstring name = file.wstring();
    struct Case {
        std::wstring text;
        std::wstring expected;
        uint32_t code;
    };
    const Case cases[] = {
        {L"  'a' + \"b\"  ", L"ab", 0},
        {L"'a\\tb' + 'c'", L"a\tbc", 0},
        {L"'a' 'b'", L"a", 98013102},
        {L"'a' + word", L"a", 98012901},
        {L"FileContents('" + name + L"')", L"one\r\ntwo", 0},
        {L"'[' + FileContents('" + name + L"') + ']'", L"[one\r\ntwo]", 0},
        {L"FileContents('/nonexistent/qm-none.txt')", L"", 2006102700},
        {L"FileContents 'x'", L"", 98012902},
    };
    for (const Case &c : cases) {
        uint32_t code = 0;
        EXPECT_EQ(templateValue(c.text.c_str(), &code), c.expected) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    // Without the file permission no file is read.
    uint32_t refused = 0;
    // The file still exists here, so the empty result comes from the permission word 0 and not
    // from a failed open.
    EXPECT_EQ(templateValue((L"FileContents('" + name + L"')").c_str(), &refused, 0), L"");
    EXPECT_EQ(refused, MessageId::templateFileError);
    std::wstring deep;
    for (int i = 0; i < 1000; i++)
        deep += L"FileContents(";
    uint32_t code = 0;
    templateValue(deep.c_str(), &code);
    EXPECT_EQ(code, MessageId::interpreterNestingError);
    std::filesystem::remove(file);
}
