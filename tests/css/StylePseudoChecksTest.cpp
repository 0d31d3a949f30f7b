// The pseudo-class and pseudo-element checks on style text parsed in-process: names by level and
// vendor, the arguments of the functional ones, misplaced pseudo-elements, colon counts, the
// rules made from selector arguments and their depth limit, and An+B.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "css/StyleChecker.h"
#include "css/values/StyleSelectorFunctions.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

class PseudoChecks : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        for (const wchar_t *name : {L"a", L"div", L"input", L"li", L"p", L"ul"})
            cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        engine.cfgStore = &cfg;
    }
    void TearDown() override
    {
        engine.cfgStore = nullptr;
        EngineMessages::TearDown();
    }

    void check(const std::wstring &css)
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
        StrStoreEx text{StrStore(css.c_str())};
        text.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    // "id@column" of every message in the store's order (-1 for none).
    // The messages, less the block checks' notes on a colour without its partner.
    std::vector<MessageClass *> pseudoMessages()
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : all())
            if (m->msgId != 1020715166 && m->msgId != 1020715167)
                list.push_back(m);
        return list;
    }
    std::string ids()
    {
        std::string out;
        for (MessageClass *m : pseudoMessages())
            out += (out.empty() ? "" : " ") + std::to_string(m->msgId) + "@" + std::to_string(m->getCharNum());
        return out;
    }
    std::string texts()
    {
        std::string out;
        for (MessageClass *m : pseudoMessages())
            out += text(m) + "\n";
        return out;
    }

    CfgStore cfg;
    std::unique_ptr<StyleChecker> checker;
};

TEST_F(PseudoChecks, KnownNamesOfEveryLevelAndVendorPass)
{
    for (const wchar_t *css : {
             L"a:active, a:VISITED, li:first-child, p:lang(en) { color: red }",
             L"li:nth-child(2n+1), li:nth-last-child( -n + 3 ), li:nth-of-type(even), li:nth-col(3) { color: red }",
             L"a:is(.a, .b), a:where(p), a:not(.x, .y), div:has(> p), a:any-link, a:focus-visible { color: red }",
             L"p::before, p:after, p::first-line, p::MARKER, input::placeholder, ::selection { color: red }",
             L"li::part(label), ::slotted(p), ::view-transition-group(*), ::view-transition-old(hero) { color: red }",
             L"input::-webkit-input-placeholder, input::-moz-placeholder, a:-moz-locale-dir(LTR) { color: red }",
             L"::-webkit-scrollbar-button:horizontal, ::-webkit-scrollbar-thumb:window-inactive { color: red }",
             L"a:-o-prefocus, li:nth-child(2n of .a, .b), :root { color: red }",
         }) {
        check(css);
        EXPECT_EQ(ids(), "") << std::string(css, css + std::wcslen(css)) << "\n" << texts();
    }
}

TEST_F(PseudoChecks, FaultsDrawTheirMessagesAtTheirCharacters)
{
    struct Case {
        const wchar_t *css;
        const char *ids;
    };
    const Case cases[] = {
        // unknown names, with the question in front
        {L"a:hoverx { color: red }", "-1@2"},
        // (the mobile note on :hover follows the stray character)
        {L"a:hover2 { color: red }", "-1@8 2014101307@2"},
        {L"a:first { color: red }", "-1@2"},
        {L"a:before2:not(.x) { color: red }", "-1@9"},
        // the scrollbar states only after a scrollbar pseudo-element
        {L"a:horizontal { color: red }", "-1@2"},
        // a pseudo-element with one colon that must use two; a pseudo-class with two
        {L"p:marker { color: red }", "2019070549@2"},
        {L"a::hover { color: red }", "2019070551@2"},
        // selector-list arguments
        {L"a:not() { color: red }", "2010011900@2"},
        {L"a:is( ) { color: red }", "2019022102@2"},
        {L"a:lang { color: red }", "-1@2 -1@2"},
        // pseudo-elements inside :is(), :not() and :where()
        {L"a:is(p::before) { color: red }", "-1@7"},
        {L"a:not(p::after) { color: red }", "-1@8"},
        {L"a:not(p:before) { color: red }", "-1@8"},
        {L"div:has(p:has(a)) { color: red }", "-1@10"},
        // An+B
        {L"li:nth-child(2n+) { color: red }", "2024031101@4"},
        {L"li:nth-child(2n of) { color: red }", "2024031206@17"},
        {L"li:nth-col(odd) { color: red }", "2024031204@4"},
        // an unknown pseudo-element, with the pseudo-class question
        {L"a::visited { color: red }", "2019070551@2"},
        {L"p::input-placeholder { color: red }", "-1@2"},
        {L"p::bogus { color: red }", "-1@2"},
    };
    for (const Case &c : cases) {
        check(c.css);
        EXPECT_EQ(ids(), c.ids) << std::string(c.css, c.css + std::wcslen(c.css)) << "\n" << texts();
    }
}

