// Descriptor at-rules, @page and its margin boxes, and the checks over a whole block, on style
// text parsed in-process: which names each block accepts, the descriptor grammars and their
// errors, page and keyframe selectors, colour pairs, shorthands beside their longhands,
// duplicates and the descriptors an at-rule requires.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/OptionWords.h"
#include "core/StrStoreEx.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "csscheck/StyleChecker.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Each test feeds a sheet to check(), which parses it and then runs the rule checks, and reads the
// outcome back from the engine's message store through listing(), ids(), errors() or withId(). The
// store and the interpreter's counters pile up from one check() to the next, so a test with
// several sheets calls restart() between them. Options are not part of that reset: what a test
// switches stays switched for its later sheets.
class BlockChecks : public EngineMessages {
protected:
    // The base fixture is set up first and the options are laid over it, so each test starts from
    // the same switches and turns on only what it is about.
    void SetUp() override
    {
        EngineMessages::SetUp();
        // The keyframe test expects an entirely empty listing for a good selector, which leaves no
        // room for notes on features.
        option(OutputFlag::featureNotes, false);
        // The tests of repeated names depend on this switch; with it off the same sheet gives no
        // duplicate message.
        option(CssCheckerFlag::duplicateDefinitions, true);
        // With mobile checking on, an @font-face without font-display draws message 2021030100,
        // which would turn up in sheets that are about something else.
        option(MobileFlag::mobileChecking, false);
        // Accessibility swaps the colour pairing notes for messages with other ids, for example
        // 2011032206 in place of 1020715166.
        option(ValidatorFlag2::accessibility, false);
    }
    // Brings back the state of a new document: no parsed sheet, no messages, no counters. The
    // options are left alone, so a case that changes one has to set it for the following cases
    // too.
    void restart()
    {
        checker = std::make_unique<StyleChecker>(&engine);
        result.messages = std::make_unique<MsgStore>(&engine);
        // Without this the limits of earlier sheets would carry over: a note that is shown up to 5
        // times would fall silent in a later case although its sheet deserves it.
        engine.getInterpreter()->getVariables().clear();  // the counters of a new document
    }
    // Parsing has to come first, since the rule checks work on the sheet the checker has just
    // parsed. Messages of both steps land in the same store, and nothing is cleared here.
    void check(const wchar_t *css)
    {
        StrStoreEx text{StrStore(css)};
        text.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    // "id|text", one message a line, of the messages whose id is one of these checks' own or whose
    std::string listing()
    {
        std::string out;
        // Takes the messages in the order of all(). The id in front lets a case pin id and wording
        // with one string, as in "2020070605|The end codepoint".
        for (MessageClass *m : all())
            out += std::to_string(m->msgId) + "|" + text(m) + "\n";
        return out;
    }
    // Keeps the order of the store and its repeats, so a message given twice appears twice; the
    // margin and padding case of the overlap test relies on that.
    std::vector<int32_t> ids()
    {
        std::vector<int32_t> list;
        for (MessageClass *m : all())
            list.push_back(m->msgId);
        return list;
    }
    bool has(int32_t id)
    {
        for (int32_t i : ids())
            if (i == id)
                return true;
        return false;
    }
    // Counts by type, so warnings and notes do not count: a sheet may have something said about it
    // and still have no errors.
    int errors()
    {
        int count = 0;
        for (MessageClass *m : all())
            count += m->getType() == kError ? 1 : 0;
        return count;
    }
    // A plain substring search over the whole listing, ids included. A shortened id therefore
    // matches a family: "10207151" finds both 1020715166 and 1020715167.
    bool says(const std::string &part) { return listing().find(part) != std::string::npos; }

    // What a sheet must give: no error at all, or a text among its messages (and, when set, a text
    // that must not be among them).
    struct Expect {
        const wchar_t *css;
        const char *present;  // null: the sheet gives no error
        // Looked for in addition to the first text, which shows that one message came instead of
        // another rather than beside it.
        const char *absent = nullptr;
    };
    // Runs each sheet as a document of its own. The expectations do not stop the loop, so one run
    // shows all failing sheets, each with its CSS in the trace and its full listing.
    void expectEach(const std::vector<Expect> &cases)
    {
        for (const Expect &c : cases) {
            SCOPED_TRACE(narrow(c.css));
            restart();
            check(c.css);
            // Null asks only for the absence of errors; warnings and notes are let through.
            if (c.present == nullptr) {
                EXPECT_EQ(errors(), 0) << listing();
            } else {
                EXPECT_TRUE(says(c.present)) << listing();
            }
            if (c.absent != nullptr) {
                EXPECT_FALSE(says(c.absent)) << listing();
            }
        }
    }

    static constexpr int kError = 1;
    // Built with the fixture, before SetUp() chooses the options, and used as it is by tests that
    // check a single sheet without calling restart().
    std::unique_ptr<StyleChecker> checker = std::make_unique<StyleChecker>(&engine);
};

}  // namespace

