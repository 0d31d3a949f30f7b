// The accessibility notes on CSS without an engine: each builder's gates over the options, the
// id, type and text it gives, its limit, what it does while quiet, and the calc() unit search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/syntax/StyleSelectorParser.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "engine/MessageTable.h"

namespace {

// Options by letter: A accessibility, W WCAG 2, 2 Level AA, 3 Level AAA, 5 the WCAG 2 option of
// validatorflags3 (with W), M mobile.
StyleAccessibilityOptions optionsFrom(const char *letters)
{
    StyleAccessibilityOptions o;
    // The letters add up in whatever order they come, since |= keeps a flag that an earlier letter
    // set, and a letter without a flag is passed over. "AW53" turns on accessibility, wcag2,
    // wcag2Option512 and levelAAA and leaves levelAA and mobile as they were constructed.
    for (const char *c = letters; *c != 0; ++c) {
        o.accessibility |= *c == 'A';
        o.wcag2 |= *c == 'W';
        o.levelAA |= *c == '2';
        o.levelAAA |= *c == '3';
        o.wcag2Option512 |= *c == '5';
        o.mobile |= *c == 'M';
    }
    return o;
}

// Records each message as "id type" with its text; refuses messages while refuse is set.
class AccessibilityReporter : public RecordingValueReporter {
public:
    // The text is composed at the moment of the report, so links has to be set before the note is
    // added. The message goes into shown before refuse is looked at, so a refused message is
    // recorded too, and a test that refuses has to clear shown before it counts again.
    int32_t report(CheckMessage message, int32_t /*id*/, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const LocStore *where = place.where;
        const MessageTable::Row &row = MessageTable::check(message);
        const StrStore text = composeCheckMessage(message, args, parts, links);
        // A std::wstring must not be built from a null pointer, so a null text becomes an empty
        // one. Column -1 stands for a missing or invalid place and can't be mistaken for a real
        // column.
        shown.push_back({row.msgId, row.type, text.getString() != nullptr ? text.getString() : L"",
                         where != nullptr && where->isValid() ? where->getColumn() : -1});
        return refuse ? notKept : 0;
    }
    StyleAccessibilityOptions accessibilityOptions() const override { return options; }
    // Gives 0 both for a counter that stands at 0 and for one that was never made. A test that
    // must tell these apart looks at counters itself, as the quiet test does.
    int64_t counter(const wchar_t *name) const
    {
        for (const auto &[key, value] : counters)
            if (key == name)
                return value;
        return 0;
    }
    // Joins the recorded messages in the order they came, one space between them. Type 2 is
    // written "w", type 4 "m" and other types "?", so two messages may read "2014101307w
    // 2014101308w"; without messages the result is empty.
    std::string ids() const
    {
        std::string out;
        for (const Shown &s : shown)
            out += (out.empty() ? "" : " ") + std::to_string(s.id) + (s.type == 2 ? "w" : s.type == 4 ? "m" : "?");
        return out;
    }

    struct Shown {
        int32_t id;
        int32_t type;
        std::wstring text;
        int64_t column;
    };
    std::vector<Shown> shown;
    StyleAccessibilityOptions options;
    // Handed to composeCheckMessage. The tests that expect a "Visit" sentence added to the AAA,
    // hover, unit or seizure texts switch it on first.
    bool links = false;
    // Makes report() answer notKept, which tells the note's builder that its message was not
    // taken.
    bool refuse = false;
};

// StyleSelectorParser needs a reporter of its own; this one drops the nesting message, so nothing
// from parsing selectors gets in among the recorded notes.
class SilentParserReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting, size_t, size_t) override {}
};

// Declarations in one rule of the selector list (null: no rule), on one reporter.
struct Rule {
    // Members are destroyed in reverse order, so the declarations in made go before the sheet and
    // the reporter they point to. Keep the reporter declared ahead of them.
    AccessibilityReporter reporter;
    ParsedStyleSheet sheet;
    SilentParserReporter parserReporter;
    StyleRule *rule = nullptr;
    // Owns the declarations and the argument objects alike. Through the unique_ptr the objects
    // stay where they are while the vector grows, so a reference from declare() remains good after
    // later calls.
    std::vector<std::unique_ptr<StyleObject>> made;

