// The selector checks of the check pass on style text parsed in-process, against a small
// configuration: what each rule's selector list draws, in which order, how often, what the
// names of an HTML page's inline CSS leave for the unused-selector report, and a configuration
// without element definitions that judges no name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "csscheck/StyleChecker.h"
#include "engine/refs/ReferenceState.h"
#include "engine/refs/References.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

class SelectorRuleChecks : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        for (const wchar_t *name : {L"a", L"body", L"div", L"html", L"li", L"p", L"span", L"ul"})
            cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        for (const wchar_t *name : {L"circle", L"svg"})
            cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        for (const wchar_t *name : {L"aria-expanded", L"class", L"href", L"title"})
            cfg.addEntry(CfgStore::attributes, name, -1, 0, 0, 0, 0);
        engine.run().cfg = &cfg;
    }
    void TearDown() override
    {
        engine.run().cfg = nullptr;
        EngineMessages::TearDown();
    }

    // A new checker and an empty message store.
    void restart()
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
    }
    // Parses the text as a <style> element's content (placed from line 1, column 1) and checks it.
    void check(const wchar_t *css)
    {
        StrStoreEx text{StrStore(css)};
        text.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    // "id@column" of every message in the store's order.
    std::string ids()
    {
        std::string out;
        for (MessageClass *m : all())
            out += (out.empty() ? "" : " ") + std::to_string(m->msgId) + "@" + std::to_string(m->getCharNum());
        return out;
    }
    std::string listing()
    {
        std::string out;
        for (MessageClass *m : all())
            out += std::to_string(m->getType()) + "|" + std::to_string(m->msgId) + "|" + text(m) + "\n";
        return out;
    }

    CfgStore cfg;
    std::unique_ptr<StyleChecker> checker = std::make_unique<StyleChecker>(&engine);
};

TEST_F(SelectorRuleChecks, EachSelectorListDrawsItsMessagesAtTheirCharacters)
{
    struct Case {
        const wchar_t *css;
        const char *ids;
    };
    const Case cases[] = {
        // known, obsolete and universal type selectors, and allowed attributes
        {L"div p, MARQUEE, svg > circle, *, [aria-expanded], [data-x] { margin: 0 }", ""},
        {L"foo { margin: 0 }", "2017011707@1"},
        {L"p -- { margin: 0 }", "2017011707@3"},
        // the invalid selector drops the whole list; alone it does not
        {L"a, p.a.5 { margin: 0 }", "-1@7 2010010500@1"},
        {L"p.a.5 { margin: 0 }", "-1@4"},
        {L"&div { margin: 0 }", "-1@1"},
        {L"font-face { margin: 0 }", "2015080400@1 2017011707@1"},
        {L"p.foo.FOO.foo { margin: 0 }", "114@7 114@11"},
        {L"#a#a, .-x { margin: 0 }", "117@4 115@8"},
        {L"\\64 iv { margin: 0 }", "2013122702@1"},
        // nesting under a list holding an ID: the nested rule draws the specificity note
        {L"#a, .b { & .c { margin: 0 } }", "2024021600@10"},
        {L"#a { & .c { margin: 0 } }", ""},
        // a selector argument is no nested rule: a flat list holding an ID draws no note
        {L"#a .b:not(:where(.c *)), #a .d { margin: 0 }", ""},
        {L"#a .b:is(.c, .e), .d:has(> .f) { margin: 0 }", ""},
        {L"#a, .b { & .c:not(.d) { margin: 0 } }", "2024021600@10"},
    };
    for (const Case &c : cases) {
        restart();
        check(c.css);
        EXPECT_EQ(ids(), c.ids) << listing();
    }
}

TEST_F(SelectorRuleChecks, SelectorsAreCheckedBeforeTheirDeclarationsAndWithoutAny)
{
    check(L"foo { colr: red } bar {}");
    // The check pass's messages in order, after what the parser said (the empty block).
    std::vector<MessageClass *> pass;
    for (MessageClass *m : all())
        if (m->msgId != 2014102701)
            pass.push_back(m);
    ASSERT_EQ(pass.size(), 3u) << listing();
    EXPECT_EQ(pass[0]->msgId, 2017011707);
    EXPECT_EQ(pass[0]->getCharNum(), 1);
    EXPECT_NE(pass[1]->msgId, 2017011707);  // the unknown property
    EXPECT_EQ(pass[2]->msgId, 2017011707);
    EXPECT_EQ(pass[2]->getCharNum(), 19);
}