TEST_F(PseudoChecks, UnknownNamesAreWordedWithTheirQuestions)
{
    check(L"a:first, a:visit, a:nthchild, p:bogus::before, li::nth-child(2) { color: red }");
    const std::string t = texts();
    EXPECT_NE(t.find("Should this be \":first-child\" or \":first-of-type\"? \":first\" is not a valid"), std::string::npos)
        << t;
    EXPECT_NE(t.find("Should this be \":visited\"? \":visit\" is not"), std::string::npos) << t;
    EXPECT_NE(t.find("Should this be \":nth-child()\", \":nth-last-child()\""), std::string::npos) << t;
    EXPECT_NE(t.find("Should this be the pseudo-class \":nth-child()\"?"), std::string::npos) << t;
    check(L"p:before { color: red } a:123 { color: red }");
    // 451 for the empty name, 450 for the stray characters, and the character note
    EXPECT_EQ(ids(), "-1@27 -1@27 2013122500@27") << texts();
}

TEST_F(PseudoChecks, VendorNamesTheTablesLackAreNotedNotRefused)
{
    check(L"a:-ms-full-screen, a:-webkit-foo, p::-moz-bar { color: red }");
    const std::string t = texts();
    EXPECT_NE(t.find("Found the vendor-prefixed pseudo-class \":-ms-full-screen\"."), std::string::npos) << t;
    EXPECT_NE(t.find("Found the vendor-prefixed pseudo-element \"::-moz-bar\"."), std::string::npos) << t;
    EXPECT_EQ(t.find("not a valid"), std::string::npos) << t;
    EXPECT_EQ(t.find("selector list is invalid"), std::string::npos) << t;
}

TEST_F(PseudoChecks, SelectorArgumentsAreCheckedAsRulesUpToTheValueLimit)
{
    // The argument's own selectors are checked: the unknown name inside :not() is reported with
    // the note on :not() invalidating the rule.
    check(L"a:not(p:bogus) { color: red }");
    EXPECT_NE(texts().find("\":bogus\" is not a valid or recognized CSS pseudo-class. Note that if any selector "
                           "passed to :not() is invalid"),
              std::string::npos)
        << texts();
    // Nested far past the limit: one depth error, no crash, and the rest of the sheet is checked.
    std::wstring deep = L"a";
    const int levels = 20000;
    for (int i = 0; i < levels; ++i)
        deep += L":is(:not(";
    deep += L"p";
    for (int i = 0; i < levels; ++i)
        deep += L"))";
    deep += L" { color: red } b:bogus { color: red }";
    check(deep);
    const std::string t = texts();
    size_t depthErrors = 0;
    for (size_t at = t.find("too complex"); at != std::string::npos; at = t.find("too complex", at + 1))
        ++depthErrors;
    EXPECT_EQ(depthErrors, 1u) << t.substr(0, 2000);
    EXPECT_NE(t.find("\":bogus\" is not a valid"), std::string::npos);
}

TEST(AnPlusB, ReadsTheMicroSyntax)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool valid;
    };
    const Case cases[] = {
        {L"2n+1", 0, true},         {L" -n + 3 ", 0, true},    {L"odd", 0, true},   {L"EVEN", 0, true},
        {L"+5", 0, true},           {L"n", 0, true},           {L"-n", 0, true},    {L"3N - 2", 0, true},
        {L"2n/**/+/**/1", 0, true}, {L"2n+", 0, false},        {L"2n 1", 0, false}, {L"-", 0, false},
        {L"", 0, false},            {L"odd", anPlusBNoEvenOdd, false},              {L"2x", 0, false},
        {L"n+1 x", 0, false},       {L"2n+1", anPlusBNoEvenOdd, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkAnPlusB(c.text, c.options), c.valid) << std::string(c.text, c.text + std::wcslen(c.text));
    // A megabyte of digits is read in one pass.
    EXPECT_TRUE(checkAnPlusB(std::wstring(1 << 20, L'7'), 0));
}

}  // namespace
