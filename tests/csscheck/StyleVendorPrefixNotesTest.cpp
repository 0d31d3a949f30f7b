// The notes on the prefixed forms a rule lacks and on useless prefixed forms, on style text parsed
// in-process: which forms are listed and how, the marks that keep a block to one note, the
// counters, and a large block that stays linear with the same answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/OptionWords.h"
#include "core/StrStoreEx.h"
#include "css/values/StyleObject.h"
#include "csscheck/StyleChecker.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

class VendorPrefixNotes : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        option(OutputFlag::featureNotes, false);
        option(MobileFlag::mobileChecking, false);
    }
    void restart()
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
        engine.getInterpreter()->getVariables().clear();  // the counters of a new document
    }
    void check(const std::wstring &css)
    {
        StrStoreEx text{StrStore(css.c_str())};
        text.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    // "type|id|category|text" of the messages with one of the ids, one a line.
    std::string listing(const std::vector<int32_t> &ids)
    {
        std::string out;
        for (MessageClass *m : all())
            for (int32_t id : ids)
                if (m->getMsgId() == id)
                    out += std::to_string(m->getType()) + "|" + std::to_string(m->getMsgId()) + "|" +
                           narrow(m->getCategoryText()) + "|" + text(m) + "\n";
        return out;
    }
    std::unique_ptr<StyleChecker> checker = std::make_unique<StyleChecker>(&engine);
};

}  // namespace

