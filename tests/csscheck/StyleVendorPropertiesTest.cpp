// Vendor-prefixed, proprietary and custom property names and the no-effect warning, on style text
// parsed in-process: which message each kind gets, how often, in and outside standards mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/OptionWords.h"
#include "core/StrStoreEx.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "csscheck/StyleChecker.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Runs short style sheets through a StyleChecker in-process and compares the messages that come
// out, mostly as one string that fixes their order, type, id, category and wording. A test sets
// its switches, passes a sheet to check(), which parses it and then runs the rules, and reads the
// result through listing(), withId() or the parsed sheet. The checker, the message store and the
// interpreter's variables, where the display limits are counted, outlive a check, so a
// table-driven test calls restart() before each case. Options and the standards flag are untouched
// by restart(), and a case that depends on them has to set them itself.
class VendorProperties : public EngineMessages {
protected:
    // The base set-up goes first so that the three options below have the last word over whatever
    // it leaves.
    void SetUp() override
    {
        EngineMessages::SetUp();
        // With feature notes on, a custom property such as "--my-var" gets a compatibility note,
        // so the tests that want that note switch them on themselves.
        option(OutputFlag::featureNotes, false);
        // This is the switch behind the messages whose text starts with "[611] "; outside
        // standards mode the known -moz-, -ms- and -webkit- names stay without that message when
        // it is off.
        option(CssCheckerFlag::prefixedPropertyNotes, true);
        // Names are repeated here on purpose: the duplicate check is the block checks' business.
        option(CssCheckerFlag::duplicateDefinitions, false);
    }
    // Three things have to be renewed together: the checker with its parsed sheet, the collected
    // messages, and the counters. If the counters were kept, a message limited to three showings
    // could already be used up by an earlier case and be missing from a later one. References into
    // the old parsed sheet and message pointers must not be used after this call.
    void restart()
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
        engine.getInterpreter()->getVariables().clear();  // the counters of a new document
    }
    // Standards-compliant mode is bit 0x1 of the run's flags. The other bits are kept both ways,
    // and the setting lasts until the next call, across restart() too.
    void standards(bool on) { engine.run().flags = on ? (engine.run().flags | 0x1) : (engine.run().flags & ~0x1u); }
    void check(const wchar_t *css)
    {
        StrStoreEx text{StrStore(css)};
        text.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    // "type|id|category|text", one message a line.
    std::string listing()
    {
        // No id is filtered out, so an extra message of any kind breaks the comparison just as a
        // missing one does. An empty string therefore means that the sheet gave no message at all.
        std::string out;
        for (MessageClass *m : all())
            out += std::to_string(m->getType()) + "|" + std::to_string(m->getMsgId()) + "|" +
                   narrow(m->getCategoryText()) + "|" + text(m) + "\n";
        return out;
    }
    // Built together with the fixture, and GoogleTest makes a new fixture for each test, so a test
    // with a single check needs no restart().
    std::unique_ptr<StyleChecker> checker = std::make_unique<StyleChecker>(&engine);
};

// The values getType() returns, which are also the first field of a listing line: "1|" is an
// error, "2|" a warning and "4|" a message.
constexpr int kError = 1;
constexpr int kWarning = 2;
constexpr int kMessage = 4;

}  // namespace