// Goes through the at-rules one by one, with a block that must pass beside near-misses that must
// fail. The near-misses differ in a single point, so that a failure tells which table or grammar
// has changed.
TEST_F(BlockChecks, DescriptorsAreCheckedByTheirAtRulesTables)
{
    // Only the constant part of the message; the descriptor's name stands outside it, so the same
    // text serves several at-rules.
    const char *notHere = "not a recognized descriptor";
    const std::vector<Expect> cases = {
        // @counter-style: every descriptor's grammar; the lower bound above the upper one.
        {L"@counter-style x { system: fixed 3; symbols: a \"b\" c; range: 1 infinite, 5 10; pad: 3 \"0\"; "
         L"additive-symbols: 1 \"a\", \"b\" 2; negative: \"-\" \"+\"; prefix: p; suffix: \".\"; fallback: y; "
         L"speak-as: bullets }",
         nullptr},
        {L"@counter-style x { system: cyclic; symbols: a; range: 10 5 }",
         "The lower bound (10) must not be higher than the upper bound (5). If it is then the entire \"range\" "
         "descriptor is invalid and will be ignored."},
        {L"@counter-style x { system: extends none; symbols: a }", "The value of the \"system\""},
        {L"@counter-style x { system: cyclic; symbols: a; foo: 1 }", notHere},
        {L"@counter-style x { system: inherit; symbols: a }", "must not be \"inherit\""},
        // @font-face.
        {L"@font-face { font-family: x; src: local(y), local(\"z\"); unicode-range: U+00??, "
         L"U+0-7F, U+1F600; stemv: 1; font-display: swap; panose-1: 1 2 3 4 5 6 7 8 9 0; font-weight: 100 900; "
         L"font-style: oblique 10deg 20deg; font-stretch: 50% 200%; ascent-override: 90%; size-adjust: 90% }",
         nullptr},
        {L"@font-face { font-family: x; src: local(a); unicode-range: U+0100-00ff }",
         "2020070605|The end codepoint must be greater than or equal to the start codepoint."},
        {L"@font-face { font-family: x; src: local(a); unicode-range: U+?????? }", "The value of the \"unicode-range\"",
         "2020070605"},
        {L"@font-face { font-family: x; src: local(a); panose-1: 1 2 3 4 5 6 7 8 9 }", "The value of the \"panose-1\""},
        {L"@font-face { font-family: x; src: local(a); foo: 1 }", notHere},
        {L"@font-face { font-family: x; src: local(a); font-display: inherit }", "must not be \"inherit\""},
        // @font-feature-values: only font-display beside the feature value blocks, whose names are
        // identifiers.
        {L"@font-feature-values F { font-display: swap; @styleset { nice-style: 12 15 } }", nullptr},
        {L"@font-feature-values F { color: red }",
         "2022100400|Expected a feature value block (like @annotation, @character-variant, @historical-forms, "
         "@ornaments, @styleset, @stylistic, or @swash), or a 'font-display' descriptor here in this "
         "@font-feature-values at-rule.",
         notHere},
        {L"@font-feature-values F { @styleset { 12nice: 1 } }",
         "2014100802|The feature value name \"12nice\" does not appear to be a valid CSS identifier when it must "
         "be."},
        // @font-palette-values, @position-try, @view-transition, @color-profile.
        {L"@font-palette-values --p { font-family: \"A\", B C; base-palette: 1; override-colors: 0 red, 1 blue }",
         nullptr},
        {L"@font-palette-values --p { override-colors: red }",
         "Expected an \"<integer [0,\u221E]> <color>\" value starting"},
        {L"@position-try --p { top: 1px; margin-left: 2px; width: 10px; align-self: center; position-area: top }",
         nullptr},
        {L"@position-try --p { color: red }", "\"color\" property is not valid or accepted here"},
        {L"@position-try --p { top: red }", "The value of the \"top\""},
        {L"@view-transition { navigation: auto; types: a b c }", nullptr},
        {L"@view-transition { navigation: auto; foo: 1 }", notHere},
        {L"@color-profile --p { components: a b c; rendering-intent: perceptual }", nullptr},
        {L"@color-profile --p { rendering-intent: loud }", "The value of the \"rendering-intent\""},
        // @viewport against @-ms-viewport.
        {L"@viewport { zoom: 1; width: 100px 200px; user-zoom: fixed }", nullptr},
        {L"@-ms-viewport { zoom: 1 }", "zoom"},
        {L"@-ms-viewport { width: 100px 200px }", "\"200px\""},
        // @property and @function.
        {L"@property --a { syntax: \"<length>\"; inherits: false; initial-value: 1px }", nullptr},
        {L"@property --a { syntax: \"*\"; inherits: false; initial-value: }", nullptr},
        {L"@property --a { syntax: \"*\"; inherits: maybe }", "The value of the \"inherits\""},
        {L"@property --a { syntax: \"*\"; inherits: true; color: red }",
         "\"color\" property is not valid or accepted here"},
        {L"@function --f() { result: 1px; --x: 2 }", nullptr},
        {L"@function --f() { result: 1px; color: red }", "\"color\" property is not valid or accepted here"},
    };
    expectEach(cases);
}

