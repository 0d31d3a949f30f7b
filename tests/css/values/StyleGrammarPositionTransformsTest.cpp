// The position and transform grammars: what each takes and where it stops, the <position-area>
// grid family by family, the sticky compatibility note, and the notes on positioned content,
// link underlines and the focus and validity pseudo-classes over their options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleGrammarCases.h"
#include "css/syntax/StyleSelectorParser.h"
#include "css/values/StyleGrammarPosition.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleGrammarTransforms.h"
#include "css/values/StylePositions.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"
#include "engine/MessageTable.h"

using namespace grammarcases;
using M = CheckMessage;

namespace {

// Options by letter: A accessibility, W WCAG 2, 1 Level A, 2 Level AA, 3 Level AAA, 5 the WCAG 2
// option 0x200, C compatibility notes, L reference links.
struct Letters {
    StyleAccessibilityOptions access;
    bool compat = false;
    bool links = false;
};

// Order and repeats make no difference, because each test is or-ed into its switch: once a letter
// has turned an option on, later characters cannot turn it off. An unknown letter changes nothing,
// and an empty string leaves the defaults. For example, "AW3" turns on accessibility, wcag2 and
// levelAAA, while compat and links stay false. A level digit does not imply A or W, which lets the
// tables below test the switches apart.
Letters lettersFrom(const char *letters)
{
    Letters o;
    for (const char *c = letters; *c != 0; ++c) {
        o.access.accessibility |= *c == 'A';
        o.access.wcag2 |= *c == 'W';
        o.access.levelA |= *c == '1';
        o.access.levelAA |= *c == '2';
        o.access.levelAAA |= *c == '3';
        o.access.wcag2Option512 |= *c == '5';
        o.compat |= *c == 'C';
        o.links |= *c == 'L';
    }
    return o;
}

// Holds its options from construction and the notes it has recorded since. Limits such as "only
// once" or "up to 3 times" run on within one reporter, so a test that needs fresh counts must make
// a new one.
class NoteReporter : public OptionsReporter {
public:
    explicit NoteReporter(const char *letters)
    {
        const Letters o = lettersFrom(letters);
        access = o.access;
        compat = o.compat;
        links = o.links;
    }
    // Joins the ids in the order the notes were recorded, with one space between them, so a
    // comparison checks order and number as well as identity. Each id is looked up in the message
    // table from the recorded message. No notes gives an empty string, which is how the tables
    // below spell silence.
    std::string ids() const
    {
        std::string out;
        for (const RecordedValueMessage &m : messages)
            out += (out.empty() ? "" : " ") + std::to_string(MessageTable::check(m.message).msgId);
        return out;
    }
};

// The selectors in these tests are just scaffolding, so the one callback the parser's reporter has
// to supply does nothing.
class SilentParserReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting, size_t, size_t) override {}
};

// Declarations in one rule of the selector list, on one reporter.
struct Rule {
    // The reporter and the sheet stand before the style objects on purpose. Members are destroyed
    // in reverse order, so the objects, which point at the reporter and at a rule of the sheet, go
    // first.
    NoteReporter reporter;
    ParsedStyleSheet sheet;
    SilentParserReporter parserReporter;
    StyleRule *rule = nullptr;
    // Owning pointers keep each style object at a fixed address, so a reference returned by
    // declare stays good when the vector grows.
    std::vector<std::unique_ptr<StyleObject>> made;