    // A null selector list leaves rule null, and the declarations made afterwards then belong to
    // no rule, which the absolute units test uses.
    explicit Rule(const char *options, const wchar_t *selectors = L"p")
    {
        reporter.options = optionsFrom(options);
        if (selectors == nullptr)
            return;
        StrStoreEx source;
        source.setText(selectors, false);
        // The text is moved into the sheet, and the rule points at the sheet's copy. The local
        // source must not be used after this.
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        rule = sheet.addRule();
        rule->source = &kept;
        // The span covers the whole text, from 0 to its length. The parser is given nothing but
        // the rule to find its text by, so source and selector are both set before
        // parseSelectorList runs.
        rule->selector = StyleSpan{0, static_cast<uint32_t>(kept.length())};
        StyleSelectorParser(sheet, parserReporter).parseSelectorList(*rule);
    }
    StyleObject &declare(const wchar_t *property, const wchar_t *value)
    {
        // Each call makes a new object on the one reporter. Limits that hold across declarations
        // can be tested by calling this in a loop, while a mark kept on a single declaration
        // starts out unset.
        made.push_back(std::make_unique<StyleObject>(&reporter));
        StyleObject &style = *made.back();
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
        style.rule = rule;
        style.getTokens();
        return style;
    }
    // The arguments of a function in the declaration's value.
    StyleObject &arguments(StyleObject &declaration, const wchar_t *text)
    {
        // The argument object has an empty property name of its own and reaches the declaration
        // through setOuter. It is this object that is returned, so a note called on it has to look
        // outward for the property.
        StyleObject &args = declare(L"", text);
        setFunctionArgs(args);
        args.setOuter(&declaration);
        return args;
    }
};

// Cuts each wide character down to a char, which is good enough for the ASCII texts here. It
// serves traces and failure output, not comparisons.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

