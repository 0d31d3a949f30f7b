// The selectors a value grammar reads, on style text parsed in-process: the selector() test of
// @supports and the @scope boundaries become rules of the sheet with their marks, and the
// selector checks report their faults (in the @supports test's own forms).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "core/OptionWords.h"
#include "core/StrStoreEx.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleSelectorFunctions.h"
#include "csscheck/StyleChecker.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// The at-rules' own support notes, beside the point here.
constexpr int32_t kScopeNote = 2023121808;
constexpr int32_t kSupportsNote = 2014102200;

class SelectorArguments : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        for (const wchar_t *name : {L"a", L"b", L"div", L"img", L"p"})
            cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        engine.run().cfg = &cfg;
    }
    void TearDown() override
    {
        engine.run().cfg = nullptr;
        EngineMessages::TearDown();
    }

    void check(const std::wstring &css)
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
        StrStoreEx text{StrStore(css.c_str())};
        text.setBaseLoc(LocStore(1, 1));
        // The value grammars reach the run's checker through the engine: this one.
        StyleChecker *was = engine.run().styleChecker;
        engine.run().styleChecker = checker.get();
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
        engine.run().styleChecker = was;
    }
    // "id@column text" of every message, one a line.
    std::string listing()
    {
        std::string out;
        for (MessageClass *m : all())
            if (m->getMsgId() != kScopeNote && m->getMsgId() != kSupportsNote)
                out += std::to_string(m->getMsgId()) + "@" + std::to_string(m->getCharNum()) + " " + text(m) + "\n";
        return out;
    }
    // The rules of the sheet whose selector text is the text.
    const StyleRule *ruleFor(std::wstring_view selector) const
    {
        const ParsedStyleSheet &sheet = checker->parsedSheet();
        for (size_t i = 0; i < sheet.ruleCount(); ++i)
            if (sheet.ruleAt(i)->selectorText() == selector)
                return sheet.ruleAt(i);
        return nullptr;
    }

    CfgStore cfg;
    std::unique_ptr<StyleChecker> checker;
};

TEST_F(SelectorArguments, SelectorsOfTestsAndBoundariesAreCheckedWhereTheyStand)
{
    struct Case {
        const wchar_t *css;
        const char *present;  // a piece of the listing; null: no message at all
    };
    const Case cases[] = {
        {L"@supports selector(a > b) { p { margin: 0 } }", nullptr},
        {L"@supports selector( a:first-child ) { p { margin: 0 } }", nullptr},
        {L"@scope (.card) to (.content > img) { img { margin: 0 } }", nullptr},
        {L"@scope (div) { img { margin: 0 } }", nullptr},
        {L"@scope to (.x) { img { margin: 0 } }", nullptr},
        // Two complex selectors: the error of its own beside the function's.
        {L"@supports selector(a, b) { p { margin: 0 } }", "@20 Expected only one <complex-selector> here but found 2."},
        {L"@supports selector(a, b, p) { p { margin: 0 } }", "Expected only one <complex-selector> here but found 3."},
        // The boundaries' selectors are the selector checks', at their own characters.
        {L"@scope (.card) to (.content > p:bogus) { img { margin: 0 } }",
         "@32 \":bogus\" is not a valid or recognized CSS pseudo-class."},
        {L"@scope (p:bogus) { img { margin: 0 } }", "@10 \":bogus\" is not a valid"},
        {L"@scope (.a:is(p:bogus)) to (b) { img { margin: 0 } }", "@16 \":bogus\" is not a valid"},
    };
    for (const Case &c : cases) {
        check(c.css);
        const std::string out = listing();
        const std::string css(c.css, c.css + std::wcslen(c.css));
        if (c.present == nullptr)
            EXPECT_EQ(out, "") << css;
        else
            EXPECT_NE(out.find(c.present), std::string::npos) << css << "\n" << out;
    }
}

TEST_F(SelectorArguments, AnUnknownNameInATestIsNoError)
{
    // Testing for support of a name is what selector() is for: neither the name nor a name in
    // an argument within it is an error there.
    for (const wchar_t *css :
         {L"@supports selector(p:bogus) { p { margin: 0 } }", L"@supports selector(:is(p:bogus)) { p { margin: 0 } }",
          L"@supports not selector(:has(> p:bogus)) { p { margin: 0 } }"}) {
        check(css);
        const std::string out = listing();
        EXPECT_EQ(out.find("is not a valid"), std::string::npos) << out;
    }
}

