// checkArray and checkArrayKeys from rule programs: the token vocabularies, the excuses, the
// result variables (written only on failure) and the keys message.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "tests/rules/interp/RuleRun.h"

namespace {

// Rule programs here get their arrays from the test ($a, filled before the run): the array
// built-ins belong to another family.
void setArray(RuleRun &run, const wchar_t *name, std::initializer_list<const wchar_t *> items)
{
    VarStore &value = run.interpreter.getVariables().findOrAdd(name)->value;
    value.clear();
    value.makeArray();
    for (const wchar_t *item : items)
        value.addArrayText(item);
}

bool runWith(RuleRun &run, std::initializer_list<const wchar_t *> items, const wchar_t *program)
{
    setArray(run, L"a", items);
    return run.run(program);
}

struct Program {
    std::initializer_list<const wchar_t *> items;  // the array $a
    const wchar_t *program;                        // leaves its answer in $r
    const wchar_t *answer;
};

void expectAnswers(std::initializer_list<Program> programs)
{
    for (const Program &p : programs) {
        RuleRun run;
        setArray(run, L"a", p.items);
        ASSERT_TRUE(run.run(p.program)) << p.program;
        EXPECT_EQ(run.code(), 0u) << p.program << " " << run.error();
        EXPECT_EQ(run.variable(L"r"), p.answer) << p.program;
    }
}

TEST(TokenListChecks, EachNumberAnswersAsItsRowSays)
{
    expectAnswers({
        {{L"a", L"b"}, L"$r = checkArray(0, 1, $a);", L"integer:1"},
        {{L"stylesheet", L"banner", L"logo", L"DCTERMS.creator"}, L"$r = checkArray(0, 2, $a);", L"integer:1"},
        {{L"stylesheet", L"banner"}, L"$r = checkArray(0, 5, $a);", L"integer:0"},
        {{L"icon", L"next"}, L"$r = checkArray(0, 3, $a);", L"integer:1"},
        {{L"NoFollow"}, L"$r = checkArray(0, 6, $a);", L"integer:1"},
        {{L"nofollow", L"ugc"}, L"$r = checkArray(0, 6, $a);", L"integer:1"},
        {{L"nofollow", L"stylesheet"}, L"$r = checkArray(0, 6, $a);", L"integer:0"},
        {{L"allow-forms", L"ALLOW-SCRIPTS"}, L"$r = checkArray(0, 8, $a);", L"integer:1"},
        {{L"a@example.com"}, L"$r = checkArray(0, 9, $a);", L"integer:1"},
        {{L"image/*", L".pdf", L"application/pdf"}, L"$r = checkArray(0, 10, $a);", L"integer:1"},
        {{}, L"$r = checkArray(0, 12, $a);", L"integer:1"},
        {{L"reversed", L"3"}, L"$r = checkArray(0, 12, $a);", L"integer:1"},
        {{L"3", L"4"}, L"$r = checkArray(0, 12, $a);", L"integer:0"},
        {{L"reversed", L"Reversed"}, L"$r = checkArray(0, 12, $a);", L"integer:0"},
        {{L"reversed", L"3", L"x"}, L"$r = checkArray(0, 12, $a);", L"integer:0"},
        {{L"0"}, L"$r = checkArray(0, 12, $a);", L"integer:0"},
        {{L"-1.5", L"2", L"0.25"}, L"$r = checkArray(0, 13, $a);", L"integer:1"},
        {{L"1."}, L"$r = checkArray(0, 13, $a);", L"integer:0"},
        {{L"+1"}, L"$r = checkArray(0, 13, $a);", L"integer:0"},
        {{L" 1"}, L"$r = checkArray(0, 13, $a);", L"integer:0"},
        {{L" 1"}, L"$r = checkArray(1, 13, $a);", L"integer:1"},
        {{L"1 "}, L"$r = checkArray(2, 13, $a);", L"integer:1"},
        {{}, L"$r = checkArray(0, 13, $a);", L"integer:1"},
        {{L"a", L"B"}, L"$r = checkArray(0, 14, $a, 'b', 'A');", L"integer:1"},
        {{L"nofollow"}, L"$r = checkArray(0, 15, $a);", L"integer:1"},
        {{L"banner"}, L"$r = checkArray(0, 15, $a);", L"integer:0"},
        {{L"banner"}, L"$r = checkArray(0, 16, $a);", L"integer:1"},
        {{L"x"}, L"$r = checkArray(0, 17, $a);", L"integer:0"},
        {{L"x"}, L"$r = checkArray(0, 0, $a);", L"integer:0"},
    });
}

TEST(TokenListChecks, ANumberElementIsNoToken)
{
    for (const wchar_t *program : {L"$r = checkArray(0, 6, $a);", L"$r = checkArray(0, 13, $a);"}) {
        RuleRun run;
        VarStore &value = run.interpreter.getVariables().findOrAdd(L"a")->value;
        value.makeArray();
        value.setElementInt64(0, 5);
        ASSERT_TRUE(run.run(program));
        EXPECT_EQ(run.variable(L"r"), L"integer:0") << program;
    }
}

TEST(TokenListChecks, FailuresLeaveTheirListsAndSuccessesNothing)
{
    RuleRun run;
    ASSERT_TRUE(runWith(run, {L"stylesheet", L"banner", L"logo", L"foo", L"FOO"}, L"$r = checkArray(0, 2, $a);"));
    EXPECT_EQ(run.variable(L"r"), L"integer:0");
    EXPECT_EQ(run.variable(L"checkarray2badlistnum"), L"integer:1");
    EXPECT_EQ(run.variable(L"checkarray2badlist"), L"string:\"foo\"");

    ASSERT_TRUE(runWith(run, {L"a", L"A", L"b", L"a"}, L"$r = checkArray(0, 1, $a);"));
    EXPECT_EQ(run.variable(L"checkarray1duplist"), L"string:\"a\"");
    ASSERT_TRUE(runWith(run, {L"a", L"A", L"b", L"a", L"b"}, L"$r = checkArray(1, 1, $a);"));
    EXPECT_EQ(run.variable(L"checkarray1duplistnum"), L"integer:2");
    EXPECT_EQ(run.variable(L"checkarray1duplist"), L"string:\"a\" and \"b\"");

    ASSERT_TRUE(runWith(run, {L"openid:server"}, L"$r = checkArray(0, 7, $a);"));
    EXPECT_EQ(run.variable(L"r"), L"integer:0");
    EXPECT_EQ(run.variable(L"checkarray7badlist"), L"string:\"openid:server\"");
    EXPECT_EQ(run.variable(L"checkarray7msgappend"), L"string: Should \"openid:server\" be \"openid.server\"?");
    ASSERT_TRUE(runWith(run, {L"foo"}, L"$r = checkArray(0, 7, $a);"));
    EXPECT_EQ(run.variable(L"checkarray7msgappend"), L"string:");

    ASSERT_TRUE(runWith(run, {L"text/*", L"text/html;charset=utf-8", L"image/*"}, L"$r = checkArray(0, 10, $a);"));
    EXPECT_EQ(run.variable(L"checkarray10badlist"), L"string:\"text/*\" and \"text/html;charset=utf-8\"");

    ASSERT_TRUE(runWith(run, {L"allow-foo", L"allow-bar", L"allow-baz"}, L"$r = checkArray(0, 8, $a);"));
    EXPECT_EQ(run.variable(L"checkarray8badlist"), L"string:\"allow-foo\", \"allow-bar\", and \"allow-baz\"");
    ASSERT_TRUE(runWith(run, {L"banner", L"top"}, L"$r = checkArray(0, 3, $a);"));
    EXPECT_EQ(run.variable(L"checkarray3droplistnum"), L"integer:2");
    ASSERT_TRUE(runWith(run, {L"Logo"}, L"$r = checkArray(0, 4, $a);"));
    EXPECT_EQ(run.variable(L"checkarray4rejlist"), L"string:\"Logo\"");
    ASSERT_TRUE(runWith(run, {L"nobody", L"a@example.com"}, L"$r = checkArray(0, 9, $a);"));
    EXPECT_EQ(run.variable(L"checkarray9badlist"), L"string:\"nobody\"");
    ASSERT_TRUE(runWith(run, {L"a", L"c"}, L"$r = checkArray(0, 14, $a, 'a', 'b');"));
    EXPECT_EQ(run.variable(L"checkarray14badlist"), L"string:\"c\"");
    ASSERT_TRUE(runWith(run, {L"foo", L"top"}, L"$r = checkArray(0, 16, $a);"));
    EXPECT_EQ(run.variable(L"checkarray16badlist"), L"string:\"foo\"");

    RuleRun fresh;
    ASSERT_TRUE(runWith(fresh, {L"allow-forms"}, L"$r = checkArray(0, 8, $a);"));
    EXPECT_EQ(fresh.variable(L"checkarray8badlist"), L"missing");
    EXPECT_EQ(fresh.variable(L"checkarray8badlistnum"), L"missing");
}

TEST(TokenListChecks, ANonArrayIsAnError)
{
    RuleRun run;
    ASSERT_TRUE(run.run(L"$r = checkArray(0, 2, 'stylesheet');"));
    EXPECT_EQ(run.code(), 2006051203u);
    EXPECT_NE(run.error().find(L"checkArrayRP(): variable is not an array"), std::wstring::npos);
}

TEST(TokenListChecks, ManyTokensStayLinear)
{
    RuleRun run;
    VarStore &value = run.interpreter.getVariables().findOrAdd(L"a")->value;
    value.makeArray();
    for (int i = 0; i < 50000; i++) {
        value.addArrayText((L"tok" + std::to_wstring(i)).c_str());
        value.addArrayText((L"TOK" + std::to_wstring(i)).c_str());
    }
    ASSERT_TRUE(run.run(L"$r = checkArray(0, 1, $a); $s = checkArray(0, 8, $a);"));
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(run.variable(L"checkarray1duplistnum"), L"integer:50000");
    EXPECT_EQ(run.variable(L"checkarray8badlistnum"), L"integer:50000");
}

TEST(TokenListChecks, KeysOutsideTheAllowedOnesAreReported)
{
    struct KeysCase {
        std::initializer_list<const wchar_t *> keys;
        const wchar_t *program;
        const wchar_t *answer;
    };
    const KeysCase cases[] = {
        {{L"x", L"Y"}, L"$r = checkArrayKeys(0, 1, $a, 'x', 'y');", L"integer:1"},
        {{L"x", L"z"}, L"$r = checkArrayKeys(0, 1, $a, 'x', 'y');", L"integer:0"},
        {{L"z"}, L"$r = checkArrayKeys(0, 2, $a);", L"integer:0"},
        {{}, L"$r = checkArrayKeys(0, 1, 'x', 'x');", L"integer:0"},
    };
    for (const KeysCase &c : cases) {
        RuleRun run;
        VarStore &value = run.interpreter.getVariables().findOrAdd(L"a")->value;
        value.makeArray();
        int64_t n = 0;
        for (const wchar_t *key : c.keys)
            value.setArrayElementInt(n++, key, std::wcslen(key));
        ASSERT_TRUE(run.run(c.program)) << c.program;
        EXPECT_EQ(run.code(), 0u) << c.program << " " << run.error();
        EXPECT_EQ(run.variable(L"r"), c.answer) << c.program;
    }
}

}  // namespace