    // Builds a sheet with a single rule whose selector covers the whole text, then parses that
    // text as a selector list. The checks can then ask what the rule applies to, as the link
    // underline note does.
    Rule(const char *letters, const wchar_t *selectors) : reporter(letters)
    {
        StrStoreEx source;
        source.setText(selectors, false);
        // The text is moved into the sheet, so from here on the stored copy has to be used. The
        // rule points at that copy, and its length gives the end of the selector span.
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        rule = sheet.addRule();
        rule->source = &kept;
        rule->selector = StyleSpan{0, static_cast<uint32_t>(kept.length())};
        StyleSelectorParser(sheet, parserReporter).parseSelectorList(*rule);
    }
    // Makes one more declaration on the shared reporter and ties it to the rule. Nothing is
    // checked here: the caller passes the result to a grammar, and repeated calls let the limited
    // notes run into their limits.
    StyleObject &declare(const wchar_t *property, const wchar_t *value)
    {
        made.push_back(std::make_unique<StyleObject>(&reporter));
        StyleObject &style = *made.back();
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
        // Without this link the object would not carry the parsed selectors, and the
        // selector-dependent notes would have nothing to go by.
        style.rule = rule;
        return style;
    }
};

}  // namespace

// Each row gives the property, the grammar, the value, whether it matches, how many tokens are
// left over, and the expected notes. A match with a leftover is still a match: "left right" names
// one axis twice, so left is taken alone and one token remains. "left top bottom" takes the pair
// and leaves bottom. When not even the first keyword fits, as with "middle", the grammar fails
// instead.
TEST(StyleGrammarPosition, PositionAreaPairsWinOverSinglesFamilyByFamily)
{
    expectCases({
        {L"position-area", checkPositionArea, L"none", true, 0, {}},
        {L"position-area", checkPositionArea, L"left top", true, 0, {}},
        {L"position-area", checkPositionArea, L"top left", true, 0, {}},
        {L"position-area", checkPositionArea, L"center left", true, 0, {}},
        {L"position-area", checkPositionArea, L"center center", true, 0, {}},
        {L"position-area", checkPositionArea, L"span-all", true, 0, {}},
        {L"position-area", checkPositionArea, L"span-all span-x-start", true, 0, {}},
        {L"position-area", checkPositionArea, L"block-start inline-end", true, 0, {}},
        {L"position-area", checkPositionArea, L"self-inline-end center", true, 0, {}},
        {L"position-area", checkPositionArea, L"start end", true, 0, {}},
        {L"position-area", checkPositionArea, L"span-self-start self-end", true, 0, {}},
        // A second keyword that pairs in no family stays for the runner.
        {L"position-area", checkPositionArea, L"left block-start", true, 1, {}},
        {L"position-area", checkPositionArea, L"left right", true, 1, {}},
        {L"position-area", checkPositionArea, L"block-start left", true, 1, {}},
        {L"position-area", checkPositionArea, L"start self-end", true, 1, {}},
        {L"position-area", checkPositionArea, L"left top bottom", true, 1, {}},
        {L"position-area", checkPositionArea, L"middle", false, 0, {}},
        {L"position-area", checkPositionArea, L"10px", false, 0, {}},
    });
}