TEST_F(BlockChecks, TheRangeErrorStaysQuietInAQuietRun)
{
    // The pair fails without a word when the value is tried quietly (the list's probe), and is
    // reported exactly once by the reporting run.
    check(L"@counter-style x { system: cyclic; symbols: a; range: 10 5, 1 2 }");
    // Counted by wording, since the question is how often the sentence appears. The pair 10 5 is
    // wrong and the pair 1 2 is right, so one message is due; a second would mean that the trial
    // run had reported as well.
    int bounds = 0;
    for (MessageClass *m : all())
        bounds += text(m).find("The lower bound") != std::string::npos ? 1 : 0;
    EXPECT_EQ(bounds, 1) << listing();
}

// The two kinds of block keep separate lists of names: marks passes in @page and fails in
// @top-left, while z-index does the reverse. Both need testing whenever one list changes.
TEST_F(BlockChecks, PageAndMarginBoxesAcceptTheirOwnNames)
{
    // Properties are refused with other words than descriptors, so this fragment differs from the
    // one used for the descriptor tables.
    const char *notHere = "is not valid or accepted here";
    // For a value that is refused the expected text is the offending piece itself, "A4" or "-1em",
    // because the message has to quote it. The size keywords are taken in either order, but the
    // paper name only once.
    const std::vector<Expect> cases = {
        {L"@page { size: A4 landscape }", nullptr},
        {L"@page { size: landscape A4 }", nullptr},
        {L"@page { @top-left { size: A4 landscape; content: \"x\" } }", nullptr},
        {L"@page { size: A4 A4 }", "A4"},
        {L"@page { marks: crop cross; bleed: 3mm; page-orientation: rotate-left; orphans: 2 }", nullptr},
        {L"@page { @top-left { marks: crop cross } }", notHere},
        {L"@page { @top-center { z-index: 2; vertical-align: middle; overflow: hidden } }", nullptr},
        {L"@page { z-index: 2 }", notHere},
        {L"@page { margin-top: inherit }", "must not be \"inherit\""},
        {L"@page { margin: 1cm; padding-left: 1em; color: red; font-weight: bold; max-width: none }", nullptr},
        {L"@page { padding-left: -1em }", "-1em"},
        {L"@page { transform: none }", notHere},
    };
    expectEach(cases);
}

