// The property dispatch on style text parsed in-process: each declaration meets the grammar its
// id's record names (value types, the colour grammar, prefix variants, option 4), the ids that
// check nothing, the families and properties with a message of their own, and a value checked
// as a property's value for the HTML checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StrStoreEx.h"
#include "css/values/StylePositions.h"
#include "csscheck/StyleChecker.h"
#include "engine/StyleLink.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

constexpr uint32_t kFeatureNotes = 0x800;  // outputflags

class PropertyDispatch : public EngineMessages {
protected:
    void restart()
    {
        checkerHolder = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
    }
    // Parses the text as a <style> element's content and checks it.
    void check(const wchar_t *css)
    {
        StrStoreEx text{StrStore(css)};
        text.setBaseLoc(LocStore(1, 1));
        checker().parseStyleElement(text, false);
        checker().checkStyleRules();
    }
    StyleChecker &checker() { return *checkerHolder; }
    // "type|id|text", one a line, less the block checks' notes on a colour without its partner.
    std::string listing()
    {
        std::string out;
        for (MessageClass *m : all())
            if (m->getMsgId() != 1020715166 && m->getMsgId() != 1020715167)
                out += std::to_string(m->getType()) + "|" + std::to_string(m->getMsgId()) + "|" + text(m) + "\n";
        return out;
    }
    size_t countId(int32_t id)
    {
        size_t n = 0;
        for (MessageClass *m : all())
            n += m->getMsgId() == id ? 1 : 0;
        return n;
    }

    std::unique_ptr<StyleChecker> checkerHolder = std::make_unique<StyleChecker>(&engine);
};

}  // namespace