// The shorthand needs its fallbacks: "most-height" alone fails there, although an order keyword
// alone passes in position-try-order. Within one fallback the flip keywords and the dashed name
// may come in mixed order, but a repeat such as "flip-block flip-block" leaves the second one
// over, and so does a second dashed name. The inset-area note sits at column 21, just past the
// closing parenthesis of a function that is 20 characters long. In position-visibility, "always"
// stands alone, while the other keywords combine in free order without repeats.
TEST(StyleGrammarPosition, TryFallbacksOptionsOrderAndVisibility)
{
    expectCases({
        {L"position-try", checkPositionTry, L"most-width --a, flip-block", true, 0, {}},
        {L"position-try", checkPositionTry, L"none", true, 0, {}},
        {L"position-try", checkPositionTry, L"normal top left", true, 0, {}},
        {L"position-try", checkPositionTry, L"most-height", false, 0, {}},
        {L"position-try-fallbacks", checkPositionTryFallbacks, L"flip-block flip-block", true, 1, {}},
        {L"position-try-fallbacks",
         checkPositionTryFallbacks,
         L"top left, --a flip-inline, flip-start --b",
         true,
         0,
         {}},
        {L"position-try-fallbacks", checkPositionTryFallbacks, L"flip-start flip-inline flip-block --x", true, 0, {}},
        {L"position-try-fallbacks", checkPositionTryFallbacks, L"--a --b", true, 1, {}},
        {L"position-try-fallbacks", checkPositionTryFallbacks, L"flip-all", false, 0, {}},
        {L"position-try-options",
         checkPositionTryOptions,
         L"inset-area(top left), --x flip-block",
         true,
         0,
         {{M::cssInsetAreaFunctionNote, 21}}},
        {L"position-try-options", checkPositionTryOptions, L"none", true, 0, {}},
        {L"position-try-order", checkPositionTryOrder, L"most-inline-size", true, 0, {}},
        {L"position-try-order", checkPositionTryOrder, L"normal", true, 0, {}},
        {L"position-try-order", checkPositionTryOrder, L"most-width --a", true, 1, {}},
        {L"position-try-order", checkPositionTryOrder, L"least-width", false, 0, {}},
        {L"position-visibility", checkPositionVisibility, L"always", true, 0, {}},
        {L"position-visibility", checkPositionVisibility, L"anchors-visible no-overflow", true, 0, {}},
        {L"position-visibility", checkPositionVisibility, L"no-overflow anchors-valid anchors-visible", true, 0, {}},
        {L"position-visibility", checkPositionVisibility, L"always no-overflow", true, 1, {}},
        {L"position-visibility", checkPositionVisibility, L"no-overflow no-overflow", true, 1, {}},
        {L"position-anchor", checkPositionAnchor, L"auto", true, 0, {}},
        {L"position-anchor", checkPositionAnchor, L"--menu", true, 0, {}},
        {L"position-anchor", checkPositionAnchor, L"menu", false, 0, {}},
    });
}

// Prefixed keywords and the running() function pass beside the standard ones, and an unrelated
// keyword fails without a message from the grammar itself.
TEST(StyleGrammarPosition, PositionKeywordsAndRunning)
{
    expectCases({
        {L"position", checkPosition, L"absolute", true, 0, {}},
        {L"position", checkPosition, L"-ms-device-fixed", true, 0, {}},
        {L"position", checkPosition, L"-webkit-sticky", true, 0, {}},
        {L"position", checkPosition, L"running(header)", true, 0, {}},
        {L"position", checkPosition, L"center", false, 0, {}},
    });
}

// Three sticky declarations on one reporter must yield a single note, and all three must still
// match, since the note does not affect the result.
TEST(StyleGrammarPosition, StickyGetsItsCompatibilityNoteOnceADocument)
{
    Rule page("CL", L"p");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(checkPosition(page.declare(L"position", L"sticky")));
    EXPECT_TRUE(checkPosition(page.declare(L"position", L"-webkit-sticky")));
    // This has to be an assertion that ends the test, because the lines below index the first
    // message.
    ASSERT_EQ(page.reporter.ids(), "2014092206");
    const std::string text = narrow(page.reporter.messages[0].text);
    // Searching backwards from position 0 can succeed only at the start of the text, so a result
    // of 0 means the text begins with this sentence.
    EXPECT_EQ(text.rfind("The \"sticky\" value for the \"position\" property is not supported by Internet Explorer", 0),
              0u);
    EXPECT_NE(text.find("some table elements as sticky positioning containers. Visit "), std::string::npos);
    EXPECT_NE(text.find("This message is displayed only once."), std::string::npos);
    EXPECT_EQ(page.reporter.messages[0].column, 1);

    // Without the letter C the same declaration stays silent, so the note depends on the
    // compatibility option.
    Rule off("", L"p");
    checkPosition(off.declare(L"position", L"sticky"));
    EXPECT_EQ(off.reporter.ids(), "");
}

