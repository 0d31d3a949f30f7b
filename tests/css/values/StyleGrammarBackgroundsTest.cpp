// The background grammars: the layer matcher with its duplicates and final layer, the slash
// and size, the clip forms with their notes, the axis positions and the longhands.
#include <gtest/gtest.h>

#include <string>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleObjectQueries.h"

using namespace grammarcases;
using M = CheckMessage;

// A repeated component does not make the grammar fail: it returns true and reports the second
// occurrence. Only a value whose first word fits no component, such as bogus, is refused.
TEST(StyleGrammarBackgrounds, LayersTakeSevenComponentsOnceEachAndReportTheSecond)
{
    // The number after the verdict counts what a taken value leaves unread: 1 for the bogus after
    // url('a'), 2 for the comma and the url() after a layer with a colour. Two boxes are allowed,
    // so only the third is reported, at column 25. In "top left 10px 20px" the first three words
    // form one position, and the 20px at column 15 begins the second.
    expectCases({
        {L"background", checkBackground, L"url('a.png') no-repeat red", true, 0, {}},
        {L"background", checkBackground, L"url('a') 10px 20px / cover fixed padding-box content-box", true, 0, {}},
        {L"background", checkBackground, L"no-repeat repeat", true, 0, {}},
        {L"background", checkBackground, L"rgb(80%, 10%, 10%) url('a.png') no-repeat fixed left top", true, 0, {}},
        {L"background", checkBackground, L"url('a'), right 10px top, none", true, 0, {}},
        // The duplicates, each at its second occurrence; the layer is still taken.
        {L"background", checkBackground, L"no-repeat url('a') no-repeat", true, 0, {{M::cssBackgroundRepeatTwice, 20}}},
        {L"background", checkBackground, L"none none", true, 0, {{M::cssBackgroundImageTwice, 6}}},
        {L"background", checkBackground, L"fixed scroll", true, 0, {{M::cssBackgroundAttachmentTwice, 7}}},
        {L"background", checkBackground, L"red blue", true, 0, {{M::cssBackgroundColorTwice, 5}}},
        {L"background",
         checkBackground,
         L"padding-box content-box border-box",
         true,
         0,
         {{M::cssBackgroundBoxesTwice, 25}}},
        {L"background", checkBackground, L"top left 10px 20px", true, 0, {{M::cssBackgroundPositionTwice, 15}}},
        {L"background", checkBackground, L"url('a') cover", true, 0, {{M::cssBackgroundSizeMisplaced, 10}}},
        // A bad size after "/" is reported there and the rest left over.
        {L"background", checkBackground, L"url('a') 10px / bad", true, 1, {{M::cssBackgroundSizeAfterSlash, 15}}},
        // Only the last layer may hold a colour.
        {L"background", checkBackground, L"red, url('a.png')", true, 2, {{M::cssBackgroundLayerAfterFinal, 4}}},
        {L"background", checkBackground, L"bogus", false, 0, {}},
        {L"background", checkBackground, L"url('a') bogus", true, 1, {}},
    });
}

// The final layer is the one holding the colour, and the message quotes that colour as written.
// The second half uses "none none", which on its own is reported as a doubled image, and adds
// var() to show that the report then stays away.
TEST(StyleGrammarBackgrounds, TheFinalLayerErrorNamesTheColourAndVariablesEndTheDuplicateSearch)
{
    OptionsReporter reporter;
    // The colour stands in the first of two layers, so the comma after it starts a layer that may
    // not follow.
    Declaration d(reporter, L"background", L"url('a') #fff, none");
    EXPECT_TRUE(checkBackground(d.style));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              L"Additional background layers (which start at this comma) must not be specified after the "
              L"<final-bg-layer> layer (the only layer that may contain a <'background-color'> value). The "
              L"<final-bg-layer> has a <'background-color'> that has been defined as \"#fff\".");
    // With var() in the value, no duplicate is searched for.
    OptionsReporter quiet;
    // The reporter is called quiet but the declaration is not: makeQuiet is not called, so the
    // empty message list comes from var() and not from the mode.
    Declaration v(quiet, L"background", L"none none var(--x)");
    EXPECT_TRUE(checkBackground(v.style));
    EXPECT_TRUE(quiet.messages.empty());
}