TEST_F(PropertyDispatch, EachDeclarationMeetsTheGrammarOfItsRecord)
{
    struct Case {
        const wchar_t *css;
        const char *listing;
    };
    const Case cases[] = {
        // Value-type grammars: keyword tables, types and options.
        // (widows has its support note.)
        {L"p { table-layout: fixed; border-collapse: Separate; widows: 2; stroke-width: 1.5px }",
         "4|2016100601|The \"orphans\" and \"widows\" CSS properties are not supported by Firefox but are supported by "
         "current versions of all other major browsers. This message is displayed up to 3 times.\n"},
        // (touch-action ships in every engine, desktop Safari since 13: no support note; orphans keeps its own.)
        {L"p { touch-action: manipulation; orphans: 2 }",
         "4|2016100601|The \"orphans\" and \"widows\" CSS properties are not supported by Firefox but are supported by "
         "current versions of all other major browsers. This message is displayed up to 3 times.\n"},
        {L"p { table-layout: fixd }", "1|-1|The value of the \"table-layout\" property is invalid.\n"},
        {L"p { z-index: 1.5 }", "1|-1|The \"z-index\" property cannot have a floating point value like \"1.5\". "
                                "Should this be an integer value?\n"},
        // (box-align and box-pack have no effect unprefixed, and are from the 2009 flexbox syntax:
        // the property notes say so.)
        {L"p { color-interpolation: linearRGB; box-align: center }",
         "2|2016110411|Should this \"box-align\" property be one of the following instead: \"-khtml-box-align\", "
         "\"-moz-box-align\", or \"-webkit-box-align\"? The \"box-align\" property is not known to have any effect "
         "in any browser. This message is displayed up to 5 times.\n"
         "2|2015070706|This property is from an obsolete 2009 flexbox syntax which has been replaced by a new "
         "standard. This message is displayed only once.\n"},
        {L"p { box-pack: inherit; table-layout: initial }",
         "2|2016110407|Should this \"box-pack\" property be one of the following instead: \"-khtml-box-pack\", "
         "\"-moz-box-pack\", or \"-webkit-box-pack\"? The \"box-pack\" property is not known to have any effect "
         "in any browser. This message is displayed up to 5 times.\n"
         "2|2015070609|This is a property from an obsolete 2009 flexbox syntax which has been replaced by a new "
         "standard. This message is displayed only once.\n"},
        // The colour grammar.
        {L"p { border-top-color: #fff; stop-color: rgb(1, 2, 3) }", ""},
        {L"p { border-top-color: nonsense }", "1|-1|The value of the \"border-top-color\" property is invalid.\n"},
        // The value-type grammar of a prefix replaces the record's own (the rule lacks the
        // unprefixed form: one note for the three; each name its support note but -webkit-, which every
        // engine takes, and so no note that it is proprietary to WebKit either).
        {L"p { -moz-user-select: -moz-none; -webkit-user-select: all; -ms-user-select: element }",
         "2|2016050603|Because the \"-moz-user-select\" property was used, it is recommended that the following "
         "missing property be "
         "added (typically with the same value) for improved compatibility: \"user-select\". This message is displayed "
         "up to 3 "
         "times.\n"
         "4|2016050602|The \"-moz-user-select\" property may not yet be widely supported. Browser support may be "
         "limited. This message is displayed only once.\n"
         "4|2009111101|[611] Found the proprietary Mozilla/Firefox property \"-moz-user-select\". There may be other "
         "proprietary Mozilla/Firefox properties. This message is displayed only once.\n"
         "4|2016050602|The \"-ms-user-select\" property may not yet be widely supported. Browser support may be "
         "limited. This message is displayed only once.\n"
         "4|2012012306|[611] Found the proprietary Microsoft property \"-ms-user-select\". There may be other "
         "proprietary Microsoft properties. This message is displayed only once.\n"},
        // (the proprietary-name notes come once a run)
        {L"p { -moz-user-select: auto; -webkit-user-select: auto; -ms-user-select: auto }",
         "2|2016050603|Because the \"-moz-user-select\" property was used, it is recommended that the following "
         "missing property be "
         "added (typically with the same value) for improved compatibility: \"user-select\". This message is displayed "
         "up to 3 "
         "times.\n"},
        {L"p { -ms-user-select: all }",
         "2|2016050603|Because the \"-ms-user-select\" property was used, it is recommended that the following missing "
         "properties be "
         "added (typically with the same value) for improved compatibility: \"user-select\" and "
         "\"-webkit-user-select\". This message is displayed up to 3 "
         "times.\n"
         "1|-1|The value of the \"-ms-user-select\" property is invalid.\n"},
        {L"p { binding: 12 !; -moz-binding: url(b.xml#x) }",
         "2|2016072800|The \"binding\" property is not known to have any effect in any browser. Should this property "
         "be "
         "\"-moz-binding\"? This message is displayed up to 5 times.\n"
         // a url() is judged also where the grammar has not come
         "4|2016053100|It is recommended that URLs be enclosed in single or double quotes.  This message is displayed "
         "up to 3 times.\n"},
        {L"p { -moz-binding: 12 }", "1|-1|The value of the \"-moz-binding\" property is invalid.\n"},
        // vertical-align: "auto" is left alone only behind an IE hack character.
        {L"p { vertical-align: auto }", "1|-1|The value of the \"vertical-align\" property is invalid.\n"},
        // A letter written as an escape is that letter, wherever it stands in a keyword; escapes
        // in strings and url() stay as written.
        {L"p { color: gr\\000065en; background-color: \\72 ed; content: \"\\67 \"; cursor: url(a\\62 .cur), auto }",
         "4|2016053100|It is recommended that URLs be enclosed in single or double quotes.  This message is displayed "
         "up to 3 times.\n"},
        {L"p { color: grxen\\65 }", "1|-1|The value of the \"color\" property is invalid.\n"},
        // Every property takes the CSS-wide keywords, the scrolling ones included.
        {L"p { scroll-snap-type: inherit; scrollbar-width: initial; -ms-scroll-rails: unset }", ""},
        {L"p { margin-top: inherit; scroll-snap-type: x mandatory }", ""},
        // Ids whose case does nothing, and properties without a grammar.
        {L"p { bookmark-label: 12 !; color-profile: ((; kerning: ##; speak-as: 1 2 3; voice-range: !! }", ""},
        // (with their status and support notes)
        {L"p { azimuth: wibble; behavior: 12; string-set: !! }",
         "2|2014101309|The aural (speech) CSS properties were introduced in CSS2 but are now considered obsolete. "
         "This message is displayed up to 3 times.\n"
         "2|1020715170|The \"behavior\" property is non-standard. This obsolete property is only supported by "
         "Internet Explorer 5.0+. This message is displayed only once.\n"
         "2|2022111105|The \"string-set\" property has limited or no support. This message is displayed up to 3 "
         "times.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        EXPECT_EQ(listing(), c.listing);
    }
}

TEST_F(PropertyDispatch, AnIeHackNameWithAutoIsNotCheckedAsVerticalAlign)
{
    check(L"p { *vertical-align: auto; *vertical-align: wibble }");
    const std::string got = listing();
    EXPECT_EQ(got.find("auto"), std::string::npos) << got;
    EXPECT_EQ(got, "1|-1|The value of the \"vertical-align\" property is invalid.\n");
}

TEST_F(PropertyDispatch, MsoNamesAreNotedOnceADocument)
{
    check(L"p { mso-foo: 1; mso-bar: 2 } q { MSO-baz: x }");
    EXPECT_EQ(listing(), "4|2003070700|Found the Microsoft Office property \"mso-foo\". Quillmark ignores these "
                         "proprietary properties that begin with \"mso-\". There may be other proprietary "
                         "properties. This message is displayed only once.\n");
    EXPECT_EQ(all()[0]->getCharNum(), 5);
}

TEST_F(PropertyDispatch, VarNamesAreErrorsThreeTimesWarningsWithAPrefixAndEveryTimeUnderStd)
{
    const std::string expected = "The \"var-x\" property is not a recognized style property. Is this a custom property "
                                 "or variable name? If so then use the prefix \"--\" instead of the obsolete prefix "
                                 "\"var-\".";
    check(L"p { var-x: 1; var-x: 1; var-x: 1; var-x: 1; -webkit-var-y: 2 }");
    EXPECT_EQ(countId(2016052400), 3u) << listing();
    EXPECT_EQ(text(all()[0]), expected + " This message is displayed up to 3 times.");
    ASSERT_EQ(countId(2016052401), 1u) << listing();
    for (MessageClass *m : all()) {
        if (m->getMsgId() == 2016052401) {
            EXPECT_EQ(m->getType(), 2);
        }
    }

    restart();
    engine.run().flags |= 0x1;  // standards-compliant mode
    check(L"p { var-x: 1; var-x: 1; var-x: 1; var-x: 1 }");
    EXPECT_EQ(countId(2016052402), 4u) << listing();
    EXPECT_EQ(text(all()[0]), expected);
    EXPECT_EQ(countId(2016052400), 0u);
}

TEST_F(PropertyDispatch, TabStopsIsNotedOnceOnlyWithFeatureNotes)
{
    check(L"p { tab-stops: 1in; tab-stops: 2in }");
    EXPECT_EQ(countId(2003070701), 0u) << listing();
    restart();
    option(kFlagOutput, kFeatureNotes, true);
    check(L"p { tab-stops: 1in; tab-stops: 2in }");
    EXPECT_EQ(countId(2003070701), 1u) << listing();
}

TEST_F(PropertyDispatch, UnderStdAVendorValueGetsOneMessage)
{
    engine.run().flags |= 0x1;
    check(L"p { table-layout: -webkit-foo }");
    ASSERT_EQ(all().size(), 1u) << listing();
    EXPECT_EQ(all()[0]->getMsgId(), 2013020511);
    restart();
    engine.run().flags = 0;
    check(L"p { table-layout: -webkit-foo }");
    ASSERT_EQ(all().size(), 1u) << listing();
    EXPECT_EQ(all()[0]->getMsgId(), 2026121724);
}

TEST_F(PropertyDispatch, AnAttributeValueIsCheckedAsAPropertyValue)
{
    struct Case {
        const wchar_t *property;
        const wchar_t *value;
        int answer;
    };
    const Case cases[] = {
        {L"table-layout", L"fixed", StyleValueAnswer::valid},
        {L"table-layout", L"fixd", StyleValueAnswer::invalid},
        {L"border-top-color", L"nonsense", StyleValueAnswer::invalid},
        {L"-qor-svg-paint", L"red", StyleValueAnswer::valid},
        {L"-qor-unknown", L"1", StyleValueAnswer::unknownProperty},
        {L"zzqq", L"1", StyleValueAnswer::unknownProperty},
        {L"ascent-override", L"90%", StyleValueAnswer::unknownProperty},
        {L"", L"1", StyleValueAnswer::notAvailable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.property) + ": " + narrow(c.value));
        restart();
        StrStoreEx value{StrStore(c.value)};
        EXPECT_EQ(checker().checkValueAsProperty(c.property, value, 0), c.answer);
        EXPECT_EQ(listing(), "");  // quiet
    }
    StrStoreEx value{StrStore(L"fixd")};
    EXPECT_EQ(checker().checkValueAsProperty(L"table-layout", value, StyleValueCheckFlag::report),
              StyleValueAnswer::invalid);
    EXPECT_EQ(listing(), "1|-1|The value of the \"table-layout\" property is invalid.\n");
}