// The absolute note 2012030702 needs both A and W. The zoom note covers absolute and fixed and
// comes in two forms: 2018042501 when W and 3 are both on, and 2018042500 otherwise, so "A3" still
// gives the second form. Note 2024050201 goes with fixed and sticky, but not with the prefixed
// sticky. Without A nothing is said, as "W3" shows.
TEST(StyleGrammarPosition, PositionNotesFollowTheAccessibilityOptions)
{
    struct Case {
        const wchar_t *keyword;
        const char *options;
        const char *ids;
    };
    const Case cases[] = {
        {L"fixed", "A", "2018042500 2024050201"},
        {L"absolute", "A", "2018042500"},
        {L"absolute", "AW", "2012030702 2018042500"},
        {L"absolute", "AW3", "2012030702 2018042501"},
        {L"fixed", "AW3", "2018042501 2024050201"},
        {L"fixed", "A3", "2018042500 2024050201"},
        {L"sticky", "A", "2024050201"},
        {L"relative", "AW3", ""},
        {L"fixed", "W3", ""},
        {L"-webkit-sticky", "A", ""},
    };
    for (const Case &c : cases) {
        // A new rule, and with it a new reporter, for each row keeps one row's notes from using up
        // the limits of the next.
        Rule page(c.options, L"div");
        EXPECT_TRUE(checkPosition(page.declare(L"position", c.keyword)));
        EXPECT_EQ(page.reporter.ids(), c.ids) << narrow(c.keyword) << " " << c.options;
    }
}

// Checks two things on one reporter: a quiet object records nothing, and it does not use up the
// counters either.
TEST(StyleGrammarPosition, PositionNotesStopAtThreeAndSayNothingQuietly)
{
    Rule page("AW3L", L"div");
    StyleObject &quiet = page.declare(L"position", L"absolute");
    quiet.makeQuiet();
    EXPECT_TRUE(checkPosition(quiet));
    EXPECT_EQ(page.reporter.ids(), "");
    // Four declarations with two notes each would give eight ids. Each note stops after its third
    // showing, so six remain, in alternating order. Had the quiet check above been counted, there
    // would be fewer.
    for (int i = 0; i < 4; ++i)
        checkPosition(page.declare(L"position", L"absolute"));
    EXPECT_EQ(page.reporter.ids(), "2012030702 2018042501 2012030702 2018042501 2012030702 2018042501");
    // Index 1 is the second note of the first declaration, the zoom note in its AAA form. The
    // letter L is what adds the sentence with the link.
    EXPECT_EQ(narrow(page.reporter.messages[1].text),
              "Ensure that elements positioned with \"absolute\" or \"fixed\" do not obsure other content when the "
              "page is zoomed to increase text size. [AAA, 1.4.8]. Visit https://www.quillmark.example/?r=SC148 for "
              "more information. This message is displayed up to 3 times.");
}