// One selector can raise two errors: ".x" alone gives 2014100206 and 2014100209, whereas ":left.x"
// gives only the first of them. The cases therefore list complete sets of ids instead of looking
// for one.
TEST_F(BlockChecks, PageSelectorsTakeANameAndThePseudoPages)
{
    struct Case {
        const wchar_t *css;
        std::vector<int32_t> ids;  // the errors, by id
    };
    // The ids of a case must be written in ascending order, because the found ones are sorted
    // before the comparison. An empty list demands that there be no error. ":BLANK" shows that
    // letter case does not matter.
    const std::vector<Case> cases = {
        {L"@page { margin: 1cm }", {}},
        {L"@page :first { margin: 1cm }", {}},
        {L"@page wide:left { margin: 1cm }", {}},
        {L"@page :BLANK { margin: 1cm }", {}},
        {L"@page :hover { margin: 1cm }", {2014100203}},
        {L"@page ::first { margin: 1cm }", {2014100204, 2014100209}},
        {L"@page ::before { margin: 1cm }", {2014100202, 2014100209}},
        {L"@page .x { margin: 1cm }", {2014100206, 2014100209}},
        {L"@page :left.x { margin: 1cm }", {2014100206}},
        {L"@page a#b { margin: 1cm }", {2014100207}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        std::vector<int32_t> found;
        // Only errors are gathered, so a warning or note on the same sheet does not disturb the
        // comparison.
        for (MessageClass *m : all())
            if (m->getType() == kError)
                found.push_back(m->msgId);
        // Sorting makes the result independent of the order in which the errors were raised.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.ids) << listing();
    }
    restart();
    check(L"@page :hover { margin: 1cm }");
    EXPECT_TRUE(says("The \":hover\" pseudo-class in this page selector is not recognized. Valid pseudo-classes "
                     "include: \":left\", \":right\", \":first\", and \":blank\"."))
        << listing();
    // Stops the test here if the message is not there, since the next line takes the first
    // element.
    ASSERT_EQ(withId(2014100203).size(), 1u);
    // "@page " fills columns 1 to 6, which puts the colon at 7 and the name at 8.
    EXPECT_EQ(withId(2014100203)[0]->getCharNum(), 7);  // the colon included
}

// Null is stricter here than in expectEach(): the listing must be empty, so even a warning or a
// note on an accepted selector fails the case.
TEST_F(BlockChecks, KeyframeSelectorsAreKeywordsPercentagesOrRanges)
{
    struct Case {
        const wchar_t *selector;
        const char *present;  // null: nothing said
    };
    // Keywords are matched without regard to case, and 0% is still inside the range. A range name
    // such as cover is accepted with a percentage behind it and refused without one, while 150%
    // and -5% fall outside on either side.
    const std::vector<Case> cases = {
        {L"from", nullptr},
        {L"TO", nullptr},
        {L"50%", nullptr},
        {L"0%", nullptr},
        {L"cover 10%", nullptr},
        {L"150%", "2013032506|Keyframes are ignored if their selector is less than 0% or more than 100%."},
        {L"-5%", "2013032506|"},
        {L"cover", "Expected a <percentage> value after <timeline-range-name>."},
        {L"middle", "The \"middle\" keyframe selector is invalid."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.selector));
        restart();
        // The selector is set into an otherwise harmless rule, so whatever is said comes from the
        // selector.
        const std::wstring css = L"@keyframes k { " + std::wstring(c.selector) + L" { opacity: 1 } }";
        check(css.c_str());
        if (c.present == nullptr) {
            EXPECT_EQ(listing(), "");
        } else {
            EXPECT_TRUE(says(c.present)) << listing();
        }
    }
}