// One grammar serves three property names, and the name decides both keywords and notes. The -moz-
// form takes padding and refuses padding-box, with the obsolete-prefix note either way; the
// -webkit- form takes text without a note but gets that note for padding-box.
TEST(StyleGrammarBackgrounds, ClipFormsAndTheirNotes)
{
    // Shared by the table below and, as a copy, by the standards-mode cases, so these differ from
    // the table in the one setting changed there.
    Options compat;
    compat.compat = true;
    expectCases(
        {
            {L"background-clip",
             checkBackgroundClip,
             L"padding-box, text, border-box",
             true,
             0,
             {{M::cssBackgroundClipTextPrefix, 14}}},
            {L"background-clip", checkBackgroundClip, L"border-area", true, 0, {{M::cssValueLimitedSupport, 1}}},
            {L"-webkit-background-clip", checkBackgroundClip, L"text", true, 0, {}},
            {L"-webkit-background-clip",
             checkBackgroundClip,
             L"padding-box",
             true,
             0,
             {{M::cssObsoletePrefixedProperty, 1}}},
            {L"-moz-background-clip", checkBackgroundClip, L"padding", true, 0, {{M::cssObsoletePrefixedProperty, 1}}},
            {L"-moz-background-clip",
             checkBackgroundClip,
             L"padding-box",
             false,
             0,
             {{M::cssObsoletePrefixedProperty, 1}}},
            {L"background-origin", checkBackgroundOrigin, L"text", false, 0, {{M::cssListItemExpected, 1}}},
            {L"background", checkBackground, L"text", false, 0, {}},
        },
        compat);
    // In standards-compliant mode text is reported as non-standard, and fails quietly.
    Options standards = compat;
    standards.standards = true;
    // Two messages for one word, both at column 1, with the non-standard one first. The value is
    // still taken, because this run is reporting.
    expectCases({{L"background-clip",
                  checkBackgroundClip,
                  L"text",
                  true,
                  0,
                  {{M::cssValueNonStandard, 1}, {M::cssBackgroundClipTextPrefix, 1}}}},
                standards);
    // The quiet run needs a reporter of its own with the same options applied, because expectCases
    // takes values and not a prepared declaration.
    OptionsReporter reporter;
    apply(reporter, standards);
    Declaration q(reporter, L"background-clip", L"text");
    // The only difference from the row above, which took the same value with the same options; the
    // refusal below is therefore due to being quiet.
    q.style.makeQuiet();
    EXPECT_FALSE(checkBackgroundClip(q.style));
}

// Going through the switches: with accessibility off there is no note, with it on and no WCAG 2
// the general one, with WCAG 2 at level AA the AA one. With WCAG 2 but without level AA nothing is
// said.
TEST(StyleGrammarBackgrounds, TheTextClipAccessibilityNoteFollowsTheLevelChecked)
{
    struct Case {
        // Copied one by one into the reporter's access settings below. The rows leave out
        // combinations such as wcag2 without accessibility, so the test says nothing about those.
        bool accessibility, wcag2, levelAA;
        Said said;
    };
    const Case cases[] = {
        {false, false, false, {}},
        {true, false, false, {{M::cssBackgroundClipTextContrast, 1}}},
        {true, true, true, {{M::cssBackgroundClipTextContrastAA, 1}}},
        {true, true, false, {}},
    };
    for (const Case &c : cases) {
        OptionsReporter reporter;
        reporter.access.accessibility = c.accessibility;
        reporter.access.wcag2 = c.wcag2;
        reporter.access.levelAA = c.levelAA;
        // The word stands twice so that a note given per layer would show up as two entries, where
        // at most one is expected.
        Declaration d(reporter, L"background-clip", L"text, text");
        EXPECT_TRUE(checkBackgroundClip(d.style));
        EXPECT_EQ(said(reporter), c.said);  // once per document
    }
}