TEST_F(VendorPrefixNotes, TheMissingFormsAreListedOnceABlock)
{
    struct Case {
        const wchar_t *css;
        bool featureNotes;
        const char *listing;
    };
    const Case cases[] = {
        // Without the feature notes user-select wants the unprefixed and the -webkit- form.
        {L"a { user-select: none }", false,
         "2|2016050603|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"-webkit-user-select\". This message is displayed up to 3 times.\n"},
        {L"a { -webkit-user-select: none; user-select: none }", false, ""},
        // With them -moz- and -ms- too: three names with ", " and "and", two with " and ".
        {L"a { user-select: none }", true,
         "2|2023032804|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing properties be added (typically with the same value) for improved compatibility: "
         "\"-moz-user-select\", \"-ms-user-select\", and \"-webkit-user-select\". This message is displayed up to 3 "
         "times.\n"},
        // The second form was marked by the first one's search: one note for the block.
        {L"a { -WebKit-User-Select: none; user-select: none }", true,
         "2|2023032804|General Compatibility|Because the \"-WebKit-User-Select\" property was used, it is "
         "recommended that the following missing properties be added (typically with the same value) for improved "
         "compatibility: \"-moz-user-select\" and \"-ms-user-select\". This message is displayed up to 3 times.\n"},
        // Blocks of their own: each is searched.
        {L"a { user-select: none } b { user-select: none; -webkit-user-select: none }", false,
         "2|2016050603|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"-webkit-user-select\". This message is displayed up to 3 times.\n"},
        // Four blocks lacking the same form: three notes.
        {L"a { user-select: none } b { user-select: none } i { user-select: none } q { user-select: none }", false,
         "2|2016050603|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"-webkit-user-select\". This message is displayed up to 3 times.\n"
         "2|2016050603|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"-webkit-user-select\". This message is displayed up to 3 times.\n"
         "2|2016050603|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"-webkit-user-select\". This message is displayed up to 3 times.\n"},
        // A -webkit- declaration inside a -webkit- keyframes rule.
        {L"@-webkit-keyframes k { from { -webkit-user-select: none } }", false, ""},
        // A rule only one engine reads, by its selectors' prefixed pseudo-elements or pseudo-classes:
        // the unprefixed form brings nothing there.
        {L"input::-webkit-search-decoration, input:-webkit-autofill { -webkit-user-select: none }", false, ""},
        {L"a::-moz-selection { user-select: none }", false, ""},
        // That engine's own prefix may still be missing.
        {L"a::-webkit-scrollbar { user-select: none }", false,
         "2|2016050603|General Compatibility|Because the \"user-select\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"-webkit-user-select\". This message is displayed up to 3 times.\n"},
        // A selector of the list without the prefix, or with another one, keeps the note.
        {L"a::-webkit-scrollbar, b { -webkit-mask: none }", false,
         "2|2018041800|General Compatibility|Because the \"-webkit-mask\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"mask\". This message is displayed up to 3 times.\n"},
        {L"a::-webkit-scrollbar, b::-moz-selection { -webkit-mask: none }", false,
         "2|2018041800|General Compatibility|Because the \"-webkit-mask\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"mask\". This message is displayed up to 3 times.\n"},
        // Mode 6 (a message, "consider adding") for animation with the feature notes.
        {L"a { animation: k 1s }", true,
         "4|2018092500|General Compatibility|Because the \"animation\" property was used, consider adding the "
         "following missing property (typically with the same value) for improved compatibility with older "
         "browsers: \"-webkit-animation\". This message is displayed up to 3 times.\n"},
        // Unprefixed, mask needs no -webkit- form in any engine (Chrome 120, Firefox 53, Safari 15.4).
        {L"div { mask: none }", false, ""},
        {L"div { -webkit-mask: none }", false,
         "2|2018041800|General Compatibility|Because the \"-webkit-mask\" property was used, it is recommended that "
         "the following missing property be added (typically with the same value) for improved compatibility: "
         "\"mask\". This message is displayed up to 3 times.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        option(OutputFlag::featureNotes, c.featureNotes);
        check(c.css);
        EXPECT_EQ(listing({2016050603, 2023032804, 2018092500, 2018041800}), c.listing);
    }
}

TEST_F(VendorPrefixNotes, CounterpartNamesAreSearchedAsWritten)
{
    struct Case {
        const wchar_t *css;
        const char *listing;
    };
    const Case cases[] = {
        {L"a { mask-border-slice: 1 }",
         "2|2024040404|General Compatibility|If the \"mask-border-slice\" property applies to any HTML elements (as "
         "opposed to SVG elements) then it is recommended that the following missing property be added (typically "
         "with the same value) for improved compatibility: \"-webkit-mask-box-image-slice\". This message is "
         "displayed up to 3 times.\n"},
        {L"a { -WEBKIT-mask-box-image-slice: 1; mask-border-slice: 1 }", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        EXPECT_EQ(listing({2024040404}), c.listing);
    }
}

TEST_F(VendorPrefixNotes, AUselessPrefixedFormIsNamedUpToThreeTimes)
{
    check(L"a { -ms-font-feature-settings: normal } b { -webkit-font-feature-settings: normal }");
    EXPECT_EQ(listing({2018090400, 2024050800}),
              "2|2018090400|Obsolete|The \"-ms-font-feature-settings\" vendor prefixed property is now considered "
              "obsolete and/or useless. This message is displayed up to 3 times.\n"
              "2|2024050800|Obsolete|The \"-webkit-font-feature-settings\" vendor prefixed property is now "
              "considered obsolete and/or useless. This message is displayed up to 3 times.\n");
    restart();
    option(kFlagOutput, kLinks, true);
    std::wstring four;
    for (int i = 0; i < 4; ++i)
        four += L"a { -ms-font-feature-settings: normal }\n";
    check(four);
    const std::vector<MessageClass *> shown = withId(2018090400);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(text(shown[0]).find("obsolete and/or useless. This property was never prefixed in any release version "
                                  "of IE or Edge. It is recommended that this property be removed."),
              std::string::npos)
        << text(shown[0]);
}

TEST_F(VendorPrefixNotes, ALargeBlockGivesTheSameAnswers)
{
    // Many distinct prefixed declarations in one block, and the pair that lacks a form at its end.
    std::wstring css = L"a {";
    for (int i = 0; i < 20000; ++i)
        css += L" -webkit-x" + std::to_wstring(i) + L": 1;";
    css += L" -webkit-user-select: none; user-select: none; -webkit-animation: k 1s }";
    option(OutputFlag::featureNotes, true);
    check(css);
    EXPECT_EQ(withId(2023032804).size(), 1u);
    EXPECT_EQ(withId(2018092500).size(), 1u);
}