TEST_F(BlockChecks, ColourPairsAreNotedWithTheirCounters)
{
    // The partner may come from a shorthand: "background: white" satisfies a rule that sets color.
    // The ::backdrop rule needs no foreground colour at all, and the last case names the common
    // start of the ids to rule out both colour notes at once.
    const std::vector<Expect> cases = {
        {L"p { background-color: blue }",
         "1020715166|When a background color is defined, consider also defining a foreground color (by using the "
         "\"color\" property). This message is displayed up to 5 times."},
        {L"p::backdrop { background-color: blue }", nullptr, "1020715166"},
        {L"p { color: red }", "1020715167|When a foreground color is defined"},
        {L"p { color: red; background: white }", nullptr, "1020715167"},
        {L"p { background-image: none }",
         "2009110202|When a background image is defined, consider also defining a background color (by using the "
         "\"background-color\" property). This message is displayed up to 3 times."},
        {L"p { color: red; background-color: white }", nullptr, "10207151"},
    };
    // Not expectEach(), because a null first text has another meaning here: nothing is asked about
    // errors, and only the text that must be absent is checked.
    for (const Expect &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        if (c.present != nullptr) {
            EXPECT_TRUE(says(c.present)) << listing();
        }
        if (c.absent != nullptr) {
            EXPECT_FALSE(says(c.absent)) << listing();
        }
    }
    // The sixth rule raises the counter and says nothing.
    restart();
    // Six rules each set a background colour without a foreground colour. The message promises at
    // most five showings, so five are stored.
    check(L"a{background-color:red} b{background-color:red} i{background-color:red} u{background-color:red} "
          L"s{background-color:red} q{background-color:red}");
    EXPECT_EQ(withId(1020715166).size(), 5u);
    const SymbolValueEntry *counter =
        engine.getInterpreter()->getVariables().find(L"stylebackgroundcolornocolor_msgcount");
    // The counter is an interpreter variable that has to exist before its value can be read.
    ASSERT_NE(counter, nullptr);
    // Six and not five: the rule that was kept silent has been counted too.
    EXPECT_EQ(counter->value.getInt(), 6);
}

// The same kinds of sheet as for the colour notes, now with accessibility on. The messages come
// under other ids, and a rule that has both colours is measured for contrast.
TEST_F(BlockChecks, AccessibilityTurnsThePairingNotesIntoWarningsAndChecksContrast)
{
    option(ValidatorFlag2::accessibility, true);
    wcagOn(true);
    // The first rule lacks a foreground colour. The second has both, but #777 on #888 reaches a
    // ratio of only about 1.26 to 1, far below the 4.5 to 1 that WCAG asks of normal text at level
    // AA.
    check(L"p { background-color: blue } i { color: #777; background-color: #888 }");
    ASSERT_EQ(withId(2011032206).size(), 1u) << listing();
    EXPECT_EQ(text(withId(2011032206)[0]),
              "When a background color is defined, a foreground color should also be defined (by using the \"color\" "
              "property). [AA, 1.4.3; F24]. Visit https://www.w3.org/TR/WCAG20-TECHS/F24 for more information. This "
              "message is displayed up to 5 times.");
    EXPECT_TRUE(says("contrast ratio")) << listing();
    restart();
    // Accessibility itself stays on, since restart() does not touch options. The rule must still
    // get 2011032205 with these WCAG bits off, not the plain note 1020715167.
    option(kFlagValidator3, kWcag2On | kWcagLevelA, false);
    check(L"p { color: red }");
    EXPECT_EQ(withId(2011032205).size(), 1u) << listing();
}

// Covers pairs of shorthand and longhand in both orders. For background the order makes no
// difference to the id, but for font it does: font-weight before font gives 2012020209, and after
// it 2009112700.
TEST_F(BlockChecks, ShorthandsBesideTheirLonghandsAreReportedAtTheLonghand)
{
    struct Case {
        const wchar_t *css;
        std::vector<int32_t> ids;  // the overlap messages, in order
    };
    // The empty lists are the exceptions to keep: a border-color with two values beside border,
    // and font-stretch beside font. The margin and padding case expects the same id twice, once
    // for each pair.
    const std::vector<Case> cases = {
        {L"p { background: red; background-color: blue; color: red }", {2012020302}},
        {L"p { background-color: blue; background: red; color: red }", {2012020302}},
        {L"p { border: 1px solid; border-color: red }", {2012020208}},
        {L"p { border: 1px solid; border-color: red blue }", {}},
        {L"p { border-top: 1px solid; border-top-color: red }", {2012020300}},
        {L"p { border-radius: 2px; border-top-left-radius: 1px }", {2012020303}},
        {L"p { list-style: none; list-style-type: disc }", {2012020301}},
        {L"p { margin: 0; margin-left: 1px; padding: 0; padding-top: 0 }", {2012020210, 2012020210}},
        {L"p { transition: all 1s; transition-delay: 2s }", {2016101301}},
        {L"p { font-weight: bold; font: 12px serif }", {2012020209}},
        {L"p { font: 12px serif; font-weight: bold }", {2009112700}},
        {L"p { font: 12px serif; font-stretch: condensed }", {}},
    };
    // Other checks also speak up on these sheets, for instance about a missing colour, so only
    // these ids are compared. An overlap message with a new id has to be added here, or the test
    // will not see it.
    const std::vector<int32_t> overlapIds = {2012020302, 2012020208, 2012020300, 2012020303, 2012020301,
                                             2012020210, 2016101301, 2012020209, 2009112700};
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        std::vector<int32_t> found;
        // The outer loop runs over the messages, which keeps their order; an id stands once in the
        // list, so a message is taken once.
        for (int32_t id : ids())
            for (int32_t overlap : overlapIds)
                if (id == overlap)
                    found.push_back(id);
        EXPECT_EQ(found, c.ids) << listing();
    }
    restart();
    check(L"p { background: red; background-color: blue; color: red }");
    ASSERT_EQ(withId(2012020302).size(), 1u);
    // "p { " takes four columns, "background: red;" runs from 5 to 20 and a space follows, so
    // background-color begins at 22. That is the longhand, not the shorthand.
    EXPECT_EQ(withId(2012020302)[0]->getCharNum(), 22);
    // Finding the text at position 0 means that the message begins with it; what follows is left
    // open.
    EXPECT_EQ(text(withId(2012020302)[0])
                  .rfind("The \"background\" shorthand property and the \"background-color\" "
                         "property have both been used.",
                         0),
              0u);
}

