// The pseudo-class and pseudo-element checks on style text parsed in-process: names by level and
// vendor, the arguments of the functional ones, misplaced pseudo-elements, colon counts, the
// rules made from selector arguments and their depth limit, and An+B.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/CfgStore.h"
#include "core/OptionWords.h"
#include "core/StrStoreEx.h"
#include "css/values/StyleSelectorFunctions.h"
#include "csscheck/StyleChecker.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

class PseudoChecks : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        for (const wchar_t *name : {L"a", L"div", L"input", L"li", L"p", L"ul"})
            cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        engine.run().cfg = &cfg;
        // Browser-support notes only where a test asks for them.
        option(OutputFlag::featureNotes, false);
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
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    static bool isColourPairNote(int32_t id)
    {
        for (int32_t pair : {1020715166, 1020715167, 2011032204, 2011032205, 2011032206, 2011032207, 2009110202})
            if (id == pair)
                return true;
        return false;
    }
    // The messages, less the block checks' notes on a colour without its partner.
    std::vector<MessageClass *> pseudoMessages()
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : all())
            if (!isColourPairNote(m->getMsgId()))
                list.push_back(m);
        return list;
    }
    // "id@column" of every message (or error) in the store's order (-1 for none).
    std::string ids(bool errorsOnly = false)
    {
        std::string out;
        for (MessageClass *m : pseudoMessages())
            if (!errorsOnly || m->isError())
                out += (out.empty() ? "" : " ") + std::to_string(m->getMsgId()) + "@" + std::to_string(m->getCharNum());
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
             // the transition pseudo-elements by class, and the active transition's pseudo-classes
             L"::view-transition-group(*.card), ::view-transition-old(hero.a.b), ::view-transition-new(.a) { color: "
             L"red }",
             L"::view-transition-image-pair(.--x.-y), ::view-transition-new(*) { color: red }",
             L"::view-transition-group-children(*), ::VIEW-TRANSITION-GROUP-CHILDREN(hero.a), "
             L"::view-transition-group-children(.card) { color: red }",
             L"html:active-view-transition, html:ACTIVE-VIEW-TRANSITION-TYPE( slide , forwards ) { color: red }",
         }) {
        check(css);
        // (level notes may follow: nth-col(), the view transitions)
        EXPECT_EQ(ids(true), "") << std::string(css, css + std::wcslen(css)) << "\n" << texts();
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
        {L"li:nth-col(odd) { color: red }", "2024031204@4 2021081301@3"},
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

TEST_F(PseudoChecks, TransitionArgumentsTakeClassesAndTypeListsButNoStrayText)
{
    struct Case {
        const wchar_t *css;
        const char *ids;
    };
    // (the support notes come and go with their counters, so only the errors are compared)
    const Case cases[] = {
        // a transition pseudo-element's classes without white space, each one named; a type list
        {L"::view-transition-group(hero .card) { color: red }", "2023100602@3"},
        {L"::view-transition-old(a..b) { color: red }", "2023100604@3"},
        {L"::view-transition-new(.) { color: red }", "2023100605@3"},
        {L"::view-transition-new(.inherit) { color: red }", "2023100605@3"},
        {L"::view-transition-new(a.1b) { color: red }", "2023100605@3"},
        {L"::view-transition-group-children(hero .card) { color: red }", "2026122093@3"},
        {L"::view-transition-group-children() { color: red }", "2026122093@3"},
        {L"::view-transition-group-children(a, b) { color: red }", "2026122093@3"},
        {L"::view-transition-group-childre(a) { color: red }", "-1@1"},
        {L"a:active-view-transition-type() { color: red }", "-1@2"},
        {L"a:active-view-transition-type(a,) { color: red }", "-1@2"},
        {L"a:active-view-transition-type(a b) { color: red }", "-1@2"},
        {L"a:active-view-transition-type(unset) { color: red }", "-1@2"},
    };
    for (const Case &c : cases) {
        check(c.css);
        EXPECT_EQ(ids(true), c.ids) << std::string(c.css, c.css + std::wcslen(c.css)) << "\n" << texts();
    }
}

TEST_F(PseudoChecks, UnknownNamesAreWordedWithTheirQuestions)
{
    check(L"a:first, a:visit, a:nthchild, p:bogus::before, li::nth-child(2) { color: red }");
    const std::string t = texts();
    EXPECT_NE(t.find("Should this be \":first-child\" or \":first-of-type\"? \":first\" is not a valid"),
              std::string::npos)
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
        {L"2n+1", 0, true},
        {L" -n + 3 ", 0, true},
        {L"odd", 0, true},
        {L"EVEN", 0, true},
        {L"+5", 0, true},
        {L"n", 0, true},
        {L"-n", 0, true},
        {L"3N - 2", 0, true},
        {L"2n/**/+/**/1", 0, true},
        {L"2n+", 0, false},
        {L"2n 1", 0, false},
        {L"-", 0, false},
        {L"", 0, false},
        {L"odd", anPlusBNoEvenOdd, false},
        {L"2x", 0, false},
        {L"n+1 x", 0, false},
        {L"2n+1", anPlusBNoEvenOdd, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkAnPlusB(c.text, c.options), c.valid) << std::string(c.text, c.text + std::wcslen(c.text));
    // A megabyte of digits is read in one pass.
    EXPECT_TRUE(checkAnPlusB(std::wstring(1 << 20, L'7'), 0));
}

}  // namespace