// The note is about a rule that may reach a link and whose value leaves out the underline. A type
// selector for links counts, with or without a pseudo-class, and so do a bare class and the
// universal selector, since either could match a link. One such selector in a list is enough, as
// "p, *" shows. Both A and W are needed.
TEST(StyleGrammarPosition, LinkUnderlineNoteWhenTheRuleMayApplyToLinks)
{
    struct Case {
        const wchar_t *selectors;
        const char *options;
        const wchar_t *value;
        const char *ids;
    };
    const Case cases[] = {
        {L"a", "AW", L"none", "2012030804"},
        {L"nav a:hover", "AW", L"overline", "2012030804"},
        {L".menu", "AW", L"none", "2012030804"},
        {L"p, *", "AW", L"none", "2012030804"},
        {L"p", "AW", L"none", ""},
        {L"a", "A", L"none", ""},
        {L"a", "AW", L"underline", ""},
    };
    for (const Case &c : cases) {
        Rule page(c.options, c.selectors);
        EXPECT_TRUE(checkTextDecorationLine(page.declare(L"text-decoration-line", c.value)));
        EXPECT_EQ(page.reporter.ids(), c.ids) << narrow(c.selectors) << " " << narrow(c.value);
    }
    // The shorthand keeps the underline wherever its line word stands, and resets it when it has none.
    const Case shorthands[] = {
        {L"a", "AW", L"wavy underline red", ""},
        {L"a", "AW", L"red underline", ""},
        {L"a", "AW", L"dotted currentColor underline", ""},
        {L"a", "AW", L"underline", ""},
        {L"a", "AW", L"none", "2012030804"},
        {L"a", "AW", L"wavy overline", "2012030804"},
        {L"a", "AW", L"red", "2012030804"},
        {L"p", "AW", L"red", ""},
    };
    // The shorthand resets what it does not name. So "red" alone on a link rule gets the note just
    // as "none" does, while "red underline" does not, though its line word comes last.
    for (const Case &c : shorthands) {
        Rule page(c.options, c.selectors);
        EXPECT_TRUE(checkTextDecoration(page.declare(L"text-decoration", c.value)));
        EXPECT_EQ(page.reporter.ids(), c.ids) << narrow(c.selectors) << " " << narrow(c.value);
    }
    // Calls the note function directly, past the grammar, to show that the limit of three is kept
    // in the note itself: four calls leave three ids.
    Rule links("AW", L"a");
    for (int i = 0; i < 4; ++i)
        addLinkUnderlineNote(links.declare(L"text-decoration-line", L"none"));
    EXPECT_EQ(links.reporter.ids(), "2012030804 2012030804 2012030804");
}

// The name may come with or without its leading colon. A, W and 2 together bring the first note,
// and 5 adds the second after it. Inside a supports condition both stay silent, whatever the
// options, because there the selector is being tested for and styles nothing.
TEST(StyleGrammarPosition, FocusNotesOverTheOptions)
{
    struct Case {
        const wchar_t *name;
        const char *options;
        bool inSupports;
        const char *ids;
    };
    const Case cases[] = {
        // every engine has matched :focus-visible since 2022: no support note
        {L"focus-visible", "C", false, ""},
        {L":focus-visible", "CAW2", false, "2012030703"},
        {L"focus", "CAW2", false, "2012030703"},
        {L"focus", "AW25", false, "2012030703 2019122704"},
        {L"focus", "AW", false, ""},
        {L"focus", "A2", false, ""},
        {L"focus", "AW25C", true, ""},
        {L"focus-visible", "CAW25", true, ""},
    };
    for (const Case &c : cases) {
        NoteReporter reporter(c.options);
        // The line and column differ so that a mix-up of the two would show: the notes must carry
        // column 7, not 3.
        const LocStore where(3, 7);
        addFocusPseudoClassNotes(reporter, c.name, &where, c.inSupports);
        EXPECT_EQ(reporter.ids(), c.ids) << narrow(c.name) << " " << c.options;
        for (const RecordedValueMessage &m : reporter.messages)
            EXPECT_EQ(m.column, 7);
    }
    // The location may be null, and the two notes count separately: four calls give three of each,
    // in pairs, and not three in total.
    NoteReporter many("CAW25");
    for (int i = 0; i < 4; ++i)
        addFocusPseudoClassNotes(many, L"focus-visible", nullptr, false);
    EXPECT_EQ(many.ids(), "2012030703 2019122704 2012030703 2019122704 2012030703 2019122704");
}