TEST_F(BlockChecks, NamesDefinedTwiceAreReportedWhenProgram612IsOn)
{
    // Only color counts as repeated. The second background is a gradient behind a plain colour,
    // and that pair gives neither of the two ids.
    check(L"p { color: red; color: blue; background: red; background: linear-gradient(red, blue) }");
    EXPECT_EQ(withId(2011122803).size(), 0u) << listing();
    ASSERT_EQ(withId(1020715168).size(), 1u) << listing();
    const MessageClass *property = withId(1020715168)[0];
    EXPECT_EQ(text(property),
              "[612] The \"color\" property has already been defined in this style rule. This message is displayed "
              "up to 3 times.");
    EXPECT_EQ(narrow(property->getCategoryText()), "Duplicate Property Definitions");

    restart();
    // Two names are repeated, and each of the two ids appears exactly once.
    check(L"p { background: red; background: blue; -webkit-box-shadow: none; -webkit-box-shadow: none }");
    EXPECT_EQ(withId(2011122803).size(), 1u) << listing();
    EXPECT_EQ(withId(1020715168).size(), 1u) << listing();

    restart();
    // The names differ only in letter case and still count as the same descriptor; the message
    // quotes the name as the second declaration writes it.
    check(L"@font-face { font-family: a; FONT-FAMILY: b; src: local(a) }");
    ASSERT_EQ(withId(2021030200).size(), 1u) << listing();
    EXPECT_EQ(text(withId(2021030200)[0])
                  .rfind("[612] The \"FONT-FAMILY\" descriptor has already been defined in "
                         "this at-rule.",
                         0),
              0u);
    EXPECT_EQ(narrow(withId(2021030200)[0]->getCategoryText()), "Duplicate Descriptor Definitions");

    // Three a name, then the counter holds the rest back; a value with a vendor prefix is no repeat.
    restart();
    // Four rules repeat color and three messages appear. The limit goes by name, so a repeat of
    // display would have added a fourth; none comes, because its neighbouring values are prefixed.
    check(L"a{color:red;color:red} b{color:red;color:red} i{color:red;color:red} u{color:red;color:red} "
          L"s{display:-webkit-box;display:flex;display:-webkit-flex}");
    EXPECT_EQ(withId(1020715168).size(), 3u) << listing();

    // The same in a block long enough to keep its names in a table.
    restart();
    // Twenty distinct custom properties make the block long without adding a repeat. Two messages
    // remain: grid comes after the unprefixed flex, and blue after red.
    std::wstring longBlock = L"s{";
    for (int i = 0; i < 20; ++i)
        longBlock += L"--v" + std::to_wstring(i) + L":0;";
    longBlock += L"display:-webkit-box;display:flex;display:-webkit-flex;display:grid;color:red;color:blue}";
    check(longBlock.c_str());
    EXPECT_EQ(withId(1020715168).size(), 2u) << listing();

    restart();
    // Kept for the end, because restart() would not switch the option back on for further sheets.
    option(CssCheckerFlag::duplicateDefinitions, false);
    check(L"p { color: red; color: blue }");
    EXPECT_EQ(withId(1020715168).size(), 0u);
}