TEST_F(PropertyDispatch, TheColourSchemeGrammarAnswersTheValueQuestionOfTheStringCheck)
{
    // The string check on color-scheme asks through checkValueAsProperty.
    const std::pair<const wchar_t *, int> cases[] = {
        {L"light dark only", StyleValueAnswer::valid}, {L"only", StyleValueAnswer::invalid},
        {L"normal", StyleValueAnswer::valid},          {L"light mytheme", StyleValueAnswer::valid},
        {L"light inherit", StyleValueAnswer::invalid},
    };
    for (const auto &[text, answer] : cases) {
        restart();
        StrStoreEx value{StrStore(text)};
        EXPECT_EQ(checker().checkValueAsProperty(L"color-scheme", value, 0), answer) << narrow(text);
    }
}

TEST_F(PropertyDispatch, BackgroundAndBorderShorthandsReportThroughTheRun)
{
    check(L"a { border: solid 1px solid; } b { border: 1px red; } i { background: red, url('a.png'); }");
    const std::string out = listing();
    EXPECT_NE(out.find("The <line-style> value has already been specified earlier in the value."), std::string::npos)
        << out;
    EXPECT_EQ(countId(2009111106), 1u) << out;
    EXPECT_NE(out.find("|1020715164|The <line-style> value for the \"border\" property was omitted."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("The <final-bg-layer> has a <'background-color'> that has been defined as \"red\"."),
              std::string::npos)
        << out;
    // The position trees are the process's, shared by every run and whole before the first.
    restart();
    check(L"a { background-position: right 10px top, left 10px top 5px; }");
    EXPECT_EQ(listing(), "");
    EXPECT_TRUE(sharedPositionTrees().built());
}
