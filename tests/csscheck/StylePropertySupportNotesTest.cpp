// The property support notes, the status notes (deprecated, experimental, non-standard,
// obsolete) and the family advice, on style text parsed in-process: which id, type, category
// and text each note gets, how often, and how the options change it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/OptionWords.h"
#include "core/StrStoreEx.h"
#include "csscheck/StyleChecker.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

class SupportNotes : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        option(OutputFlag::featureNotes, false);
        option(OutputFlag::moreInfo, false);
    }
    void standards(bool on) { engine.run().flags = on ? (engine.run().flags | 0x1) : (engine.run().flags & ~0x1u); }
    // A new document: its own checker, messages and counters.
    std::string run(const wchar_t *css)
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
        engine.getInterpreter()->getVariables().clear();
        StrStoreEx sheet{StrStore(css)};
        sheet.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(sheet, false);
        checker->checkStyleRules();
        std::string out;
        for (MessageClass *m : all())
            out += std::to_string(m->getType()) + "|" + std::to_string(m->getMsgId()) + "|" +
                   narrow(m->getCategoryText()) + "|" + text(m) + "\n";
        return out;
    }
    std::unique_ptr<StyleChecker> checker;
};

size_t countOf(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

constexpr int kError = 1;
constexpr int kWarning = 2;
constexpr int kMessage = 4;

std::string line(int type, const char *id, const char *category, const std::string &text)
{
    return std::to_string(type) + "|" + id + "|" + category + "|" + text + "\n";
}

}  // namespace