namespace {

struct Autofill {
    std::initializer_list<const wchar_t *> tokens;
    int64_t answer;
    const wchar_t *details;  // "checkarray11details"; null: not written
    const wchar_t *narrow;   // "checkarray11narrowfield"; null: not written
};

TEST(AutofillTokens, TheGrammarOfDetailTokens)
{
    const Autofill cases[] = {
        {{L"section-a", L"shipping", L"street-address"}, 1, nullptr, L"integer:0"},
        {{L"given-name"}, 1, nullptr, L"integer:1"},
        {{L"Billing", L"Home", L"TEL"}, 1, nullptr, L"integer:0"},
        {{L"home", L"tel"}, 1, nullptr, L"integer:0"},
        {{L"section-"}, 0, L"string:missing section name in token \"section-\"", nullptr},
        {{L"billing"}, 0, L"string:missing or bad token after \"billing\"", nullptr},
        {{L"section-x"}, 0, L"string:missing or bad token after \"section-x\"", nullptr},
        {{L"home", L"email", L"more"}, 0, L"string:too many autofill tokens starting with token \"more\"", nullptr},
        {{L"username", L"webauthn"}, 1, nullptr, L"integer:0"},
        {{L"section-a", L"shipping", L"email", L"WebAuthn"}, 1, nullptr, L"integer:0"},
        {{L"current-password", L"webauthn", L"webauthn"},
         0,
         L"string:too many autofill tokens starting with token \"webauthn\"",
         nullptr},
        {{L"webauthn"}, 0, L"string:bad token \"webauthn\"", nullptr},
        {{L"foo"}, 0, L"string:bad token \"foo\"", nullptr},
        {{L"home", L"name"}, 0, L"string:bad token \"name\"", nullptr},
        {{}, 0, L"string:no autofill detail tokens", nullptr},
    };
    for (const Autofill &c : cases) {
        RuleRun run;
        setArray(run, L"a", c.tokens);
        ASSERT_TRUE(run.run(L"$r = checkArray(0, 11, $a);"));
        EXPECT_EQ(run.code(), 0u) << run.error();
        EXPECT_EQ(run.variable(L"r"), c.answer == 1 ? L"integer:1" : L"integer:0");
        EXPECT_EQ(run.variable(L"checkarray11details"), c.details != nullptr ? c.details : L"missing");
        EXPECT_EQ(run.variable(L"checkarray11narrowfield"), c.narrow != nullptr ? c.narrow : L"missing");
    }
}

}  // namespace