// Covers the longhands with compatibility notes on, which is why valid values such as "right 10px"
// carry a message. Each axis takes its own keywords only: top is refused for background-position-x
// and left for background-position-y.
TEST(StyleGrammarBackgrounds, LonghandsAndAxisPositions)
{
    Options compat;
    compat.compat = true;
    // The rows with 1 stop after a good beginning: the third 10px of a size, contain after cover,
    // and the bad after "left /", where background-position reads a slash and reports the size as
    // the background shorthand does. checkBackgroundColor is also run for the color property.
    expectCases(
        {
            {L"background-position-x",
             checkBackgroundPositionAxis,
             L"right 10px",
             true,
             0,
             {{M::cssBackgroundPositionEdgeOffset, 1}}},
            {L"background-position-x", checkBackgroundPositionAxis, L"center, x-end, 5%", true, 0, {}},
            {L"background-position-x", checkBackgroundPositionAxis, L"top", false, 0, {{M::cssListItemExpected, 1}}},
            {L"background-position-y",
             checkBackgroundPositionAxis,
             L"y-start 1em",
             true,
             0,
             {{M::cssBackgroundPositionEdgeOffset, 1}}},
            {L"background-position-y", checkBackgroundPositionAxis, L"left", false, 0, {{M::cssListItemExpected, 1}}},
            {L"background-size", checkBackgroundSize, L"auto 50%, cover", true, 0, {}},
            {L"background-size", checkBackgroundSize, L"10px 10px 10px", true, 1, {}},
            {L"background-size", checkBackgroundSize, L"cover contain", true, 1, {}},
            {L"background-position", checkBackgroundPosition, L"right 10px top, 50% top", true, 0, {}},
            {L"background-position",
             checkBackgroundPosition,
             L"left / bad",
             true,
             1,
             {{M::cssBackgroundSizeAfterSlash, 6}}},
            {L"background-attachment",
             checkBackgroundAttachment,
             L"scroll, local",
             true,
             0,
             {{M::cssBackgroundAttachmentLocal, 9}}},
            {L"background-repeat", checkBackgroundRepeat, L"repeat-x, space round", true, 0, {}},
            // With compatibility notes plus-lighter is noted, under background-blend-mode's id.
            {L"background-blend-mode",
             checkBackgroundBlendMode,
             L"multiply, plus-lighter, luminosity",
             true,
             0,
             {{M::cssBackgroundBlendModePlus, 11}}},
            {L"background-image", checkBackgroundImage, L"none, url('a.png')", true, 0, {}},
            {L"background-color", checkBackgroundColor, L"red", true, 0, {}},
            {L"color", checkBackgroundColor, L"#123", true, 0, {}},
            {L"background-color", checkBackgroundColor, L"none", false, 0, {}},
        },
        compat);
}

// Measures work in counted steps and not in time, so the result does not depend on the machine.
// The same item is repeated 500 and 1,000 times as layers, and 5,000 and 10,000 times as
// positions.
TEST(StyleGrammarBackgrounds, ManyLayersAndPositionsCostStepsInProportion)
{
    // Twice the items cost about twice the steps: no item looks back at earlier ones.
    const auto steps = [](const wchar_t *property, bool (*grammar)(StyleObject &), const wchar_t *item, int count) {
        // Builds the list with a comma before each item but the first, so three items a give "a,
        // a, a".
        std::wstring value;
        for (int i = 0; i < count; ++i)
            value += (i == 0 ? L"" : L", ") + std::wstring(item);
        // The step counter is reached through the reporter, so a new one for each run keeps the
        // counts of the four runs apart.
        OptionsReporter reporter;
        Declaration d(reporter, property, value.c_str());
        // Has to come before the grammar runs: it starts the count for this declaration and is
        // given the number of tokens in the value.
        reporter.valueDepth().beginDeclaration(d.style.tokenCount());
        EXPECT_TRUE(grammar(d.style));
        EXPECT_TRUE(d.style.atEnd());
        // A run that had used up its steps would have been cut short, and its count could not be
        // compared with the others.
        EXPECT_FALSE(reporter.valueDepth().isExhausted());
        return reporter.valueDepth().stepsTaken();
    };
    const uint64_t layers500 = steps(L"background", checkBackground, L"url('a') right 10px top / auto no-repeat", 500);
    const uint64_t layers1000 =
        steps(L"background", checkBackground, L"url('a') right 10px top / auto no-repeat", 1000);
    // The 100 leaves room for costs that do not grow with the list. If 500 layers took 10,000
    // steps, up to 20,100 would pass for 1,000; a matcher that looked back over earlier layers
    // would need nearly four times as many and fail.
    EXPECT_LE(layers1000, 2 * layers500 + 100);
    // Ten times as many items as in the layer runs, each with two edges and two offsets, so
    // looking back within the position list would show up clearly.
    const uint64_t positions5000 = steps(L"background-position", checkBackgroundPosition, L"left 10px top 5px", 5000);
    const uint64_t positions10000 = steps(L"background-position", checkBackgroundPosition, L"left 10px top 5px", 10000);
    EXPECT_LE(positions10000, 2 * positions5000 + 100);
}

// checkBackground returns true for both values, so its verdict alone cannot tell them apart.
// isVarUsed can: it is true once var() is in the value and false for the plain one, whose bogus
// remains an unread leftover.
TEST(StyleGrammarBackgrounds, WhatFollowsAVariableIsLeftToTheVariable)
{
    // var() may stand for any component: the rest of the value is not an error.
    OptionsReporter reporter;
    // The variable stands first, with an image, a position, a size and a repeat after it, so there
    // is something of each kind that it might have to share the layer with.
    Declaration d(reporter, L"background", L"var(--x) url('a.png') top left / 150% no-repeat");
    EXPECT_TRUE(checkBackground(d.style));
    EXPECT_TRUE(isVarUsed(d.style));
    OptionsReporter plain;
    Declaration p(plain, L"background", L"url('a.png') bogus");
    EXPECT_TRUE(checkBackground(p.style));
    EXPECT_FALSE(isVarUsed(p.style));
}