TEST_F(VendorProperties, EachKindOfNameGetsItsMessageAndLimit)
{
    // The two switches are part of a case because they change which messages appear and their
    // type. For example, -webkit-text-stroke is error 2013020503 in standards mode, while outside
    // it a WebKit name that Firefox does not take gets the type 4 note 2009111104 with the switch
    // on.
    struct Case {
        const wchar_t *css;
        bool standards;
        bool flag611;
        const char *listing;
    };
    // Limits are counted in different ways, which the repeated names bring out. In the -foo- case
    // -foo-bar stands four times and -foo-baz once, and four messages are expected: three for
    // -foo-bar, one for -foo-baz, and silence for the last -foo-bar, so the counter belongs to the
    // name. In the -moz- cases the second name is silent after the first, so there one counter
    // serves the whole vendor.
    const Case cases[] = {
        // Obsolete proprietary prefixes: up to three a document.
        {L"a { -apple-foo: 1; -apple-foo: 1; -apple-foo: 1; -apple-foo: 1 }", false, true,
         "2|2017102203|Not Standards-compliant|Found an Apple proprietary property \"-apple-foo\". There may be other "
         "-apple- properties. This message is displayed up to 3 times.\n"
         "2|2017102203|Not Standards-compliant|Found an Apple proprietary property \"-apple-foo\". There may be other "
         "-apple- properties. This message is displayed up to 3 times.\n"
         "2|2017102203|Not Standards-compliant|Found an Apple proprietary property \"-apple-foo\". There may be other "
         "-apple- properties. This message is displayed up to 3 times.\n"},
        // The useless-prefix note of the form comes first.
        {L"b { -o-transform: none }", false, false,
         "2|2024110800|Obsolete|The \"-o-transform\" vendor prefixed property is now considered obsolete and/or "
         "useless. This message is displayed up to 3 times.\n"
         "2|2017102225|Useless or Possibly Useless|The \"-o-transform\" vendor prefixed property is now considered "
         "obsolete and/or useless. There may be other -o- properties. This message is displayed up to 3 times.\n"},
        {L"b { -wap-x: 1; -xv-y: 1 }", true, false,
         "1|2017102200|Not Standards-compliant|Found an obsolete Wireless CSS (also WCSS or WAP CSS) proprietary "
         "property \"-wap-x\". There may be other WCSS properties. This message is displayed up to 3 times.\n"
         "1|2017102222|Not Standards-compliant|Found an obsolete proprietary property \"-xv-y\". There may be other "
         "-xv- properties. This message is displayed up to 3 times.\n"},
        // The obsolete WebKit names, known or not to the numbering.
        // The 2009 flexbox warning comes first (before the grammar).
        {L"c { -webkit-box-flex: 1 }", false, false,
         "2|2016110402|Obsolete|This is a property from an obsolete 2009 flexbox syntax which has been replaced by a "
         "new standard. This message is displayed only once.\n"
         "2|-1|Obsolete|The proprietary WebKit property \"-webkit-box-flex\" is obsolete and should not be used. "
         "This message is displayed up to 3 times.\n"
         "4|2018092001|General Compatibility|Because the \"-webkit-box-flex\" property was used, consider adding "
         "the following missing properties (typically with the same value) for improved compatibility with older "
         "browsers: \"-moz-box-flex\", \"-webkit-flex\", and \"flex\". This message is displayed up to 3 times.\n"},
        {L"c { -WebKit-Text-Combine: 1 }", true, false,
         "1|-1|Obsolete|The proprietary WebKit property \"-WebKit-Text-Combine\" is obsolete (this is an error when "
         "in standards-compliant mode). Use \"text-combine-upright\" instead.\n"},
        // The one prefixed form every engine supports.
        {L"d { -webkit-line-clamp: 2 }", true, true, ""},
        // Firefox takes these -webkit- names too: the note that a name is unlikely to work there
        // waits for one it does not take; in standards mode the first is still the error.
        {L"d { -webkit-Text-Stroke: 1px; -webkit-appearance: none; -webkit-font-smoothing: auto }", false, true,

         "2|2017101803|General Compatibility|Because the \"-webkit-appearance\" property was used, it is recommended "
         "that the following missing property be added (typically with the same value) for improved compatibility: "
         "\"appearance\". This message is displayed up to 3 times.\n"
         "2|2016020302|General Compatibility|The font-smoothing properties (like \"font-smooth\", "
         "\"-webkit-font-smoothing\", and \"-moz-osx-font-smoothing\") are non-standard and should not be used on "
         "production sites. This message is displayed only once.\n"
         "4|2009111104|Not Standards-compliant|[611] Found the proprietary Chrome/Safari/WebKit property "
         "\"-webkit-font-smoothing\". There may be other proprietary WebKit properties. This message is displayed "
         "only once.\n"},
        {L"d { -webkit-appearance: none; -webkit-user-select: none }", false, true,
         "2|2017101803|General Compatibility|Because the \"-webkit-appearance\" property was used, it is recommended "
         "that the following missing property be added (typically with the same value) for improved compatibility: "
         "\"appearance\". This message is displayed up to 3 times.\n"
         "2|2016050603|General Compatibility|Because the \"-webkit-user-select\" property was used, it is "
         "recommended that the following missing property be added (typically with the same value) for improved "
         "compatibility: \"user-select\". This message is displayed up to 3 times.\n"},
        {L"d { -webkit-text-stroke: 1px; -webkit-font-smoothing: auto }", true, false,
         "1|2013020503|Not Standards-compliant|Found the proprietary Chrome/Safari/WebKit property "
         "\"-webkit-text-stroke\". There may be other proprietary WebKit properties. This message is displayed only "
         "once.\n"
         "1|2023041100|General Compatibility|The font-smoothing properties (like \"font-smooth\", "
         "\"-webkit-font-smoothing\", and \"-moz-osx-font-smoothing\") are non-standard and should not be used on "
         "production sites. This message is displayed up to 5 times.\n"},
        // Unknown prefixes: three times per name, a warning without "[611] " outside standards mode.
        {L"e { -foo-bar: 1; -foo-bar: 1; -foo-baz: 1; -foo-bar: 1; -foo-bar: 1 }", false, false,
         "2|2002080401|Not Standards-compliant|Found the unknown proprietary property \"-foo-bar\". This message is "
         "displayed up to 3 times.\n"
         "2|2002080401|Not Standards-compliant|Found the unknown proprietary property \"-foo-bar\". This message is "
         "displayed up to 3 times.\n"
         "2|2002080401|Not Standards-compliant|Found the unknown proprietary property \"-foo-baz\". This message is "
         "displayed up to 3 times.\n"
         "2|2002080401|Not Standards-compliant|Found the unknown proprietary property \"-foo-bar\". This message is "
         "displayed up to 3 times.\n"},
        // Known vendor names: once for all of a vendor; outside standards mode only with flag 611.
        {L"f { -moz-foo: 1; -moz-bar: 1; -moz-border-radius-topleft: 1px; -ms-zoom: 1 }", false, false,
         "2|2017102323|Obsolete|The \"-moz-border-radius-topleft\" vendor prefixed property is now considered "
         "obsolete and/or useless. This message is displayed up to 3 times.\n"},
        {L"f { -moz-foo: 1; -moz-bar: 1 }", true, false,
         "1|2013020506|Not Standards-compliant|Found the unknown proprietary Mozilla/Firefox property \"-moz-foo\". "
         "There may be other proprietary Mozilla/Firefox properties. This message is displayed only once.\n"},
        {L"f { -moz-foo: 1; -moz-bar: 1; -ms-zoom: 1; -ms-zoom: 1 }", false, true,
         "4|2009111100|Not Standards-compliant|[611] Found the unknown proprietary Mozilla/Firefox property "
         "\"-moz-foo\". There may be other proprietary Mozilla/Firefox properties. This message is displayed only "
         "once.\n"
         "4|2012012306|Not Standards-compliant|[611] Found the proprietary Microsoft property \"-ms-zoom\". There "
         "may be other proprietary Microsoft properties. This message is displayed only once.\n"},
        // Every "-khtml-" name is obsolete while the feature notes are off (and is told so, not that
        // it may not yet be widely supported).
        {L"g { -khtml-user-select: none; -khtml-foo: 1 }", false, false,
         "2|2016050603|General Compatibility|Because the \"-khtml-user-select\" property was used, it is "
         "recommended that the following missing properties be added (typically with the same value) for improved "
         "compatibility: \"user-select\" and \"-webkit-user-select\". This message is displayed up to 3 times.\n"
         "2|-1|Obsolete|All proprietary \"-khtml-\" Konqueror properties (like \"-khtml-user-select\") are "
         "considered obsolete and should probably be removed. This message is displayed up to 3 times.\n"
         "2|-1|Obsolete|Found the unknown Konqueror proprietary property \"-khtml-foo\". This message is displayed "
         "up to 3 times.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        // Both switches are set on every pass, since restart() would otherwise leave them as the
        // previous case had them.
        standards(c.standards);
        option(CssCheckerFlag::prefixedPropertyNotes, c.flag611);
        check(c.css);
        // The whole listing is compared, so the order of the notes for one declaration is tested
        // as well, such as the useless-prefix note before the -o- note.
        EXPECT_EQ(listing(), c.listing);
    }
}

// An obsolete name does not by itself exempt a declaration. -apple-foo and -wap-x end up marked as
// if they used a variable, which is how their values escape the value check, whereas -o-transform
// stays unmarked although it gets an obsolete-property warning too.
TEST_F(VendorProperties, AnObsoleteProprietaryNameIsNeverCheckedAsAValue)
{
    check(L"a { -apple-foo: 1; -wap-x: 1; -o-transform: none }");
    // This refers into the current checker, so it is valid only until restart() replaces that
    // checker.
    const ParsedStyleSheet &sheet = checker->parsedSheet();
    // A fatal assertion, because the indexes 0 to 2 below need three declarations to be there.
    ASSERT_EQ(sheet.declarationCount(), 3u);
    EXPECT_TRUE(isVarUsed(*static_cast<StyleObject *>(sheet.declarationAt(0))));
    EXPECT_TRUE(isVarUsed(*static_cast<StyleObject *>(sheet.declarationAt(1))));
    EXPECT_FALSE(isVarUsed(*static_cast<StyleObject *>(sheet.declarationAt(2))));
}

// With links switched on the same messages carry extra sentences and a reference page. The
// -o-transform declaration comes first and accounts for messages 0 and 1, -webkit-box-pack for 2
// and 3.
TEST_F(VendorProperties, ReferenceLinksAddTheExplanationsAndLinks)
{
    option(kFlagOutput, kLinks, true);
    check(L"a { -o-transform: none; -webkit-box-pack: start }");
    const std::vector<MessageClass *> messages = all();
    // The useless-prefix note of the form first (its extra sentence, the advice and the form's link),
    // then the -o- note, the 2009 flexbox warning of box-pack with its reference page, and the
    // WebKit note.
    ASSERT_EQ(messages.size(), 4u) << listing();
    // Most texts are matched in two pieces, one ending at "Visit " and one starting near the end
    // of the address. The explanation and the topic of the link are thereby fixed, while the
    // address between them may change without breaking the test.
    EXPECT_NE(text(messages[0])
                  .find("useless. Today, it is recommended that only the non-prefixed version of this "
                        "property be used (vendor prefixes are not necessary). It is recommended that "
                        "this property be removed. Visit "),
              std::string::npos)
        << text(messages[0]);
    EXPECT_NE(text(messages[0]).find("=transform for more information. This message is displayed up to 3 times."),
              std::string::npos)
        << text(messages[0]);
    EXPECT_NE(text(messages[1])
                  .find("for the old Opera Presto engine (pre-WebKit) and should not normally be used "
                        "nowadays. There may be other -o- properties. Visit "),
              std::string::npos)
        << text(messages[1]);
    EXPECT_NE(text(messages[1]).find("-o-transform for more information. This message is displayed up to 3 times."),
              std::string::npos)
        << text(messages[1]);
    // Here the full text is compared, address included, so a change of reference page for this
    // warning has to be made in the test as well.
    EXPECT_EQ(text(messages[2]), "This is a property from an obsolete 2009 flexbox syntax which has been replaced by a "
                                 "new standard. Visit https://developer.mozilla.org/en-US/docs/Web/CSS/box-pack for "
                                 "more information. This message is displayed only once.");
    EXPECT_NE(text(messages[3])
                  .find("#?search=-webkit-box-pack for more information. This message is displayed up "
                        "to 3 times."),
              std::string::npos)
        << text(messages[3]);
}

// Two dashes at the start must not be taken for an unknown vendor prefix. The first half shows
// this with an empty listing while the prefixed-property notes are on, the second shows the one
// note that the feature notes bring.
TEST_F(VendorProperties, ACustomPropertyGetsTheCompatibilityNoteOnceAndItsValueIsChecked)
{
    check(L"a { --my-var: 1; --other: 2 }");
    EXPECT_EQ(listing(), "");
    restart();
    option(OutputFlag::featureNotes, true);
    // The third property has nothing after its colon, which is a legal value for a custom property
    // and has to pass as valid below.
    check(L"a { --my-var: 1; --other: 2; --empty: }");
    const std::vector<MessageClass *> notes = withId(2016052003);
    // Three custom properties share one counter with a limit of one, so the note names "--my-var",
    // the first in the sheet.
    ASSERT_EQ(notes.size(), 1u) << listing();
    EXPECT_EQ(notes[0]->getType(), kWarning);
    EXPECT_EQ(text(notes[0]),
              "Found the CSS custom property (or variable name) \"--my-var\". CSS custom properties (variables) and "
              "the var() function are not supported by old and obsolete browsers. Also, note that validation is "
              "limited when using CSS variables due to technical constraints. This message is displayed only once.");
    const ParsedStyleSheet &sheet = checker->parsedSheet();
    // The note must not stand in for the check of the value: the declarations have to be
    // recognised as custom property values and found valid, including those that no message names.
    for (size_t i = 0; i < sheet.declarationCount(); ++i) {
        const StyleObject &declaration = *static_cast<StyleObject *>(sheet.declarationAt(i));
        EXPECT_TRUE(isCustomPropertyValue(declaration));
        EXPECT_TRUE(isValid(declaration)) << i;
    }
}

// The warning takes one of three forms by how many alternatives the rule still lacks. One gives id
// 2013112104 ("instead?" with a single name), several give 2016050500 ("one of the following"),
// and none gives 2016051806, which drops the question.
TEST_F(VendorProperties, TheNoEffectWarningSuggestsTheFormsTheRuleLacks)
{
    struct Case {
        const wchar_t *css;
        bool standards;
        const char *listing;
    };
    // For -moz-print-color-adjust three alternatives are known, joined with commas and "or". Once
    // PRINT-color-adjust is declared, matched without regard to letter case, two remain and are
    // joined with a plain "or". The missing-forms note before it keeps a list of its own, which
    // leaves out "color-adjust". With both mask-clip and -webkit-mask-clip declared, nothing is
    // left to suggest for -moz-mask-clip.
    const Case cases[] = {
        {L"a { block-progression: tb }", false,
         "2|2013112104|Microsoft Internet Explorer|Should this \"block-progression\" property be "
         "\"-ms-block-progression\" instead? The \"block-progression\" property is not known to have any effect in "
         "any browser. This message is displayed up to 5 times.\n"},
        {L"a { block-progression: tb }", true,
         "1|-1|Not Standards-compliant|The \"block-progression\" property is not standards-compliant.\n"
         "2|2013112104|Microsoft Internet Explorer|Should this \"block-progression\" property be "
         "\"-ms-block-progression\" instead? The \"block-progression\" property is not known to have any effect in "
         "any browser. This message is displayed up to 5 times.\n"},
        {L"a { -ms-block-progression: tb }", false, ""},
        {L"a { -moz-print-color-adjust: exact }", false,
         "2|2018061202|General Compatibility|Because the \"-moz-print-color-adjust\" property was used, it is "
         "recommended that the following missing properties be added (typically with the same value) for improved "
         "compatibility: \"print-color-adjust\" and \"-webkit-print-color-adjust\". This message is displayed up "
         "to 3 times.\n"
         "2|2016050500|General Compatibility|Should this \"-moz-print-color-adjust\" property be one of the "
         "following instead: \"print-color-adjust\", \"-webkit-print-color-adjust\", or \"color-adjust\"? The "
         "\"-moz-print-color-adjust\" property is not known to have any effect in any browser. This message is "
         "displayed up to 5 times.\n"},
        // A form the rule declares is not suggested; with every form there, the first one seen is.
        {L"a { -moz-print-color-adjust: exact; PRINT-color-adjust: exact }", false,
         "2|2018061202|General Compatibility|Because the \"-moz-print-color-adjust\" property was used, it is "
         "recommended that the following missing property be added (typically with the same value) for improved "
         "compatibility: \"-webkit-print-color-adjust\". This message is displayed up to 3 times.\n"
         "2|2016050500|General Compatibility|Should this \"-moz-print-color-adjust\" property be one of the "
         "following instead: \"-webkit-print-color-adjust\" or \"color-adjust\"? The \"-moz-print-color-adjust\" "
         "property is not known to have any effect in any browser. This message is displayed up to 5 times.\n"},
        {L"a { -moz-mask-clip: border-box; mask-clip: border-box; -webkit-mask-clip: border-box }", false,
         "2|2016051806|General Compatibility|The \"-moz-mask-clip\" property is not known to have any effect in any "
         "browser. This message is displayed up to 5 times.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        standards(c.standards);
        // Off here, because outside standards mode the -ms- and -moz- names in the table could
        // otherwise add a "[611]" message to the listing.
        option(CssCheckerFlag::prefixedPropertyNotes, false);
        check(c.css);
        EXPECT_EQ(listing(), c.listing);
    }
}

// The two messages for block-progression are limited independently. Seven declarations give five
// warnings, the limit in their text, but seven errors, since the standards error has no limit.
TEST_F(VendorProperties, TheNoEffectWarningComesFiveTimesAndTheStandardsErrorEveryTime)
{
    standards(true);
    std::wstring css = L"a {";
    for (int i = 0; i < 7; ++i)
        css += L" block-progression: tb;";
    check((css + L" }").c_str());
    EXPECT_EQ(withId(2013112104).size(), 5u);
    size_t errors = 0;
    // The errors are counted by type because their id is -1, a value that other kinds of message
    // carry too and that would not single them out.
    for (MessageClass *m : all())
        errors += m->getType() == kError ? 1 : 0;
    EXPECT_EQ(errors, 7u);
}

// A name with an unknown prefix, such as -foo-bar, normally gets a message; the -qor- names have
// to be exempt from that, even in standards mode.
TEST_F(VendorProperties, TheNamesOfTheHtmlChecksPseudoPropertiesAreNoVendors)
{
    standards(true);
    check(L"a { -qor-svg-paint: red; -qor-length-percentage: 1px }");
    EXPECT_EQ(listing(), "");
}

// The counter's key contains the property name, so a sheet full of distinct names creates as many
// variables. If two names shared a counter, the exact counts at the end would come out too high.
TEST_F(VendorProperties, TenThousandDistinctPrefixedNamesEachKeepTheirOwnCounter)
{
    // The loop writes -foo0-x to -foo9999-x once each, and one more -foo0-x follows, so the first
    // name ends at 2 and the last at 1.
    std::wstring css = L"a {";
    for (int i = 0; i < 10000; ++i)
        css += L" -foo" + std::to_wstring(i) + L"-x: 1;";
    css += L" -foo0-x: 1; }";
    option(OutputFlag::warnings, false);  // no warning limit stops the check
    check(css.c_str());
    // The same variables that restart() clears; the counts are read here because with warnings off
    // there are no warnings to count.
    SymbolValueStore &counters = engine.getInterpreter()->getVariables();
    // Both lookups must succeed before the pointers are dereferenced below, so a missing counter
    // stops the test instead of crashing it.
    for (const wchar_t *name : {L"css_prop_unk_ven_id_-foo0-x_msgcount", L"css_prop_unk_ven_id_-foo9999-x_msgcount"})
        ASSERT_NE(counters.find(name), nullptr);
    EXPECT_EQ(counters.find(L"css_prop_unk_ven_id_-foo0-x_msgcount")->value.getInt(), 2);
    EXPECT_EQ(counters.find(L"css_prop_unk_ven_id_-foo9999-x_msgcount")->value.getInt(), 1);
    (void)kMessage;
}

// -webkit-line-clamp needs the old box display and a vertical orientation beside it, so those two
// declarations must not be reported as outdated flexbox when they serve the clamp.
TEST_F(VendorProperties, TheLegacyBoxFormOfALineClampIsNoOldFlexbox)
{
    // Counts how many of three different complaints appear, not how often, so the result lies
    // between 0 and 3. The phrases stand for the display value, the once-only 2009 property
    // warning, and the obsolete -webkit-box-orient. The first two do not match each other's text:
    // "This is a property from an obsolete" does not contain "is from an obsolete".
    const auto flexboxNotes = [this] {
        const std::string t = listing();
        int found = 0;
        for (const char *said : {"is from an obsolete 2009 flexbox syntax", "property from an obsolete 2009 flexbox",
                                 "\"-webkit-box-orient\" is obsolete"})
            found += t.find(said) != std::string::npos ? 1 : 0;
        return found;
    };
    struct Case {
        const wchar_t *css;
        int notes;
    };
    // A 3 means that the display value and the orientation are both reported, the latter twice.
    // The last row has no orientation at all, so the clamp does not excuse the box and just the
    // display complaint remains, giving 1. Order matters between orientations: horizontal then
    // vertical gives 0, the reverse gives 3.
    const Case cases[] = {
        // -webkit-line-clamp works only beside these two, before or after them.
        {L"p { overflow: hidden; display: -webkit-box; -webkit-box-orient: vertical; -webkit-line-clamp: 3 }", 0},
        {L"p { -webkit-line-clamp: 2; display: -webkit-inline-box; -webkit-box-orient: vertical }", 0},
        {L"p { display: -webkit-box; -webkit-box-orient: VERTICAL !important; -webkit-line-clamp: 3 }", 0},
        // The last orientation holds.
        {L"p { display: -webkit-box; -webkit-box-orient: horizontal; -webkit-box-orient: vertical; "
         L"-webkit-line-clamp: 3 }",
         0},
        // Without the clamp, or on a box not vertical, they are old flexbox.
        {L"p { display: -webkit-box; -webkit-box-orient: vertical }", 3},
        {L"p { display: -webkit-box; -webkit-box-orient: horizontal; -webkit-line-clamp: 3 }", 3},
        {L"p { display: -webkit-box; -webkit-box-orient: vertical; -webkit-box-orient: horizontal; "
         L"-webkit-line-clamp: 3 }",
         3},
        {L"p { display: -webkit-box; -webkit-line-clamp: 3 }", 1},
    };
    for (const Case &c : cases) {
        restart();
        check(c.css);
        EXPECT_EQ(flexboxNotes(), c.notes) << listing();
    }
    // In standards-compliant mode they stay proprietary.
    restart();
    standards(true);
    // The sheet is nearly that of the first row, which gives no complaint outside standards mode.
    // Here just the orientation's message is looked for, so other messages do not affect the
    // result.
    check(L"p { display: -webkit-box; -webkit-box-orient: vertical; -webkit-line-clamp: 3 }");
    EXPECT_NE(listing().find("\"-webkit-box-orient\" is obsolete"), std::string::npos) << listing();
}

// The 2009 box-flex stands for flex-grow as often as for flex: the names it asks for are the
// partners of the one the rule holds.
TEST_F(VendorProperties, TheOldBoxFlexAsksForThePartnersOfTheFlexNameTheRuleHolds)
{
    struct Case {
        const wchar_t *css;
        const char *missing;  // the list the counterpart note names; "" for no note
    };
    // A flex-grow name in the rule, prefixed or not and in any letter case, switches the wanted
    // names from -webkit-flex and flex to -webkit-flex-grow and flex-grow; those already declared
    // are then left out. With -webkit-flex-grow alone, "flex-grow" is still asked for. When the
    // rule holds both flex-grow and flex, flex-grow decides. flex-shrink does not count as either.
    // -moz-box-flex is wanted in both situations.
    const Case cases[] = {
        {L"a { -webkit-box-flex: 0; -ms-flex-positive: 0; flex-grow: 0 }",
         "\"-moz-box-flex\" and \"-webkit-flex-grow\""},
        {L"a { -webkit-box-flex: 1; -webkit-flex-grow: 1; -ms-flex-positive: 1; flex-grow: 1 }", "\"-moz-box-flex\""},
        {L"a { -webkit-box-flex: 1; -moz-box-flex: 1; -webkit-flex-grow: 1; FLEX-GROW: 1 }", ""},
        {L"a { -webkit-box-flex: 1; -webkit-flex-grow: 1 }", "\"-moz-box-flex\" and \"flex-grow\""},
        {L"a { -webkit-box-flex: 1; flex-grow: 1; flex: 1 }", "\"-moz-box-flex\" and \"-webkit-flex-grow\""},
        // Near-misses: beside flex, or alone, the flex names are asked for as before.
        {L"a { -webkit-box-flex: 1; -ms-flex: 1; flex: 1 }", "\"-moz-box-flex\" and \"-webkit-flex\""},
        {L"a { -webkit-box-flex: 1 }", "\"-moz-box-flex\", \"-webkit-flex\", and \"flex\""},
        {L"a { -webkit-box-flex: 1; flex-shrink: 1 }", "\"-moz-box-flex\", \"-webkit-flex\", and \"flex\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        // Stays empty when no counterpart note appears, which is what the row with "" expects.
        // Should several come, the last one is kept.
        std::string named;
        for (MessageClass *m : all()) {
            // Other messages are expected beside this one, such as the 2009 flexbox warning, and
            // are passed over so that a row can name nothing but the list.
            if (m->getMsgId() != 2018092001)
                continue;
            const std::string t = text(m);
            const size_t from = t.find("browsers: ");
            const size_t to = t.find(". This message");
            // Both markers must be found before the subtraction below, as npos would make the
            // positions meaningless. Failure here ends the whole test, not just this row.
            ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << t;
            // "browsers: " has 10 characters, so the cut starts at the first quote and stops
            // before the full stop. From browsers: "-moz-box-flex" and "flex-grow". This message,
            // it keeps the two quoted names and the "and" between them.
            named = t.substr(from + 10, to - from - 10);
        }
        EXPECT_EQ(named, c.missing);
    }
}