// The note needs A, W and 1 together. Four calls on one reporter give three notes.
TEST(StyleGrammarPosition, ValidityNoteAtLevelAUpToThreeTimes)
{
    NoteReporter plain("AW1");
    for (int i = 0; i < 4; ++i)
        addValidityPseudoClassNote(plain, nullptr, false);
    EXPECT_EQ(plain.ids(), "2020110200 2020110200 2020110200");
    EXPECT_EQ(narrow(plain.messages[0].text),
              "Ensure that the input control's state is not indicated by color alone so that people who have color "
              "blindness can determine the state. [A, 1.4.1]. This message is displayed up to 3 times.");

    // With reference links on, the note is not the short text plus a link: it also gains an
    // example in parentheses and a sentence of advice. The whole text is therefore compared again,
    // on a reporter of its own.
    NoteReporter linked("AW1L");
    addValidityPseudoClassNote(linked, nullptr, false);
    ASSERT_EQ(linked.ids(), "2020110200");
    EXPECT_EQ(narrow(linked.messages[0].text),
              "Ensure that the input control's state is not indicated by color alone (like green for a valid state or "
              "red for an invalid state) so that people who have color blindness can determine the state. Ensure "
              "that descriptive text and/or an icon are used as an indicator of the input control's state. Visit "
              "https://www.w3.org/TR/UNDERSTANDING-WCAG20/visual-audio-contrast-without-color.html for more "
              "information. [A, 1.4.1]. This message is displayed up to 3 times.");

    // Each string leaves out one of the three required letters, in turn the level, the
    // accessibility switch and the WCAG 2 switch, so dropping a single condition from the check
    // would make one of them speak.
    for (const char *off : {"AW", "W1", "A1"}) {
        NoteReporter reporter(off);
        addValidityPseudoClassNote(reporter, nullptr, false);
        EXPECT_EQ(reporter.ids(), "") << off;
    }
    // The options are sufficient here, so the silence comes from the supports flag alone.
    NoteReporter inSupports("AW1");
    addValidityPseudoClassNote(inSupports, nullptr, true);
    EXPECT_EQ(inSupports.ids(), "");
}

// A space before the parenthesis breaks the function apart. The grammar then reports the space as
// well as the missing list item, both at column 1, and fails. For translate, the third value must
// be a length: "10px 20px 30%" matches its first two values and leaves the percentage over.
TEST(StyleGrammarTransforms, TransformListsAndTheirFunctions)
{
    expectCases({
        {L"transform", checkTransform, L"none", true, 0, {}},
        {L"transform", checkTransform, L"rotate(45deg) translateX(10px)", true, 0, {}},
        {L"transform", checkTransform, L"perspective(100px) rotate3d(1, 0, 0, 10deg) scaleZ(2)", true, 0, {}},
        {L"transform",
         checkTransform,
         L"rotate (45deg)",
         false,
         0,
         {{M::cssFunctionNameSpace, 1}, {M::cssListItemExpected, 1}}},
        {L"transform", checkTransform, L"spin(45deg)", false, 0, {{M::cssListItemExpected, 1}}},
        {L"transform", checkTransform, L"10px", false, 0, {{M::cssListItemExpected, 1}}},
        {L"transform-style", checkGrammarRow, L"preserve-3d", true, 0, {}},
        {L"transform-style", checkGrammarRow, L"3d", false, 0, {}},
        {L"translate", checkTranslate, L"none", true, 0, {}},
        {L"translate", checkTranslate, L"50%", true, 0, {}},
        {L"translate", checkTranslate, L"10px 20px 30px", true, 0, {}},
        {L"translate", checkTranslate, L"10px 20px 30%", true, 1, {}},
        {L"translate", checkTranslate, L"auto", false, 0, {}},
    });
}

// Both runs match, and the difference lies in what is left. With the svg flag off the list ends
// after rotate(), leaving two tokens, the comma and scale(). With it on the comma is stepped over
// and nothing remains.
TEST(StyleGrammarTransforms, ACommaBetweenFunctionsEndsTheListUnlessListsAreLenient)
{
    for (const bool svg : {false, true}) {
        OptionsReporter reporter;
        reporter.svg = svg;
        Declaration d(reporter, L"transform", L"rotate(45deg), scale(2)");
        EXPECT_TRUE(checkTransform(d.style)) << svg;
        EXPECT_EQ(d.style.tokensLeft(), svg ? 0 : 2) << svg;
    }
}