namespace {

// The notes of pseudo names with browser-support notes on, and the compound-wide checks.
class PseudoNotes : public PseudoChecks {
protected:
    void SetUp() override
    {
        PseudoChecks::SetUp();
        option(OutputFlag::featureNotes, true);
    }
    struct Case {
        const wchar_t *css;
        const char *ids;
    };
    template <size_t N>
    void expectIds(const Case (&cases)[N])
    {
        for (const Case &c : cases) {
            check(c.css);
            EXPECT_EQ(ids(), c.ids) << std::string(c.css, c.css + std::wcslen(c.css)) << "\n" << texts();
        }
    }
};

TEST_F(PseudoNotes, PseudoClassesAreNotedByLevelAndCountedPerDocument)
{
    const Case cases[] = {
        // CSS1 and 2 names have no level note
        {L"li:first-child, a:active { color: red }", ""},
        // every nth-* name counts on one counter, up to three
        {L"li:nth-child(2n), li:nth-of-type(2), li:nth-last-child(1), li:nth-last-of-type(3) { color: red }",
         "2010011805@3 2010011805@21 2010011805@40"},
        {L"a:not(.x), input:checked, :root { color: red }", "2014102104@2 2009112001@17 2014101406@27"},
        // the general level 4 note, and the groups with their own limits
        {L"a:drop, a:modal { color: red }", "2014101404@2 2014101404@10"},
        // every engine has matched :has() and :is() for years: no note, unlike :focus-within
        {L"a:has(.b), a:is(p), a:focus-within { color: red }", "2019061000@22"},
        {L"p:past, p:future, p:past { color: red }", "2021081304@2 2021081304@10"},
        // every engine has matched :user-valid and :user-invalid since 2023: no note
        {L"a:user-valid, a:user-invalid, a:USER-VALID { color: red }", ""},
        {L"p:muted, p:volume-locked, p:playing, p:stalled { color: red }",
         "2021081705@2 2021081705@11 2021081703@28 2021081704@39"},
        {L"li:nth-col(2), a:local-link, a:target-within, p:open { color: red }",
         "2021081301@3 2021081303@17 2021081603@31 2025020501@48"},
        // a range pseudo-class on a compound that cannot be an input
        {L"p:in-range, input:in-range, *:out-of-range, :in-range { color: red }",
         "2014100903@2 2014100902@2 2014100902@18 2014100902@30"},
        // a pseudo-element with one colon gets the colon error, not a level note
        {L"p:marker { color: red }", "2019070549@2"},
    };
    expectIds(cases);
}

TEST_F(PseudoNotes, NotesThatNeedBrowserSupportNotesWaitForThem)
{
    option(OutputFlag::featureNotes, false);
    const Case cases[] = {
        {L"a:user-valid, li:nth-child(2), a:any-link, a:autofill, a:target, li:lang(en) { color: red }", ""},
        {L"a:modal, a:popover-open, a:state(x) { color: red }", ""},
        {L"input::file-selector-button, p::details-content, p::target-text { color: red }", "2025020303@31"},
        // these do not ask for the option
        {L"a:drop, p:blank, a:link { color: red }", "2020052100@10 2014101404@2 2024053000@19"},
    };
    expectIds(cases);
    // The required-input note asks for accessibility and WCAG 2 checking instead.
    option(ValidatorFlag2::accessibility, true);
    wcagOn(true);
    check(L"input:required, input:optional { color: red }");
    EXPECT_EQ(ids(), "2024061200@6") << texts();
}

TEST_F(PseudoNotes, NamesWithNotesOfTheirOwn)
{
    const Case cases[] = {
        {L"a:autofill, a:autofill { color: red }", "2021081308@2"},
        {L"a:defined, a:fullscreen, a:has-slotted, a:picture-in-picture { color: red }",
         "2020052200@2 2024061101@13 2014010305@13 2025020503@27 2021081706@42"},
        {L"a:link, a:target { color: red }", "2024053000@2 2009060200@10"},
        // the :lang note also follows the error of :lang without its argument
        {L"a:lang { color: red }", "-1@2 -1@2 2005101300@2"},
        {L"a:matches(p), li:lang(en) { color: red }", "2019022104@2"},
        // every engine has matched :dir() since 2023: no note
        {L"p:dir(rtl), p:heading, p:heading(1), a:popover-open { color: red }",
         "2025111200@14 2025111200@25 2023121807@39"},
        {L"a:state(x), a:target-before, a:target-current, p:where(a) { color: red }",
         "2021081800@2 2025100800@14 2025062603@31 2020052203@50"},
        // :host notes stand at the name, after the colon
        {L":host, :host(.a), :host-context(.b) { color: red }", "2020051804@2 2020051803@9 2020051801@20"},
        // :not() inside :not(), and a list in :not()
        {L"a:not(p:not(.x)) { color: red }", "2022101700@8 2014102104@8 2014102104@2"},
        {L"a:not(.x, .y) { color: red }", "2021081604@7 2014102104@2"},
        // every engine has taken the "of" list since 2023: the nth-* note alone
        {L"li:nth-child(2n of .a), li:nth-last-child(1 of p) { color: red }", "2010011805@3 2010011805@27"},
    };
    expectIds(cases);
}

TEST_F(PseudoNotes, NotesAreWordedWithTheirNamesLinksAndCounts)
{
    option(OutputFlag::moreInfo, true);
    check(L"li:nth-child(2n), a:drop, td:nth-col(2), :has(p) { color: red }");
    const std::string t = texts();
    EXPECT_NE(t.find("The \":nth-child(2n)\" pseudo-class (and other nth-* pseudo-classes) is a new CSS3 "
                     "pseudo-class."),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("(but IE9+ and current versions of all major browsers do). Visit https://caniuse.com/"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("This message for nth-* pseudo-classes is displayed up to 3 times."), std::string::npos) << t;
    EXPECT_NE(t.find("The \":drop\" pseudo-class may not yet be widely supported. Note that using unrecognized"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("This message for level 4 pseudo-classes is displayed up to 3 times."), std::string::npos) << t;
    // The support key of a functional name ends at its "(".
    EXPECT_NE(t.find("The \":nth-col()\" experimental pseudo-class has limited or no support."), std::string::npos)
        << t;
    EXPECT_NE(t.find("=%3Anth-col%28 for more information."), std::string::npos) << t;
    EXPECT_EQ(t.find(":has("), std::string::npos) << t;
}

TEST_F(PseudoNotes, PseudoElementsAreNotedByNameAndLevel)
{
    const Case cases[] = {
        // CSS 2.1 names with two colons, up to three times
        {L"p::before, p::after, p::first-line, p::first-letter, p:before { color: red }",
         "2009112500@2 2009112500@13 2009112500@23"},
        {L"p::footnote-call, p::details-content, input::file-selector-button { color: red }",
         "2025020303@20 2021081802@44 2009112301@2"},
        {L"li::marker, input::placeholder, ::selection, p::grammar-error, p::spelling-error, p::target-text "
         "{ color: red }",
         "2020051400@3 2021081900@33 2018092103@47 2018092104@65 2021081901@84 2020052205@18"},
        {L"::backdrop, ::checkmark, ::picker-icon, ::scroll-marker, ::scroll-marker-group, ::part(x) { color: red }",
         "2014102002@1 2025062708@13 2025062707@26 2025062602@41 2025062602@58 2022041800@81"},
        {L"ul::column, ul::column::scroll-marker, UL::COLUMN { color: red }",
         "2026122007@3 2026122007@15 2025062602@23 2026122007@42"},
        {L"::cue, ::cue(b), ::cue-region, ::cue-region(x) { color: red }",
         "2020051401@1 2020051402@8 2020052301@18 2020052300@32"},
        {L"::highlight(x), input::picker(select), p::scroll-button(up), ::slotted(p), ::view-transition "
         "{ color: red }",
         "2023100200@1 2025062704@22 2025062700@41 2020051300@62 2023100601@76"},
    };
    expectIds(cases);
    // Accessibility adds the selection note, with the success criterion under WCAG 2.
    option(ValidatorFlag2::accessibility, true);
    wcagOn(true);
    check(L"::selection { color: red }");
    const auto selection = withId(2020110501);
    ASSERT_EQ(selection.size(), 1u) << texts();
    EXPECT_EQ(text(selection[0]), "Ensure that selected text styles are not overridden for only aesthetic reasons. "
                                  "Unexpected changes to selection styles may cause confusion. If overriding then "
                                  "ensure that the contrast ratio between text and background is high enough [AA, "
                                  "1.4.3]. This message is displayed only once.");
}

// Every engine ships ::highlight(): its note, only with the browser-support notes, says it is
// gaining support, not experimental.
TEST_F(PseudoChecks, HighlightIsGainingSupportNotExperimental)
{
    check(L"::highlight(search) { color: red }");
    EXPECT_TRUE(withId(2023100200).empty()) << texts();
    option(OutputFlag::featureNotes, true);
    check(L"::highlight(search) { color: red }");
    const auto highlight = withId(2023100200);
    ASSERT_EQ(highlight.size(), 1u) << texts();
    EXPECT_EQ(text(highlight[0])
                  .rfind("The \"::highlight()\" pseudo-element is gaining support but may not yet be "
                         "widely supported.",
                         0),
              0u)
        << texts();
}

// ::view-transition-group-children(), which one engine ships, has its own note; the other
// view-transition pseudo-elements, which every engine ships, have theirs only with the
// browser-support notes.
TEST_F(PseudoChecks, ViewTransitionGroupChildrenHasLimitedSupport)
{
    check(L"::view-transition-group-children(*) { color: red }");
    const auto children = withId(2026122094);
    ASSERT_EQ(children.size(), 1u) << texts();
    EXPECT_EQ(text(children[0])
                  .rfind("The \"::view-transition-group-children()\" experimental pseudo-element has limited "
                         "support.",
                         0),
              0u)
        << texts();
    EXPECT_TRUE(withId(2023100601).empty()) << texts();

    check(L"::view-transition-group(*) { color: red }");
    EXPECT_TRUE(withId(2026122094).empty()) << texts();
    EXPECT_TRUE(withId(2023100601).empty()) << texts();
    option(OutputFlag::featureNotes, true);
    check(L"::view-transition-group(*) { color: red }");
    EXPECT_TRUE(withId(2026122094).empty()) << texts();
    EXPECT_EQ(withId(2023100601).size(), 1u) << texts();
}

// The select pseudo-elements two engines ship have limited support but are not experimental; the
// scroll markers, which one engine ships, still are.
TEST_F(PseudoChecks, SelectPseudoElementsHaveLimitedSupportButAreNotExperimental)
{
    const struct {
        const wchar_t *css;
        int32_t id;
        const char *text;
    } cases[] = {
        {L"select::picker(select) { color: red }", 2025062704,
         "The \"::picker()\" pseudo-element has limited support."},
        {L"select::picker-icon { color: red }", 2025062707,
         "The \"::picker-icon\" pseudo-element has limited support."},
        {L"option::checkmark { color: red }", 2025062708, "The \"::checkmark\" pseudo-element has limited support."},
        {L"ul::scroll-marker-group { color: red }", 2025062602,
         "The \"::scroll-marker\" and \"::scroll-marker-group\" experimental pseudo-elements have limited support."},
    };
    for (const auto &c : cases) {
        check(c.css);
        const auto found = withId(c.id);
        ASSERT_EQ(found.size(), 1u) << texts();
        EXPECT_EQ(text(found[0]).rfind(c.text, 0), 0u) << texts();
    }
}

TEST_F(PseudoNotes, ExclusivePairsAndRepeatsInOneCompound)
{
    option(OutputFlag::featureNotes, false);
    const Case cases[] = {
        {L"a:valid:invalid { color: red }", "2014101301@8"},
        // the pair's bits are cleared once reported
        {L"a:valid:invalid:valid { color: red }", "2014101301@8 113@16"},
        {L"a:in-range:out-of-range, a:optional:required, a:read-write:read-only { color: red }",
         "2014100903@2 2014101302@11 2014100903@11 2014101303@36 2014101304@59"},
        {L"a:visited:link, a:user-invalid:user-valid { color: red }", "2014101305@10 2021082000@31 2024053000@10"},
        // hover and active are recorded only (the :hover note is the mobile one); a name with an
        // argument never pairs (:valid(x) is unknown)
        {L"a:hover:active, a:valid(x):invalid { color: red }", "2014101307@2 -1@18 2010010500@1"},
        // repeats: at the compound's last name, each repetition once
        {L"a:hover:hover:HOVER { color: red }", "113@8 113@14"},
        {L"a:focus:hover:focus:hover { color: red }", "113@14 113@20"},
        {L"::selection::selection { color: red }", "2021081900@1 507@12 2010012001@1"},
    };
    expectIds(cases);
    check(L"a:visited:link { color: red }");
    EXPECT_EQ(texts(), "The \":link\" and \":visited\" pseudo-classes are mutually exclusive. When used together "
                       "these pseudo-classes should never match any element.\n");
}

}  // namespace