// A style rule inside a grouping at-rule declares properties; a descriptor is an at-rule's own.
TEST_F(BlockChecks, ANameDefinedTwiceInAGroupedStyleRuleIsAProperty)
{
    struct Case {
        const wchar_t *css;
        int32_t id;
        const char *kind;
    };
    // The same repeat of height is placed in different at-rules and must be called a property in
    // each. The innermost block that holds the declarations decides, not the at-rule around it.
    const std::vector<Case> cases = {
        {L"@media (min-width: 1px) { p { height: 1px; height: 2px } }", 1020715168, "property"},
        {L"@supports (display: grid) { p { height: 1px; height: 2px } }", 1020715168, "property"},
        {L"@layer base { p { height: 1px; height: 2px } }", 1020715168, "property"},
        {L"@layer a { @media print { p { height: 1px; height: 2px } } }", 1020715168, "property"},
        {L"@container (min-width: 1px) { p { height: 1px; height: 2px } }", 1020715168, "property"},
        {L"@scope (.card) { p { height: 1px; height: 2px } }", 1020715168, "property"},
        {L"@starting-style { p { height: 1px; height: 2px } }", 1020715168, "property"},
        {L"p { @media print { height: 1px; height: 2px } }", 1020715168, "property"},
        // The near-misses: an at-rule's own block declares its descriptors.
        {L"@font-face { font-family: a; src: local(a); src: local(b) }", 2021030200, "descriptor"},
        {L"@counter-style c { system: cyclic; symbols: a; symbols: b }", 2021030200, "descriptor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        // The id of the opposite kind has to be absent, so a repeat that is reported under both
        // ids fails as well.
        const int32_t other = c.id == 1020715168 ? 2021030200 : 1020715168;
        EXPECT_EQ(withId(other).size(), 0u) << listing();
        ASSERT_EQ(withId(c.id).size(), 1u) << listing();
        const std::string shown = text(withId(c.id)[0]);
        // The fragment starts with the quotation mark that closes the name, which ties the word
        // property or descriptor to its place right behind it.
        EXPECT_NE(shown.find(std::string("\" ") + c.kind + " has already been defined"), std::string::npos) << shown;
    }
}

// What is required can depend on the other descriptors: @property with the syntax "*" does without
// an initial value, with "<length>" it does not, and with no syntax at all the two missing
// descriptors are named instead.
TEST_F(BlockChecks, AtRulesMissingRequiredDescriptorsAreReportedAtTheRule)
{
    struct Case {
        const wchar_t *css;
        bool mobile;
        std::vector<int32_t> ids;  // by id
    };
    const std::vector<Case> cases = {
        {L"@font-face { font-family: x; src: local(x) }", false, {}},
        {L"@font-face { font-family: x }", false, {2009120201}},
        {L"@font-face { src: local(x) }", false, {2009120200}},
        {L"@font-face { }", false, {2009120200, 2009120201}},
        {L"@font-face { font-family: x; src: local(x) }", true, {2021030100}},
        {L"@font-face { font-family: x; src: local(x); font-display: swap }", true, {}},
        {L"@property --a { syntax: \"*\"; inherits: false }", false, {}},
        {L"@property --a { syntax: \"<length>\"; inherits: false }", false, {2024080201}},
        {L"@property --a { initial-value: 1px }", false, {2024030704, 2024080200}},
        {L"@function --f() { }", false, {2025051401}},
        {L"@function --f() { result: 1 }", false, {}},
    };
    // Narrows the comparison to the messages on missing descriptors, so that other remarks on the
    // same sheet do not count.
    const std::vector<int32_t> requiredIds = {2009120200, 2009120201, 2021030100, 2024030704,
                                              2024080200, 2024080201, 2025051401};
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        // Set for each case, off as well as on, because the value of the previous case would
        // otherwise remain.
        option(MobileFlag::mobileChecking, c.mobile);
        check(c.css);
        std::vector<int32_t> found;
        for (MessageClass *m : all())
            for (int32_t id : requiredIds)
                if (m->msgId == id) {
                    found.push_back(id);
                    EXPECT_EQ(m->getLineNum(), 1);
                    EXPECT_EQ(m->getCharNum(), 1);
                }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.ids) << listing();
    }
}