TEST_F(SupportNotes, SupportRowsGiveTheirTextsCountersAndTypes)
{
    option(OutputFlag::featureNotes, true);
    struct Case {
        const wchar_t *css;
        std::string expected;  // the whole listing
    };
    const Case cases[] = {
        // No row: the generic sentence, the plain wording, once a document by name and id.
        {L"a { accent-color: red } b { accent-color: blue }",
         line(kMessage, "2021042102", "General Compatibility",
              "The \"accent-color\" property is a relatively new property. Browser support may be limited. This "
              "message is displayed only once.")},
        // margin-block and margin-inline share one counter; the option makes it a warning.
        {L"a { margin-block: 1px; margin-inline: 1px }",
         line(kWarning, "2020012308", "General Compatibility",
              "The \"margin-block\" and \"margin-inline\" properties now have good support but some older browsers "
              "may not support them. This message is displayed only once.")},
        // The generic sentence first, then the row's words.
        {L"a { caret-color: red }",
         line(kMessage, "2017020103", "General Compatibility",
              "The \"caret-color\" property is a relatively new property. Browser support may be limited. For "
              "example, this property is not supported by Edge 18- and Internet Explorer, but is supported by "
              "Chrome 57+, Edge 79+, Firefox 53+, Opera 44+, and Safari 11.3+. This message is displayed only "
              "once.")},
        // Every engine has shipped scale, rotate and translate since 2022: no note. baseline-source,
        // not yet in every engine, keeps its own.
        {L"a { scale: 2; rotate: 1deg; translate: 1px }", ""},
        // contain, in every engine since 2022, likewise.
        {L"a { contain: layout }", ""},
        // scrollbar-width and scrollbar-gutter, in every engine since Safari 18.2 (2024), likewise.
        {L"a { scrollbar-width: thin; scrollbar-gutter: stable }", ""},
        // The logical corner radii, in every engine since 2021 (Chrome 89, Firefox 66, Safari 15), likewise.
        {L"a { border-start-start-radius: 1px; border-start-end-radius: 1px; border-end-start-radius: 1px; "
         L"border-end-end-radius: 1px }",
         ""},
        {L"a { baseline-source: last }",
         line(kWarning, "2025011502", "General Compatibility",
              "The \"baseline-source\" property is gaining support but may not yet be widely supported. This message "
              "is displayed only once.")},
        // Its own category and flag word, no support link.
        {L"a { ruby-span: 2 }",
         line(kWarning, "2017101911", "Obsolete",
              "The \"ruby-span\" property has been removed from the specification. No browser is currently known "
              "to support this property. This message is displayed up to 3 times.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.css), c.expected) << narrow(c.css);
    // Row counters and name counters met in turn in one document each still count alone.
    const std::string mixed =
        run(L"a { margin-block: 1px; accent-color: red; caret-color: red } "
            L"b { caret-color: blue; accent-color: blue; margin-inline: 1px; accent-color: red }");
    for (const char *id : {"|2020012308|", "|2021042102|", "|2017020103|"})
        EXPECT_EQ(countOf(mixed, id), 1u) << id;
    // A prefixed name gets no support note without mode bit 0x1.
    EXPECT_EQ(countOf(run(L"a { -webkit-backdrop-filter: blur(2px) }"), "|2020092103|"), 0u);
    EXPECT_EQ(countOf(run(L"a { backdrop-filter: blur(2px) }"), "2|2020092103|"), 1u);
}

TEST_F(SupportNotes, CountersAreTheVariablesByTheNameAsWritten)
{
    option(OutputFlag::featureNotes, true);
    // Each spelling of a name counts apart, however they alternate; so do the two ids of
    // overflow-wrap, which hang on the block.
    const std::string out = run(L"a { accent-color: red } b { ACCENT-COLOR: red } c { accent-color: blue } "
                                L"d { ACCENT-COLOR: blue } e { overflow-wrap: normal } "
                                L"f { word-wrap: normal; overflow-wrap: normal } g { overflow-wrap: normal }");
    EXPECT_EQ(countOf(out, "|2021042102|"), 2u) << out;
    EXPECT_EQ(countOf(out, "|2017013106|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|2017013105|"), 1u) << out;
    SymbolValueStore &variables = engine.getInterpreter()->getVariables();
    EXPECT_EQ(variables.getVariableInt(L"cssnew_accent-color_msgcount2021042102"), 2);
    EXPECT_EQ(variables.getVariableInt(L"cssnew_ACCENT-COLOR_msgcount2021042102"), 2);
    EXPECT_EQ(variables.getVariableInt(L"cssnew_overflow-wrap_msgcount2017013106"), 2);
}

TEST_F(SupportNotes, AKeptCounterFollowsItsVariable)
{
    // A program may remove or reset the variable between two declarations: the kept entry
    // must not outlive it (a stale one shows under the address sanitizer).
    StyleChecker checker(&engine);
    SymbolValueStore &variables = engine.getInterpreter()->getVariables();
    StyleChecker::KeptCounter counter{L"kept_msgcount"};
    EXPECT_EQ(checker.addMsgCount(counter), 1);
    EXPECT_EQ(checker.addMsgCount(L"kept_msgcount"), 2);
    EXPECT_EQ(checker.addMsgCount(counter), 3);
    variables.remove(L"kept_msgcount");
    EXPECT_EQ(checker.addMsgCount(counter), 1);
    variables.setVariableInt(L"kept_msgcount", 10);
    EXPECT_EQ(checker.addMsgCount(counter), 11);
    variables.clear();
    EXPECT_EQ(checker.addMsgCount(counter), 1);
    EXPECT_EQ(variables.getVariableInt(L"kept_msgcount"), 1);
}

TEST_F(SupportNotes, OverflowWrapAsksForTheLegacyNameInItsBlock)
{
    option(OutputFlag::featureNotes, true);
    const std::string without = run(L"a { overflow-wrap: break-word }");
    EXPECT_EQ(without, line(kMessage, "2017013106", "General Compatibility",
                            "For maximum compatibility (especially with IE and Edge 17-) use \"word-wrap\" (which is "
                            "now considered a legacy alternate name for \"overflow-wrap\") instead of, or in addition "
                            "to, \"overflow-wrap\". The legacy \"word-wrap\" property was not also used in this block. "
                            "This message is displayed only once."));
    const std::string with = run(L"a { word-wrap: break-word; overflow-wrap: break-word }");
    EXPECT_EQ(countOf(with, "|2017013105|"), 1u) << with;
    EXPECT_EQ(countOf(with, "legacy \"word-wrap\" property was not"), 0u) << with;
    option(OutputFlag::moreInfo, true);
    EXPECT_EQ(countOf(run(L"a { overflow-wrap: break-word }"), "originally a Microsoft proprietary property"), 1u);
}

TEST_F(SupportNotes, FontSmoothingIsShownFiveTimesInStandardsMode)
{
    const wchar_t *css = L"a{font-smooth:auto}b{font-smooth:auto}c{font-smooth:auto}d{font-smooth:auto}"
                         L"e{font-smooth:auto}f{font-smooth:auto}";
    EXPECT_EQ(countOf(run(css), "|2016020302|"), 1u);
    standards(true);
    const std::string out = run(css);
    EXPECT_EQ(countOf(out, "|2023041100|"), 5u) << out;
    EXPECT_EQ(countOf(out, "This message is displayed up to 5 times."), 5u) << out;
}

TEST_F(SupportNotes, NonStandardFamiliesShareOneNote)
{
    const std::string grid = run(L"a { grid-gap: 1px } b { grid-row-gap: 1px } c { grid-column-gap: 1px } "
                                 L"d { grid-gap: 2px }");
    EXPECT_EQ(countOf(grid,
                      "2|2023040402|Not Standards-compliant|The \"grid-gap\", \"grid-column-gap\", and "
                      "\"grid-row-gap\" CSS properties are legacy aliases of the standard \"gap\", \"column-gap\", and "
                      "\"row-gap\" properties, kept only for compatibility. Use the standard properties instead "
                      "(unless you still need to support obsolete browsers). This message is displayed up to 3 "
                      "times.\n"),
              3u)
        << grid;
    EXPECT_EQ(countOf(grid, "is non-standard"), 0u) << grid;
    standards(true);
    const std::string strict = run(L"a{grid-gap:1px}b{grid-gap:1px}c{grid-gap:1px}d{grid-gap:1px}e{grid-gap:1px}"
                                   L"f{grid-gap:1px}");
    EXPECT_EQ(countOf(strict, "1|2023040403|"), 5u) << strict;
    EXPECT_EQ(countOf(strict, "2|2023040402|"), 0u) << strict;
}

TEST_F(SupportNotes, StatusNotesByKind)
{
    struct Case {
        const wchar_t *css;
        bool featureNotes;
        bool moreInfo;
        std::string expected;
    };
    const Case cases[] = {
        // One note for the family, though the second property's own counter is new.
        {L"a { block-size: 1px; inline-size: 1px }", true, false,
         line(kMessage, "2016050310", "General Compatibility",
              "The \"block-size\" and \"inline-size\" properties are considered experimental properties. Some "
              "browsers may not support (or fully support) these properties. Browsers that have at least partial "
              "support may support these properties in inconsistent ways which may further change in the future. "
              "This message is displayed only once.")},
        // clip's own reference page, never the support link.
        {L"a { clip: auto }", false, true,
         line(kWarning, "2016051910", "Deprecated",
              "The \"clip\" property is deprecated. If possible, use the newer \"clip-path\" property instead "
              "(although user agents must still support the \"clip\" property). Visit "
              "https://developer.mozilla.org/en-US/docs/Web/CSS/clip for more information. This message is "
              "displayed only once.")},
        // No reference link, no support link: no "Visit" sentence, links on or off.
        {L"a { glyph-orientation-horizontal: 0deg }", false, false,
         line(kWarning, "2016122803", "Obsolete",
              "The \"glyph-orientation-horizontal\" property is obsolete. This message is displayed only once.")},
        {L"a { glyph-orientation-horizontal: 0deg }", false, true,
         line(kWarning, "2016122803", "Obsolete",
              "The \"glyph-orientation-horizontal\" property is obsolete. Some browsers may not support (or fully "
              "support) this property. Browsers that have at least partial support may support this property in "
              "inconsistent (differing) ways. This message is displayed only once.")},
        // A renamed property.
        {L"a { motion-rotation: auto }", false, false,
         line(kWarning, "2018111311", "Obsolete",
              "The \"motion-rotation\" property is obsolete. The \"motion-rotation\" property has been renamed to "
              "\"offset-rotate\". This message is displayed only once.")},
        {L"a { behavior: url(a.htc) }", false, false,
         line(kWarning, "1020715170", "Obsolete",
              "The \"behavior\" property is non-standard. This obsolete property is only supported by Internet "
              "Explorer 5.0+. This message is displayed only once.")},
    };
    for (const Case &c : cases) {
        option(OutputFlag::featureNotes, c.featureNotes);
        option(OutputFlag::moreInfo, c.moreInfo);
        EXPECT_EQ(run(c.css), c.expected) << narrow(c.css);
    }
    // The caller's words for the non-standard box-reflect (beside its no-effect note).
    option(OutputFlag::moreInfo, false);
    EXPECT_EQ(countOf(run(L"a { box-reflect: below }"),
                      line(kWarning, "2016050606", "Not Standards-compliant",
                           "This non-standard property should not be used on production sites. The standard way to "
                           "do reflection is to use the CSS element() function. This message is displayed only once.")),
              1u);
}

TEST_F(SupportNotes, StandardsModeMakesStatusNotesErrors)
{
    standards(true);
    const std::string out = run(L"a { box-reflect: below; glyph-orientation-horizontal: 0deg }");
    EXPECT_EQ(countOf(out, "1|2016050607|Not Standards-compliant|"), 1u) << out;
    EXPECT_EQ(countOf(out, "1|2016122804|Obsolete|"), 1u) << out;
    const std::string six = run(L"a{motion:none}b{motion:none}c{motion:none}d{motion:none}e{motion:none}"
                                L"f{motion:none}");
    EXPECT_EQ(countOf(six, "1|2018111308|Obsolete|"), 5u) << six;
}

TEST_F(SupportNotes, FamilyAdvice)
{
    // The general scrollbar advice once, then the IE note for the first three properties.
    const std::string ie = run(L"a { scrollbar-face-color: red; scrollbar-arrow-color: red; "
                               L"scrollbar-track-color: red; scrollbar-base-color: red }");
    EXPECT_EQ(countOf(ie, "2|2004072300|Good Style|Changing scrollbar colors is not recommended."), 1u) << ie;
    EXPECT_EQ(countOf(ie, "|1020715176|Microsoft Internet Explorer|This \""), 3u) << ie;

    // scrollbar-color gets the advice for colours it sets, not for the browser's own.
    struct ScrollbarCase {
        const wchar_t *css;
        size_t advice;
    };
    for (const ScrollbarCase &c :
         {ScrollbarCase{L"a { scrollbar-color: auto }", 0}, ScrollbarCase{L"a { scrollbar-color: AUTO !important }", 0},
          ScrollbarCase{L"a { scrollbar-color: revert-layer }", 0},
          ScrollbarCase{L"a { scrollbar-color: auto/* the browser's */ }", 0},
          ScrollbarCase{L"a { scrollbar-color: /* a */ auto /* b */ }", 0},
          ScrollbarCase{L"a { scrollbar-color: auto/**/ !important }", 0},
          ScrollbarCase{L"a { scrollbar-color: auto/**/red }", 1},
          ScrollbarCase{L"a { scrollbar-color: red white }", 1},
          ScrollbarCase{L"a { scrollbar-color: auto; scrollbar-color: #000 #fff }", 1}}) {
        const std::string out = run(c.css);
        EXPECT_EQ(countOf(out, "|2004072300|Good Style|"), c.advice) << narrow(c.css) << "\n" << out;
    }

    // The -moz-outline-radius shorthand: every time in standards-compliant mode, no shown-times sentence.
    standards(true);
    const std::string radius = run(L"a{-moz-outline-radius:1px}b{-moz-outline-radius:1px}c{-moz-outline-radius:1px}"
                                   L"d{-moz-outline-radius:1px}");
    EXPECT_EQ(countOf(radius, "|2023030903|"), 4u) << radius;
    EXPECT_EQ(countOf(radius, "should not be used.\n"), 4u) << radius;
    standards(false);

    // The flexbox note once a document, with the option; the shorthand advice up to three times.
    option(OutputFlag::featureNotes, true);
    const std::string flex = run(L"a { display: flex } b { display: inline-flex; flex-grow: 1; flex-shrink: 1; "
                                 L"flex-basis: 0; flex-grow: 2 }");
    EXPECT_EQ(countOf(flex, "4|2014091212|General Compatibility|The flexible box layout (flexbox) properties"), 1u)
        << flex;
    EXPECT_EQ(countOf(flex, "4|2015070600|Good Style|Consider using the \"flex\" shorthand"), 3u) << flex;
    const std::string shapes = run(L"a { shape-outside: circle(); shape-margin: 1px }");
    EXPECT_EQ(countOf(shapes, "2|2017013107|General Compatibility|The shape-* properties"), 1u) << shapes;
    option(OutputFlag::featureNotes, false);
    EXPECT_EQ(countOf(run(L"a { shape-outside: circle() }"), "|2017013107|"), 0u);
}

TEST_F(SupportNotes, TextSizeAdjustIsAMobileNoteWithMobileChecking)
{
    option(MobileFlag::mobileChecking, false);
    EXPECT_EQ(countOf(run(L"a { text-size-adjust: 100% }"), "4|2013091104|General Compatibility|The "
                                                            "\"text-size-adjust\" property is considered an "
                                                            "experimental property."),
              1u);
    option(MobileFlag::mobileChecking, true);
    EXPECT_EQ(countOf(run(L"a { text-size-adjust: 100% }"), "4|2013091203|Mobile|"), 1u);
}