TEST_F(SelectorArguments, MadeRulesCarryTheirMarks)
{
    check(L"@supports selector(a > b) { p { margin: 0 } } @scope (.card) to (.content) { img { margin: 0 } }");
    const StyleRule *test = ruleFor(L"a > b");
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isSupportsSelector());
    EXPECT_EQ(test->selectorCount(), 1u);
    for (const wchar_t *boundary : {L".card", L".content"}) {
        const StyleRule *rule = ruleFor(boundary);
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(rule->isForgivingList());
        EXPECT_FALSE(rule->isNotList());
        EXPECT_FALSE(rule->isSupportsSelector());
    }
}

TEST_F(SelectorArguments, TheSelectorFunctionHasNoSupportNote)
{
    // Every engine has shipped selector() in @supports since 2021.
    option(OutputFlag::featureNotes, true);
    check(L"@supports selector(a) { p { margin: 0 } } @supports selector(b) { p { color: red } }");
    const std::string out = listing();
    EXPECT_EQ(out.find("selector()"), std::string::npos) << out;
    EXPECT_EQ(out.find("2019022002"), std::string::npos) << out;
    // The notes are on: @supports itself still has its note.
    bool supportsNote = false;
    for (MessageClass *m : all())
        supportsNote = supportsNote || m->getMsgId() == kSupportsNote;
    EXPECT_TRUE(supportsNote) << out;
}

TEST_F(SelectorArguments, DeepArgumentsInATestEndAtTheValueLimit)
{
    std::wstring deep = L"@supports selector(a";
    const int levels = 5000;
    for (int i = 0; i < levels; ++i)
        deep += L":is(";
    deep += L"p";
    for (int i = 0; i < levels; ++i)
        deep += L")";
    deep += L") { p { margin: 0 } } b:bogus { color: red }";
    check(deep);
    const std::string out = listing();
    size_t depthErrors = 0;
    for (size_t at = out.find("too complex"); at != std::string::npos; at = out.find("too complex", at + 1))
        ++depthErrors;
    EXPECT_EQ(depthErrors, 1u) << out.substr(0, 2000);
    EXPECT_NE(out.find("\":bogus\" is not a valid"), std::string::npos);
}

// The texts handed over as rules, none made.
class ArgumentRuleRecorder : public SilentStyleReporter {
public:
    StyleRule *addArgumentRule(const StrStoreEx &text, uint32_t) override
    {
        texts.emplace_back(text.getString(), text.length());
        return nullptr;
    }
    std::vector<std::wstring> texts;
};

TEST(SelectorListArgument, TakesTheListUpToItsClosingParenthesisOutsideStrings)
{
    using Mode = StyleSelectorListMode::Bits;
    struct Case {
        const wchar_t *value;
        uint32_t mode;
        const wchar_t *rule;  // the text made a rule
        int rest;             // tokens are left (the ")" and what follows): 1, none: 0; -1 unasked, as
                              // the value tokens of a string within a word stop there
    };
    const Case cases[] = {
        {L".a > b) to (c)", Mode::toCloseParen | Mode::forgiving, L".a > b", 1},
        {L"a[title=\")\"] b) x", Mode::toCloseParen, L"a[title=\")\"] b", -1},
        {L"a[title=')'], :is(a, (b)) c) x", Mode::toCloseParen, L"a[title=')'], :is(a, (b)) c", -1},
        {L"a /* ) */ b\\) c) x", Mode::toCloseParen, L"a /* ) */ b\\) c", 1},
        {L"a:is(b", Mode::toCloseParen, L"a:is(b", 0},
        {L".a, .b", Mode::nthOfList, L".a, .b", 0},
    };
    for (const Case &c : cases) {
        ArgumentRuleRecorder recorder;
        StyleObject object(&recorder);
        const StrStoreEx value{StrStore(c.value)};
        object.setValue(value);
        EXPECT_TRUE(matchSelectorListArgument(object, c.mode));
        ASSERT_EQ(recorder.texts.size(), 1u);
        EXPECT_EQ(recorder.texts[0], c.rule);
        if (c.rest >= 0) {
            EXPECT_EQ(!object.atEnd(), c.rest == 1);
        }
    }
    ArgumentRuleRecorder recorder;
    StyleObject empty(&recorder);
    const StrStoreEx nothing{StrStore(L"")};
    empty.setValue(nothing);
    EXPECT_FALSE(matchSelectorListArgument(empty, 0));
    EXPECT_TRUE(recorder.texts.empty());
}

}  // namespace