TEST_F(BlockChecks, AShortAndALongBlockFindTheSameNames)
{
    // A short block is searched declaration by declaration, a long one through an index: the
    // same declarations padded with custom properties past the short limit give the same
    // messages, case-folded names, IE hacks and first-of-a-name included.
    struct Case {
        // Only the declarations, without braces and without a last semicolon; the same text is
        // wrapped once short and once padded.
        std::wstring block;
        bool quiet;  // the block gives none of these messages
    };
    // The quiet blocks have a hack character in front of one name, as in *background, which must
    // not pair with background-color. The others make sure that the two ways of searching are
    // compared on real messages.
    const std::vector<Case> cases = {
        {L"background: red; BACKGROUND-COLOR: blue; color: red", false},
        {L"*background: red; background-color: blue; color: red", true},
        {L"background: red; _background-color: blue; color: red", true},
        {L"border: 1px solid; border-color: red; border-color: red blue", false},
        {L"font-weight: bold; Font: 12px serif; font-weight: 300; font-stretch: condensed", false},
        {L"*font: 12px serif; font-size: 2px", true},
        {L"color: red; Color: blue; *color: green; color: -webkit-x; color: red", false},
        {L"margin: 0; margin-left: 1px; padding: 0; padding-top: 0; transition: all 1s; transition-delay: 2s", false},
        {L"background-image: linear-gradient(red, blue); color: red", false},
    };
    const std::vector<int32_t> blockIds = {2012020302, 2012020208, 2012020300, 2012020303, 2012020301,
                                           2012020210, 2016101301, 2012020209, 2009112700, 1020715168};
    // Reduces a run to a string of ids with their columns, for example "2012020302@22 ". Two runs
    // are then equal only if they report the same things in the same order and places.
    auto found = [&](const std::wstring &css) {
        restart();
        check(css.c_str());
        std::string out;
        for (MessageClass *m : all())
            for (int32_t id : blockIds)
                if (m->msgId == id)
                    out += std::to_string(id) + "@" + std::to_string(m->getCharNum()) + " ";
        // The colour notes have several ids, so they are recognised by mentioning both words. An
        // overlap message may match too, which does no harm, since both runs are treated alike.
        for (MessageClass *m : all())
            if (text(m).find("background") != std::string::npos && text(m).find("color") != std::string::npos)
                out += "pair ";
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.block.c_str()));
        const std::wstring padding = L" --p0: 1; --p1: 1; --p2: 1; --p3: 1; --p4: 1; --p5: 1; --p6: 1; --p7: 1; "
                                     L"--p8: 1; --p9: 1; --pa: 1; --pb: 1; --pc: 1; --pd: 1; --pe: 1; --pf: 1;";
        const std::string shortBlock = found(L"p { " + c.block + L" }");
        // The padding comes last, so that every message keeps its column.
        const std::string longBlock = found(L"p { " + c.block + L";" + padding + L" }");
        // Guards the comparison below: two empty strings would also be equal and prove nothing for
        // a block that ought to be reported.
        EXPECT_EQ(shortBlock.empty(), c.quiet) << shortBlock;
        EXPECT_EQ(shortBlock, longBlock);
    }
}

TEST_F(BlockChecks, ABlockOfManyDistinctAndRepeatedNamesIsCheckedWhole)
{
    // Every other declaration repeats a name: each distinct name once, the counter per name.
    std::wstring css = L"p {";
    // Dividing by two gives each number twice: i = 0 and 1 both make --v0, and 198 and 199 make
    // --v99. That is 100 names with one repeat each.
    for (int i = 0; i < 200; ++i)
        css += L" --v" + std::to_wstring(i / 2) + L": 1;";
    css += L" }";
    check(css.c_str());
    // A single limit of three for the whole block would give 3 here; 100 shows that each name has
    // a counter of its own.
    EXPECT_EQ(withId(1020715168).size(), 100u);
}