// Two keywords may come in either order, and a length can follow as the depth. In "top 10px" the
// first word is vertical, so the length cannot serve as the second coordinate: the single keyword
// is the longest reading and one token is left. A percentage is no depth, so "10px 20px 30%"
// leaves it over.
TEST(StyleGrammarTransforms, TransformOriginTakesTheLongestReading)
{
    expectCases({
        {L"transform-origin", checkTransformOrigin, L"left top 10px", true, 0, {}},
        {L"transform-origin", checkTransformOrigin, L"top left 5px", true, 0, {}},
        {L"transform-origin", checkTransformOrigin, L"10% 20%", true, 0, {}},
        {L"transform-origin", checkTransformOrigin, L"left 10px 2px", true, 0, {}},
        {L"transform-origin", checkTransformOrigin, L"bottom", true, 0, {}},
        {L"transform-origin", checkTransformOrigin, L"10px 20px 30%", true, 1, {}},
        {L"transform-origin", checkTransformOrigin, L"top 10px", true, 1, {}},
        {L"transform-origin", checkTransformOrigin, L"top top", true, 1, {}},
        {L"transform-origin", checkTransformOrigin, L"middle", false, 0, {}},
    });
}

// Comparing addresses shows whether the tree is shared. Two declarations on one reporter must get
// the same node, and a second reporter must get its own. The first reporter is still alive at that
// point, so a different address cannot be confused with reused memory.
TEST(StyleGrammarTransforms, TheTransformOriginTreeIsBuiltOncePerRun)
{
    OptionsReporter reporter;
    Declaration first(reporter, L"transform-origin", L"left");
    Declaration second(reporter, L"transform-origin", L"right");
    const StyleGrammarNode *tree = &positionTreesOf(first.style).transformOrigin();
    EXPECT_EQ(&positionTreesOf(second.style).transformOrigin(), tree);
    OptionsReporter otherRun;
    Declaration third(otherRun, L"transform-origin", L"left");
    EXPECT_NE(&positionTreesOf(third.style).transformOrigin(), tree);
}

// Nesting far beyond the limit must end in one error, without a chain of follow-up messages from
// the levels on the way out.
TEST(StyleGrammarTransforms, DeeplyNestedArgumentsStopAtTheValueLimitWithOneError)
{
    // Repeats the opening text, adds the inner value and closes with as many parentheses. With
    // "f(", "x" and 2 levels the result is "f(f(x))". The opening text must therefore hold exactly
    // one unclosed parenthesis.
    const auto nested = [](const wchar_t *open, const wchar_t *inner, size_t levels) {
        std::wstring text;
        for (size_t i = 0; i < levels; ++i)
            text += open;
        text += inner;
        return text + std::wstring(levels, L')');
    };
    const std::wstring values[] = {
        L"rotate(1deg) translateX(" + nested(L"calc(1px + ", L"1px", 10000) + L")",
        nested(L"var(--t, ", L"rotate(1deg)", 10000),
    };
    for (const std::wstring &value : values) {
        OptionsReporter reporter;
        StyleRunnerHost host;
        Declaration d(reporter, L"transform", value.c_str());
        // Goes through the runner instead of calling the grammar directly, so messages added
        // around the grammar would be counted too.
        runCheckFunc(host, d.style, checkTransform, 0);
        // The value runs to more than a hundred thousand characters, so a failure prints just its
        // first 40.
        ASSERT_EQ(reporter.messages.size(), 1u) << narrow(value.substr(0, 40));
        EXPECT_EQ(reporter.messages[0].message, M::cssValueTooComplex);
        // The depth count belongs to the reporter and outlives this value. If it did not return to
        // 0 after the early stop, the next value on the same reporter would start part of the way
        // to the limit.
        EXPECT_EQ(reporter.valueDepth().level(), 0);
    }
}