bool endsWith(const std::wstring &text, std::wstring_view end)
{
    // The sizes are compared first because the subtraction is unsigned: with a text of 3
    // characters and an end of 5 it would wrap round to a huge offset, and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(StyleAccessibilityNotes, TheTextNotesFollowTheWcagGateAndLevelAaa)
{
    using Note = void (*)(StyleObject &);
    // Lambdas without captures convert to plain function pointers. That gives the builders that
    // want a token and addThinFontWeightNote, which takes the declaration alone, one common type
    // for the table.
    const Note condensed = [](StyleObject &s) { addCondensedFontNote(s, s.getTokens().front()); };
    const Note italic = [](StyleObject &s) { addItalicTextNote(s, s.getTokens().front()); };
    const Note thin = [](StyleObject &s) { addThinFontWeightNote(s); };
    const Note justified = [](StyleObject &s) { addJustifiedTextNote(s, s.getTokens().front()); };
    const Note lineHeight = [](StyleObject &s) { addLineHeightNote(s, s.getTokens().front()); };
    struct Case {
        const char *name;
        Note note;
        const wchar_t *value;
        const char *options;
        const char *shown;  // "id type", empty: nothing
    };
    // Condensed and italic text are gated on the WCAG 2 option of validatorflags3, the others on
    // WCAG 2 checking; with the gate on, only Level AAA shows them, with the AAA id.
    const Case cases[] = {
        {"condensed off", condensed, L"condensed", "W5", ""},
        {"condensed", condensed, L"condensed", "A", "2022110500m"},
        {"condensed WCAG 2 without its option", condensed, L"condensed", "AW3", "2022110500m"},
        {"condensed AA", condensed, L"condensed", "AW5", ""},
        {"condensed AAA", condensed, L"condensed", "AW53", "2022110501w"},
        {"italic", italic, L"italic", "A", "2021091002m"},
        {"italic AAA", italic, L"italic", "AW53", "2021091003w"},
        {"thin off", thin, L"100", "W", ""},
        {"thin", thin, L"300", "A", "2019031600w"},
        {"thin 1", thin, L"1", "A", "2019031600w"},
        {"thin fraction", thin, L"100.5", "A", "2019031600w"},
        {"thin 301", thin, L"301", "A", ""},
        {"thin 0", thin, L"0", "A", ""},
        {"thin keyword", thin, L"lighter", "A", ""},
        {"thin WCAG 2 AA", thin, L"100", "AW2", ""},
        {"thin AAA without the option", thin, L"100", "AW3", "2019031601w"},
        {"justified without accessibility", justified, L"justify", "", "2018042502m"},
        {"justified AAA", justified, L"justify", "AW3", "2018042503w"},
        {"line height", lineHeight, L"1.2", "A", "2019031800m"},
        {"line height off", lineHeight, L"1.2", "W3", ""},
        {"line height AA", lineHeight, L"1.2", "AW2", ""},
        {"line height AAA", lineHeight, L"1.2", "AW3", "2019031801w"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new Rule for each case starts the counters afresh; with a shared one, earlier rows
        // would use up the limit of three for later ones.
        Rule r(c.options);
        // The property is just "x": these builders go by the value and the options and leave it to
        // their caller to pick the right property.
        c.note(r.declare(L"x", c.value));
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }
}

TEST(StyleAccessibilityNotes, ATextNoteCountsEvenWhenLevelAaaHidesItAndStopsAtThree)
{
    // WCAG 2 is on with Level AA and without AAA, so neither call shows a message, yet the counter
    // goes to 2. The count is taken before the level decides about showing.
    Rule hidden("AW2");
    for (int i = 0; i < 2; ++i)
        addThinFontWeightNote(hidden.declare(L"font-weight", L"200"));
    EXPECT_EQ(hidden.reporter.ids(), "");
    EXPECT_EQ(hidden.reporter.counter(L"css_font_weight_too_thin_acc_msgcount"), 2);

    Rule shown("A");
    // Five declarations against a limit of three: the first three are shown and the last two are
    // dropped without a message.
    for (int i = 0; i < 5; ++i) {
        StyleObject &declaration = shown.declare(L"font-style", L"italic");
        addItalicTextNote(declaration, declaration.getTokens().front());
    }
    EXPECT_EQ(shown.reporter.ids(), "2021091002m 2021091002m 2021091002m");
    ASSERT_FALSE(shown.reporter.shown.empty());
    // The sentence about the limit is part of the first message already and does not wait until
    // the limit is reached.
    EXPECT_TRUE(endsWith(shown.reporter.shown[0].text, L"to read. This message is displayed up to 3 times."));
}

TEST(StyleAccessibilityNotes, TheAaaTextsCarryTheirWordAndReferenceWhileLinksAreOn)
{
    Rule r("AW53");
    r.reporter.links = true;
    StyleObject &text = r.declare(L"text-align", L"justify");
    addJustifiedTextNote(text, text.getTokens().front());
    StyleObject &stretch = r.declare(L"font-stretch", L"condensed");
    addCondensedFontNote(stretch, stretch.getTokens().front());
    ASSERT_EQ(r.reporter.shown.size(), 2u);
    // The parts come in a fixed order: the note, the bracket with level and reference, the "Visit"
    // sentence, and the limit last. Comparing the end of the text checks that order without
    // repeating the whole note.
    EXPECT_TRUE(endsWith(r.reporter.shown[0].text,
                         L"dyslexia. [AAA, 1.4.8; G169]. Visit https://www.w3.org/TR/WCAG20-TECHS/G169.html for "
                         L"more information. This message is displayed up to 3 times."))
        << narrow(r.reporter.shown[0].text);
    // The condensed note has the same level and criterion as the justified one but no technique
    // after them, so its bracket closes right behind 1.4.8.
    EXPECT_NE(r.reporter.shown[1].text.find(L"dyslexia. [AAA, 1.4.8]. Visit "), std::wstring::npos);
    // At the token.
    EXPECT_EQ(r.reporter.shown[0].column, 1);
}

TEST(StyleAccessibilityNotes, HoverGivesTheMobileAndTheAccessibilityNoteFromOneCounterStep)
{
    struct Case {
        const char *options;
        const char *shown;
    };
    const Case cases[] = {
        {"", ""}, {"W5", ""}, {"M", "2014101307w"}, {"A", "2014101308w"}, {"MA", "2014101307w 2014101308w"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        AccessibilityReporter reporter;
        reporter.options = optionsFrom(c.options);
        // Three calls against a limit of one. With both options on, the mobile message comes
        // before the accessibility one, and the pair as a whole is given once.
        for (int i = 0; i < 3; ++i)
            addHoverNote(reporter, nullptr);
        EXPECT_EQ(reporter.ids(), c.shown);
    }
    // Many :hover selectors: one counter step each, and still one pair of messages.
    AccessibilityReporter many;
    many.options = optionsFrom("MA");
    many.links = true;
    for (int i = 0; i < 100000; ++i)
        addHoverNote(many, nullptr);
    EXPECT_EQ(many.ids(), "2014101307w 2014101308w");
    // The counter goes on past the limit: 100000 calls leave it at 100000 although two messages
    // were shown. A step for each message of the pair would have given 200000.
    EXPECT_EQ(many.counter(L"css_hover_pseudoclass_mobile_and_access_msgcount"), 100000);
    EXPECT_TRUE(endsWith(many.shown[1].text, L"only visible by hovering. Visit "
                                             L"https://developer.mozilla.org/en-US/docs/Web/CSS/:hover for more "
                                             L"information. This message is displayed only once."));
}

TEST(StyleAccessibilityNotes, AbsoluteUnitsAreNotedForTextContainersAtLevelAa)
{
    struct Case {
        const char *options;
        const wchar_t *selectors;  // null: no rule
        const char *shown;
    };
    // The note is held back when every selector in the list ends in img, in any case. "div > IMG,
    // p" still gives it because p can hold text, and "img, a > img" does not. Without a rule there
    // is no selector to excuse the declaration, so the note is given. Accessibility, WCAG 2 and
    // Level AA must all be on.
    const Case cases[] = {
        {"AW2", L"p", "2012031600m"},
        {"AW2", L"div > IMG, p", "2012031600m"},
        {"AW2", L"img, a > img", ""},
        {"AW2", L"IMG", ""},
        {"AW", L"p", ""},
        {"W2", L"p", ""},
        {"AW2", nullptr, "2012031600m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + (c.selectors ? narrow(c.selectors) : "none"));
        Rule r(c.options, c.selectors);
        addAbsoluteUnitsNote(r.declare(L"width", L"300px"));
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }
    Rule r("AW2");
    r.reporter.links = true;
    // Four declarations, three messages: the limit runs over the reporter and not over a single
    // declaration.
    for (int i = 0; i < 4; ++i)
        addAbsoluteUnitsNote(r.declare(L"width", L"300px"));
    EXPECT_EQ(r.reporter.ids(), "2012031600m 2012031600m 2012031600m");
    EXPECT_TRUE(endsWith(r.reporter.shown[0].text,
                         L"[AAA, 1.4.8; G146]. Visit https://www.w3.org/TR/WCAG20-TECHS/C28.html and "
                         L"https://www.w3.org/TR/WCAG20-TECHS/G146.html for more information. This message is "
                         L"displayed up to 3 times."));
}

TEST(StyleAccessibilityNotes, TheCalcUnitSearchFindsARelativeUnitOnlyAfterADigit)
{
    struct Case {
        const wchar_t *text;
        bool relative;
    };
    // The unit tried first decides, not the one furthest left. In "1vh + var(--rem)" the search
    // finds "rem" at index 12 behind a hyphen, goes on from index 14, and never returns to the
    // "vh" at index 1. In "var(--rem) + 1vh" it passes "rem" at index 6 and then finds "vh" at
    // index 14 behind the digit.
    const Case cases[] = {
        {L"1rem + 2px", true},
        {L"10px + 2px", false},
        {L"2EM * 3", true},
        {L"100% - 1.5vw", true},
        {L"em + 2px", false},
        {L"var(--em) * 2px", false},  // after a hyphen
        {L"var(--em) + 2em", true},   // the search goes on past the first
        {L"var(--rem) + 1vh", true},
        {L"1vh + var(--rem)", false},  // "rem" is tried first and the search goes on past "1vh"
        {L"3cqmin", true},
        {L"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calcTextHasRelativeUnit(c.text), c.relative) << narrow(c.text);

    // The same answers as the search written plainly, on texts pieced together from units, digits
    // and other characters.
    const auto plainSearch = [](std::wstring text) {
        // The order is part of the answer: longer units stand before the shorter ones they
        // contain. In "1lvmax", "lvmax" is found at index 1, behind the digit. Were "vmax" tried
        // first, it would be found at index 2 behind the "l", and the search would go on from
        // index 4 and miss the unit.
        static const wchar_t *const units[] = {
            L"lvmax", L"lvmin", L"svmax", L"svmin", L"dvmax", L"dvmin", L"cqmax", L"cqmin", L"rcap", L"vmin", L"vmax",
            L"rem",   L"rlh",   L"lvh",   L"lvw",   L"svh",   L"svw",   L"dvh",   L"dvw",   L"lvb",  L"lvi",  L"svb",
            L"svi",   L"dvb",   L"dvi",   L"cqw",   L"cqh",   L"cqi",   L"cqb",   L"cap",   L"rch",  L"rex",  L"ric",
            L"ch",    L"em",    L"ex",    L"ic",    L"lh",    L"vh",    L"vw",    L"vi",    L"vb"};
        // Folds A to Z and nothing else, so the result does not depend on the locale.
        for (wchar_t &ch : text)
            ch = ch >= L'A' && ch <= L'Z' ? ch + 32 : ch;
        for (size_t position = 0;;) {
            size_t found = std::wstring::npos;
            // Stops at the first unit in the table that occurs anywhere from position on. If none
            // does, found keeps the npos of the last try, which ends the search below.
            for (const wchar_t *unit : units)
                if ((found = text.find(unit, position)) != std::wstring::npos)
                    break;
            if (found == std::wstring::npos)
                return false;
            // A unit at index 0 has no character before it, so found is checked before text[found
            // - 1] is read.
            if (found > 0 && text[found - 1] >= L'0' && text[found - 1] <= L'9')
                return true;
            // Steps on by two, the length of the shortest units, so the search moves forward at
            // every hit and position can't pass the end of the text.
            position = found + 2;
        }
    };
    // Pieces can join into units across their borders, "cq" and "min" into "cqmin" for instance,
    // and "vH" brings in the case folding.
    const wchar_t *const pieces[] = {L"1", L"-", L"em", L"vH", L"rem", L"px", L" ", L"x", L"lvmax", L"cq", L"min"};
    // A fixed seed gives the same 2000 texts on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t seed = 12345;
    for (int n = 0; n < 2000; ++n) {
        std::wstring text;
        for (int k = 0; k < 8; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Takes the upper half of the seed, because the low bits of a generator of this kind
            // repeat after a short cycle.
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
        ASSERT_EQ(calcTextHasRelativeUnit(text), plainSearch(text)) << narrow(text);
    }

    // A megabyte of unit names not preceded by a digit, then one that is.
    std::wstring big;
    // The block has 9 characters, so the loop ends at 1000008. The plain search is not run on this
    // text: at each hit it would scan the whole rest for every absent unit, work that grows with
    // the square of the length.
    while (big.size() < 1000000)
        big += L"-em x-vh ";
    EXPECT_FALSE(calcTextHasRelativeUnit(big));
    // The one unit behind a digit stands at the very end, so the answer is right only if the
    // search gets past all the others.
    EXPECT_TRUE(calcTextHasRelativeUnit(big + L"2em"));
}

TEST(StyleAccessibilityNotes, TheCalcNoteIsForFontSizesWithoutARelativeUnit)
{
    struct Case {
        const char *options;
        const wchar_t *property;
        const wchar_t *arguments;
        bool attribute;
        const char *shown;
    };
    // The first row has all it needs: accessibility, WCAG 2, its option, Level AA, a font property
    // and no relative unit. Each of the later rows without a message takes away one of these or
    // makes the value an attribute's. "FONT" shows that the shorthand counts as well, in any case.
    const Case cases[] = {
        {"AW52", L"font-size", L"10px + 2px", false, "2020111104w"},
        {"AW52", L"FONT", L"10px + 2px", false, "2020111104w"},
        {"AW52", L"font-size", L"1rem + 2px", false, ""},
        {"AW52", L"width", L"10px + 2px", false, ""},
        {"AW52", L"font-size", L"10px + 2px", true, ""},
        {"AW2", L"font-size", L"10px + 2px", false, ""},
        {"AW5", L"font-size", L"10px + 2px", false, ""},
        {"W52", L"font-size", L"10px + 2px", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + narrow(c.property) + " " + narrow(c.arguments));
        Rule r(c.options);
        // The value here is a mere placeholder. The text that is searched for units belongs to the
        // argument object made below.
        StyleObject &declaration = r.declare(c.property, L"calc(...)");
        if (c.attribute)
            declaration.setAttributeValue();
        // The builder gets the arguments, whose own property name is empty. The property and the
        // attribute flag that decide the rows above are set on the outer declaration.
        addCalcFontSizeNote(r.arguments(declaration, c.arguments));
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }
}

TEST(StyleAccessibilityNotes, TheViewportNoteComesOncePerDeclarationAndARefusedOneGivesItsCountBack)
{
    struct Case {
        const char *options;
        const char *shown;
    };
    const Case cases[] = {{"AW2", "2023120501w"}, {"AW", ""}, {"W2", ""}, {"A2", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        Rule r(c.options);
        StyleObject &declaration = r.declare(L"font-size", L"5vw");
        // Two calls on the same declaration give one message, because a message that was kept
        // marks the declaration with its id.
        addViewportFontSizeNote(declaration);
        addViewportFontSizeNote(declaration);
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }

    Rule r("AW2");
    r.reporter.refuse = true;
    StyleObject &refused = r.declare(L"font-size", L"5vw");
    // Each refused try takes its count back and leaves the declaration unmarked. If the counts
    // stayed, the counter would stand at 4, past the limit of three, and the new declarations
    // below would get no message.
    for (int i = 0; i < 4; ++i)
        addViewportFontSizeNote(refused);
    EXPECT_EQ(r.reporter.counter(L"css_viewportunit_font_size_access_msgcount"), 0);
    EXPECT_FALSE(refused.hasIssuedMessage(kViewportFontSizeNoteId));
    r.reporter.refuse = false;
    // The refused messages were recorded as well and would otherwise be counted among the ones
    // expected next.
    r.reporter.shown.clear();
    for (int i = 0; i < 5; ++i)
        addViewportFontSizeNote(r.declare(L"font-size", L"5vw"));
    EXPECT_EQ(r.reporter.ids(), "2023120501w 2023120501w 2023120501w");
    EXPECT_EQ(r.reporter.counter(L"css_viewportunit_font_size_access_msgcount"), 5);
}

TEST(StyleAccessibilityNotes, AnOutlineRemovedWhereFocusIsUsedGivesOnlyTheFocusNote)
{
    struct Case {
        const char *options;
        const wchar_t *selectors;
        const char *shown;  // for six removals
    };
    // A single selector with :focus, in any case, is enough to turn the note into the focus one;
    // :focus-visible does not count as :focus. WCAG 2 picks the id ending in 1 and accessibility
    // alone the one ending in 2, both up to five times. Without accessibility the plain message
    // comes once, whatever the selector.
    const Case cases[] = {
        {"A", L"a:focus", "2019043002w 2019043002w 2019043002w 2019043002w 2019043002w"},
        {"AW", L"p, a:FOCUS", "2019043001w 2019043001w 2019043001w 2019043001w 2019043001w"},
        {"A", L"p", "2014022002w 2014022002w 2014022002w 2014022002w 2014022002w"},
        {"AW", L"a:focus-visible", "2014022001w 2014022001w 2014022001w 2014022001w 2014022001w"},
        {"", L"a:focus", "2014022000m"},
        {"W5", L"p", "2014022000m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + narrow(c.selectors));
        Rule r(c.options, c.selectors);
        for (int i = 0; i < 6; ++i) {
            StyleObject &declaration = r.declare(L"outline", L"none");
            addOutlineRemovalNote(declaration, declaration.getTokens().front());
        }
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }
}

TEST(StyleAccessibilityNotes, TheOutlineTextsSplitTheStatementAndKeepTheirWords)
{
    struct Case {
        const char *options;
        const wchar_t *selectors;
        const wchar_t *end;
    };
    // links stays off here, yet the focus texts have their "Visit" sentence, so it belongs to the
    // message itself. The WCAG 2 option adds the second bracket, 1.4.11, and without WCAG 2 there
    // is no bracket at all.
    const Case cases[] = {
        {"AW5", L"a:focus",
         L"sufficiently visible. Visit https://www.w3.org/WAI/WCAG21/Techniques/failures/F78 for more information. "
         L"[AA, 2.4.7] [AA, 1.4.11]. This message is displayed up to 5 times."},
        {"AW", L"a:focus", L"for more information. [AA, 2.4.7]. This message is displayed up to 5 times."},
        {"A", L"a:focus",
         L"Visit https://www.w3.org/WAI/WCAG21/Techniques/failures/F78 for more information. This "
         L"message is displayed up to 5 times."},
        {"AW", L"p", L"loss of accessibility. [AA, 2.4.7]. This message is displayed up to 5 times."},
        {"", L"p", L"loss of accessibility. This message is displayed only once."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + narrow(c.selectors));
        Rule r(c.options, c.selectors);
        StyleObject &declaration = r.declare(L"outline-style", L"none");
        addOutlineRemovalNote(declaration, declaration.getTokens().front());
        ASSERT_EQ(r.reporter.shown.size(), 1u);
        EXPECT_TRUE(endsWith(r.reporter.shown[0].text, c.end)) << narrow(r.reporter.shown[0].text);
    }
    Rule r("");
    StyleObject &declaration = r.declare(L"outline", L"0");
    addOutlineRemovalNote(declaration, declaration.getTokens().front());
    ASSERT_EQ(r.reporter.shown.size(), 1u);
    // rfind with position 0 can match nowhere but at the start, so the result 0 means that the
    // text begins with these words. The "||" between the statement and the explanation stays in
    // the text.
    EXPECT_EQ(r.reporter.shown[0].text.rfind(L"Removing the browser's default focus style may be harmful for "
                                             L"accessibility. ||The default focus style can by removed by using",
                                             0),
              0u);
    // The focus note stands at the end of the token.
    Rule focus("A", L":focus");
    StyleObject &wide = focus.declare(L"outline", L"none");
    addOutlineRemovalNote(wide, wide.getTokens().front());
    ASSERT_EQ(focus.reporter.shown.size(), 1u);
    // "none" fills columns 1 to 4, so its end is column 5, one past the last letter.
    EXPECT_EQ(focus.reporter.shown[0].column, 5);
}

TEST(StyleAccessibilityNotes, TheSeizureNoteSkipsNoneAndComesOnce)
{
    struct Case {
        const char *options;
        const wchar_t *property;
        const wchar_t *value;
        const char *shown;
    };
    // "none" is recognised in any case and with spaces around it. For other values accessibility
    // and WCAG 2 are both needed.
    const Case cases[] = {
        {"AW", L"transition", L"none", ""},
        {"AW", L"animation-name", L" NONE ", ""},
        {"AW", L"transition", L"opacity 1s", "2013032200m"},
        {"AW", L"animation", L"spin 2s", "2013032200m"},
        {"A", L"transition", L"opacity 1s", ""},
        {"W", L"transition", L"opacity 1s", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + narrow(c.property) + " " + narrow(c.value));
        Rule r(c.options);
        addAnimationSeizureNote(r.declare(c.property, c.value));
        // This is a second declaration, not the same one again, so the single message comes from
        // the limit on the reporter.
        addAnimationSeizureNote(r.declare(c.property, c.value));
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }
    // The reference follows the WCAG 2 option of validatorflags3.
    for (const char *options : {"AW5", "AW"}) {
        Rule r(options);
        r.reporter.links = true;
        addAnimationSeizureNote(r.declare(L"transition-property", L"opacity"));
        ASSERT_EQ(r.reporter.shown.size(), 1u);
        // The comparison goes through std::string because comparing two const char pointers would
        // compare addresses and not letters.
        const bool wcag21 = std::string(options) == "AW5";
        EXPECT_TRUE(endsWith(r.reporter.shown[0].text,
                             std::wstring(L"minimized non-essential motion. Visit https://www.w3.org/TR/") +
                                 (wcag21 ? L"WCAG21/#seizures-and-physical-reactions" : L"WCAG20/#seizure") +
                                 L" for more information. This message is displayed only once."))
            << narrow(r.reporter.shown[0].text);
    }
}

TEST(StyleAccessibilityNotes, TheScaleNoteNeedsTheOptionAndLevelAaa)
{
    struct Case {
        const char *options;
        const char *shown;
    };
    // Each row after the first lacks one of the four options the note needs. The first row makes
    // four calls and stops at three messages.
    const Case cases[] = {{"AW53", "2020111103m 2020111103m 2020111103m"}, {"AW3", ""}, {"AW5", ""}, {"W53", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        Rule r(c.options);
        for (int i = 0; i < 4; ++i)
            addScaleAnimationNote(r.arguments(r.declare(L"transform", L"scale(2)"), L"2"));
        EXPECT_EQ(r.reporter.ids(), c.shown);
    }
}

TEST(StyleAccessibilityNotes, NothingIsSaidOrCountedWhileQuiet)
{
    // Every option is on, so no option gate can be what keeps the builders silent.
    Rule r("AMW532");
    std::vector<void (*)(StyleObject &)> notes = {
        addAbsoluteUnitsNote,
        addThinFontWeightNote,
        addViewportFontSizeNote,
        addAnimationSeizureNote,
        addScaleAnimationNote,
        addCalcFontSizeNote,
        [](StyleObject &s) { addCondensedFontNote(s, s.getTokens().front()); },
        [](StyleObject &s) { addItalicTextNote(s, s.getTokens().front()); },
        [](StyleObject &s) { addJustifiedTextNote(s, s.getTokens().front()); },
        [](StyleObject &s) { addLineHeightNote(s, s.getTokens().front()); },
        [](StyleObject &s) { addOutlineRemovalNote(s, s.getTokens().front()); },
    };
    for (auto note : notes) {
        StyleObject &declaration = r.declare(L"font-size", L"100");
        // The guard has to be a named variable: it lasts until the end of the loop body and so
        // covers the call below, while a temporary would be gone before the note ran.
        StyleObjectQuietGuard quiet(declaration);
        note(declaration);
    }
    EXPECT_EQ(r.reporter.ids(), "");
    // Stricter than asking for zeros: a quiet declaration must not even make a counter, let alone
    // use up part of a limit that a later real pass needs.
    EXPECT_TRUE(r.reporter.counters.empty());
}