TEST_F(SelectorRuleChecks, AnUnknownAttributeIsReportedThreeTimesThenSilently)
{
    check(L"[colour] {} [colour] {} [LANG=en] {} [colour], [lang] {} [colour] {} [other] {}");
    EXPECT_EQ(withId(118).size(), 4u) << listing();
    EXPECT_EQ(withId(2019012300).size(), 2u) << listing();
}

TEST_F(SelectorRuleChecks, WithoutElementDefinitionsNoNameIsJudged)
{
    CfgStore empty;
    engine.run().cfg = &empty;
    check(L"foo, [colour], .a.a, &div { margin: 0 }");
    EXPECT_EQ(withId(2017011707).size(), 0u) << listing();
    EXPECT_EQ(withId(118).size(), 0u) << listing();
    EXPECT_EQ(withCode(114).size(), 1u) << listing();  // the repeated class is still one
    EXPECT_EQ(all().size(), 2u) << listing();          // and "&div", invalid whatever is defined
    engine.run().cfg = &cfg;
}

TEST_F(SelectorRuleChecks, AnHtmlPageKeepsItsDeclaredNamesForTheUnusedSelectorReport)
{
    engine.docType().flags = 0x100 | 0x40000;  // HTML5
    option(StyleCheckerFlag::collectSelectorNames, true);
    check(L"div.used > p#top, span.\\31 x, .-odd, UL { margin: 0 }");
    ReferenceState &refs = engine.referenceChecks();
    for (const wchar_t *name : {L"div", L"p", L"span", L"UL"})
        EXPECT_TRUE(refs.declaredTypeSelectors.contains(StrStore(name))) << narrow(name);
    EXPECT_TRUE(refs.declaredClasses.contains(StrStore(L"used")));
    EXPECT_TRUE(refs.declaredClasses.contains(StrStore(L"1x")));     // decoded, as class="1x" is selected
    EXPECT_FALSE(refs.declaredClasses.contains(StrStore(L"-odd")));  // a name with the character note
    EXPECT_TRUE(refs.declaredIds.contains(StrStore(L"top")));

    // The page uses div, p and class "used": the rest is reported, each kind once, at its first place.
    openElement(L"div");
    openElement(L"p");
    engine.referenceChecks().usedClasses.setToEmptySetCase();
    engine.referenceChecks().usedClasses.addToSet(StrStore(L"used"));
    result.messages = std::make_unique<MsgStore>(&engine);
    reportUnusedSelectors(engine);
    ASSERT_EQ(withId(2017121900).size(), 1u) << listing();
    const std::string types = text(withId(2017121900)[0]);
    EXPECT_NE(types.find("\"span\""), std::string::npos) << listing();
    EXPECT_NE(types.find("\"UL\""), std::string::npos) << listing();
    EXPECT_EQ(types.find("\"div\""), std::string::npos) << listing();
    ASSERT_EQ(withId(2017120500).size(), 1u) << listing();
    EXPECT_EQ(text(withId(2017120500)[0]).find("\"used\""), std::string::npos) << listing();
    ASSERT_EQ(withId(2017120501).size(), 1u) << listing();
    EXPECT_EQ(withId(2017120501)[0]->getCharNum(), 14);
}

TEST_F(SelectorRuleChecks, ACssDocumentOrTheOptionOffCollectsNothing)
{
    for (const bool html : {false, true}) {
        engine.docType().flags = html ? 0x100 | 0x40000 : 0x400;
        option(StyleCheckerFlag::collectSelectorNames, !html);
        restart();
        engine.referenceChecks() = ReferenceState();
        check(L"div.a#b { margin: 0 }");
        EXPECT_EQ(engine.referenceChecks().declaredClasses.getSet(), nullptr) << html;
        EXPECT_EQ(engine.referenceChecks().declaredTypeSelectors.getSet(), nullptr) << html;
    }
}

}  // namespace
