// The colour functions read from one value token: the quiet verdicts of every syntax, the
// colour computed for the contrast checks, the range errors and separator messages where the
// value stays valid while reporting, the notes on the forms used, every syntax text with and
// without reference links, the relative form and its nesting limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StyleRecognisers.h"
#include "tests/css/values/StyleValueTestSupport.h"
#include "vocab/ColorClass.h"

namespace {

using M = CheckMessage;

// What one run of the recogniser leaves. messages, texts and columns are parallel: the same index
// in the three lists belongs to the same message, and the tests rely on that when they look up a
// text or column by message.
struct ColourRun {
    bool accepted = false;
    // -1 means that no colour was computed. A function can be accepted and still leave -1, as the
    // contrast table shows for lab() and color().
    int32_t colour = -1;
    std::vector<M> messages;
    std::vector<std::wstring> texts;
    std::vector<int64_t> columns;
};

// Tests set these by name, as in {.links = true, .compat = true}. Designated initialisers have to
// follow the order of declaration, so moving a member can break the calls that set two of them.
struct Options {
    bool quiet = false;
    bool links = false;
    bool compat = false;
};

// The value's one token through the colour recogniser, as a property grammar asks for <color>.
ColourRun runColour(const std::wstring &value, Options options = {})
{
    // links and compat are settings of the reporter, while quiet belongs to the style object. The
    // reporter is given a list to collect colours in, and the results are copied into the returned
    // record because reporter, list and object end with this function.
    NotesReporter reporter;
    reporter.links = options.links;
    reporter.compat = options.compat;
    std::vector<StyleColorUse> colours;
    reporter.colorList = &colours;
    StyleObject style(&reporter);
    style.setValue(placedText(value.c_str()));
    style.setQuiet(options.quiet);
    ColourRun run;
    // A value without tokens returns the untouched record: not accepted, colour -1 and no
    // messages.
    const StyleValueToken *token = style.nextToken();
    if (token == nullptr)
        return run;
    run.accepted = recogniseToken(style, *token, StyleTokenRecogniser::color, nullptr, styleRecogniseReport);
    // The last entry is taken, so if a run records several colours, the latest one counts.
    if (!colours.empty())
        run.colour = colours.back().value;
    for (const RecordedValueMessage &m : reporter.messages) {
        run.messages.push_back(m.message);
        run.texts.push_back(m.text);
        run.columns.push_back(m.column);
    }
    return run;
}

// Quiet is what makes the verdict strict: the same syntax fault that gives false here is accepted
// with a message when the run may report.
bool quietlyValid(const wchar_t *value)
{
    return runColour(value, {.quiet = true}).accepted;
}

// A quiet run has no way to tell of a fault except its verdict, so faulty syntax has to give
// false. "rgb(255,0%,0)" is refused here, while the reporting test below accepts it with a
// message. Numbers out of range are no syntax fault: they are clamped and stay valid in both
// modes.
TEST(StyleColorFunctions, QuietVerdictsOfEverySyntax)
{
    struct Case {
        const wchar_t *value;
        bool valid;
    };
    const Case cases[] = {
        // rgb(): comma, space, slash and alpha; integers and percentages are not mixed.
        {L"rgb(255,0,0)", true},
        {L"rgb(100%,0%,0%)", true},
        {L"rgb(255 0 0)", true},
        {L"rgb(255 0 0 / 50%)", true},
        {L"rgba(255,0,0,0.5)", true},
        {L"rgb( 1 , 2 , 3 )", true},
        {L"rgb(/*a*/1/*b*/2/*c*/3)", true},
        {L"rgb(255,0%,0)", false},
        {L"rgb(255,0,0,)", false},
        {L"rgb(255,0)", false},
        {L"rgb(1,2 3)", false},
        {L"rgb(1 2,3)", false},
        {L"rgb(1 2 3 4)", false},
        {L"rgb(256,0,0)", true},  // out of range: clamped
        {L"rgb(1e3,0,0)", true},
        {L"rgb(-5,0,0)", true},
        {L"rgb(120%,0%,0%)", true},
        {L"rgba(255,0,0,1.5)", true},
        {L"rgba(255,0,0,150%)", true},
        {L"rgb(10px,0,0)", false},
        // none forces the space syntax; a comma syntax refuses it.
        {L"rgb(none 0 0)", true},
        {L"rgb(0, none, 0)", false},
        {L"rgb(nonezero 0 0)", false},
        // Math functions in place of a value: "(" within the first six characters.
        {L"rgb(calc(10 + 5) 0 0)", true},
        {L"rgb(clamp(0, 5, 9) 0 0)", true},
        {L"rgb(calcxx(1) 0 0)", false},
        // The relative form and its channel keywords, in either case.
        {L"rgb(from red r g b)", true},
        {L"rgb(from red R G B / alpha)", true},
        {L"rgb(from red rr g b)", false},
        {L"rgb(from red alphax g b)", false},
        {L"rgb(from red calc(r * 2) g b)", true},
        {L"rgb(r g b)", false},
        {L"hsl(from red h s l / alpha)", true},
        {L"hwb(from red h w b)", true},
        {L"lab(from red l a b)", true},
        {L"oklch(from red l c h)", true},
        {L"rgb(fromage 0 0)", false},
        {L"rgb(from foo r g b)", false},
        // hsl(): percentages required in comma syntax; hue units.
        {L"hsl(120, 100%, 50%)", true},
        {L"hsl(120, 100, 50)", false},
        {L"hsl(120 100 50)", true},
        {L"hsl(1.5turn 50% 50%)", true},
        {L"hsl(90DEG 50% 50% / 0.5)", true},
        {L"hsl(90foo 50% 50%)", false},
        {L"hsla(120,100%,50%,.3)", true},
        {L"hsl(120 150% 50%)", true},  // clamped
        {L"hsl()", false},
        // The space-only functions.
        {L"hwb(120 30% 20%)", true},
        {L"hwb(120 30 20)", true},
        {L"hwb(120 30% 20 / 0.5)", true},
        {L"hwb(120 30 foo)", false},
        {L"hwb(120, 30, 20)", false},
        {L"lab(50% 20 30)", true},
        {L"lab(-10 20 30)", true},  // clamped
        {L"lab(50 200 30)", true},
        {L"lab(50% 20 30 / 0.5)", true},
        {L"lab(50% 20 30 0.5)", false},
        {L"lab(50% 20 30 /)", false},
        {L"lab(50%,20,30)", false},
        {L"lab(50%/**/20 30)", false},
        {L"lch(50% 30 120deg)", true},
        {L"oklab(1.2 0 0)", true},
        {L"oklch(0.5 0.6 120)", true},
        {L"oklab(none 0 0)", true},
        // color(): colour spaces, percentage channels.
        {L"color(srgb 1 0 0)", true},
        {L"color(srgb 100% 0% 0%)", true},
        {L"color(display-p3 1 0 0 / 50%)", true},
        {L"color(foo 1 0 0)", false},
        {L"color(\"srgb\" 1 0 0)", false},
        {L"color(from red srgb r g b)", true},
        {L"color(from red xyz X y Z)", true},
        {L"color(from red xyz r g b)", false},
        {L"color()", false},
        // Handed to the dispatcher: colours here.
        {L"color-mix(in srgb, red, blue)", true},
        {L"light-dark(red, blue)", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quietlyValid(c.value), c.valid) << std::wstring(c.value);
}

// The colour is packed as 0xRRGGBB. A percentage is scaled to 255 and rounded, a decimal number is
// cut: 50% is 127.5 and becomes 0x80, while 12.5 becomes 0x0C. Values that are clamped give the
// colour of the clamped value, so 256 and 1e3 both end as 0xFF.
TEST(StyleColorFunctions, ColourValuesForTheContrastCheck)
{
    struct Case {
        const wchar_t *value;
        int32_t colour;
    };
    // Rows that call hslToRgb or hwbToRgb test the reading of the arguments, not the conversion:
    // 0.5turn has to arrive as 180 degrees, and 30% and 30 in hwb() both as 0.3. The rows with -1
    // have to be accepted all the same; none, calc() and the relative form leave a channel without
    // a fixed number.
    const Case cases[] = {
        {L"rgb(255,0,0)", 0xFF0000},
        {L"rgb(100% 50% 0%)", 0xFF8000},
        {L"rgba(1,2,3,1)", 0x010203},
        {L"rgb(12.5,0,0)", 0x0C0000},  // the integer part
        {L"rgb(256,0,0)", 0xFF0000},   // clamped
        {L"rgb(1e3,0,0)", 0xFF0000},
        {L"rgb(-5,0,0)", 0x000000},
        {L"rgb(120%,0%,0%)", 0xFF0000},
        {L"hsl(120,100%,50%)", 0x00FF00},
        {L"hsl(0.5turn 100% 50%)", hslToRgb(180, 1, 0.5)},
        {L"hwb(120 30% 20%)", hwbToRgb(120, 0.3, 0.2)},
        {L"hwb(120 30 20)", hwbToRgb(120, 0.3, 0.2)},
        {L"oklab(1.2 0 0)", 0xFFFFFF},
        {L"oklch(0 0 0)", 0x000000},
        {L"lab(50% 0 0)", -1},
        {L"color(srgb 1 0 0)", -1},
        {L"rgb(from red r g b)", -1},
        {L"rgb(none 0 0)", -1},
        {L"rgb(calc(1) 0 0)", -1},
    };
    for (const Case &c : cases) {
        const ColourRun run = runColour(c.value);
        EXPECT_TRUE(run.accepted) << std::wstring(c.value);
        EXPECT_EQ(run.colour, c.colour) << std::wstring(c.value);
    }
}

// While reporting, the recogniser accepts each of these values, faulty ones included: the message
// has told of the fault, and a refusal would add a second complaint. The lists are compared in
// order, so moving a check inside the recogniser shows up here even if the same messages are still
// given.
TEST(StyleColorFunctions, ReportsEachFaultWhereItIsFirstMet)
{
    struct Case {
        const wchar_t *value;
        std::vector<M> messages;
    };
    // A message about the spot that broke comes before the one with the whole syntax: "rgb(1 2 3
    // 4)" first misses the slash and ends with the syntax text. Faults are told where they occur,
    // so the two commas of "hwb(120, 30%, 20%)" give the same message twice. An alpha of 2 is
    // first clamped to 1 and then noted as opaque.
    const Case cases[] = {
        {L"rgb(255,0,0)", {}},
        // Out of range: clamped, with a warning, and accepted.
        {L"rgb(256,0,0)", {M::cssColorValueClamped}},
        {L"rgb(120%,0%,0%)", {M::cssColorValueClamped}},
        {L"rgb(12.5,0,0)", {M::cssColorRgbDecimal}},
        {L"rgb(255,0%,0)", {M::cssColorSyntaxRgb}},
        {L"rgba(255,0,0,2)", {M::cssColorValueClamped, M::cssColorRgbaOpaqueAlpha}},  // clamped to 1
        {L"rgb(255,0,0,)", {M::cssColorSyntaxRgb}},
        {L"rgb(1 2,3)", {M::cssColorCommaInSpaceSyntax, M::cssColorSyntaxRgbModern}},
        {L"rgb(1 2 3 4)", {M::cssColorExpectedSlash, M::cssColorMissingSpace, M::cssColorSyntaxRgbModern}},
        {L"rgb(1 2 3 / )", {M::cssColorMissingAlpha, M::cssColorSpaceSeparatorsPlain}},
        {L"rgb(1 2 3 /)", {M::cssColorMissingAlpha, M::cssColorSpaceSeparatorsPlain}},
        {L"rgb(1 2 x)", {M::cssColorSyntaxRgbModern}},
        {L"rgb(1 2 3x)", {M::cssColorExpectedSlash, M::cssColorMissingSpace, M::cssColorSyntaxRgbModern}},
        {L"rgb(1,2,3x)", {M::cssColorSyntaxRgb}},
        {L"rgb(1x2 3)", {M::cssColorMissingSeparator, M::cssColorSyntaxRgb}},
        {L"rgb(0, none, 0)", {M::cssColorNoneNotAllowed}},
        {L"rgb(var(--x))", {}},
        {L"rgba(var(--rgb), 0.05)", {}},  // the number may be the alpha: no decimal note
        {L"rgba(var(--rgb), 300)", {}},
        {L"rgb(1 2 3)", {M::cssColorSpaceSeparatorsPlain}},
        // The relative form is noted only with the compatibility notes.
        {L"rgb(from red r g b)", {}},
        {L"rgb(from foo r g b)", {M::cssColorFromNotColor}},
        {L"rgb(from 12px r g b)", {M::cssColorFromNotColor}},
        {L"rgb(from red r g)", {M::cssColorSyntaxRgbRelative}},
        {L"rgb(none 0 0)", {M::cssColorNoneLegacyNote, M::cssColorSpaceSeparatorsPlain}},
        {L"hsl(120, 100, 50)", {M::cssColorSyntaxHsl}},
        {L"hsla(120,100%,50%,.3)", {M::cssColorHslaAlias}},
        {L"hsl(120 50% 50%)", {M::cssColorSpaceSeparatorsPlain}},
        {L"hsl(10deg 50% 50%)", {M::cssColorHueUnitPlain, M::cssColorSpaceSeparatorsPlain}},
        {L"hsl(10deg, 50%, 5)", {M::cssColorHueUnitPlain, M::cssColorSyntaxHslModern}},
        {L"hsla(1,2%,3%,4%,5)", {M::cssColorHslPercentAlphaPlain, M::cssColorSyntaxHslModern}},
        {L"hwb(120 130 20)", {M::cssColorValueClamped}},
        {L"hwb(120 30)", {M::cssColorSyntaxHwb}},
        {L"hwb(120, 30%, 20%)", {M::cssColorCommaNotValid, M::cssColorCommaNotValid}},
        // lab() and oklab(), which every engine ships, are noted only with the compatibility notes.
        {L"lab(-10 20 30)", {M::cssColorValueClamped}},
        {L"lab(50 200 30)", {M::cssColorRangeLabA}},
        {L"lab(50% 20 30 0.5)", {M::cssColorExpectedSlash, M::cssColorMissingSpaceModern, M::cssColorSyntaxLab}},
        {L"lch(50% 300 120)", {M::cssColorRangeLchChroma}},
        {L"oklab(1.2 0.5 0)", {M::cssColorRangeOklabLightness, M::cssColorRangeOklabA}},
        {L"oklab(x 0 0)", {M::cssColorValueUnreadable, M::cssColorSyntaxOklab}},
        {L"oklch(0.5 0.6 120)", {M::cssColorRangeOklchChroma}},
        {L"color(foo 1 0 0)", {M::cssColorSpaceUnknown}},
        {L"color(srgb 1 0)", {M::cssColorSyntaxColor}},
        {L"color(from red srgb r g)", {M::cssColorSyntaxColorRelative}},
    };
    for (const Case &c : cases) {
        const ColourRun run = runColour(c.value);
        EXPECT_TRUE(run.accepted) << std::wstring(c.value);
        EXPECT_EQ(run.messages, c.messages) << std::wstring(c.value);
    }
    // Quiet: no message at all, the relative origin's error included.
    for (const Case &c : cases)
        EXPECT_TRUE(runColour(c.value, {.quiet = true}).messages.empty()) << std::wstring(c.value);
}

// Columns count from 1 within the value. The first channel of rgb() stands at 5, right after the
// parenthesis, and the -5 of "rgb(0,-5,0)" at 7. The text repeats the number as written, 1e3 and
// not 1000.
TEST(StyleColorFunctions, TextsQuoteTheNumberAsWrittenAndPlaceTheFault)
{
    const ColourRun big = runColour(L"rgb(1e3,0,0)");
    ASSERT_EQ(big.texts.size(), 1u);
    EXPECT_EQ(big.texts[0], L"The value 1e3 is out of range here and is clamped to 255.");
    EXPECT_EQ(big.columns[0], 5);
    const ColourRun negative = runColour(L"rgb(0,-5,0)");
    ASSERT_EQ(negative.texts.size(), 1u);
    EXPECT_EQ(negative.texts[0], L"The value -5 is out of range here and is clamped to 0.");
    EXPECT_EQ(negative.columns[0], 7);

    // 1.5 turns are 540 degrees, and taking off a full circle of 360 leaves the 180 that the text
    // proposes. The message points at the unit, column 8, and not at the number.
    const ColourRun turn = runColour(L"hsl(1.5turn 50% 50%)");
    ASSERT_FALSE(turn.texts.empty());
    EXPECT_NE(turn.texts[0].find(L"use \"180\" instead of \"1.5turn\"."), std::wstring::npos) << turn.texts[0];
    EXPECT_EQ(turn.columns[0], 8);
    const ColourRun degrees = runColour(L"hsl(10DEG 50% 50%)");
    EXPECT_NE(degrees.texts[0].find(L"uses the \"DEG\" unit"), std::wstring::npos);
    EXPECT_NE(degrees.texts[0].find(L"use \"10\" instead of \"10DEG\"."), std::wstring::npos);

    const ColourRun opaque = runColour(L"rgba(255,0,0,1)");
    ASSERT_EQ(opaque.messages, (std::vector<M>{M::cssColorRgbaOpaqueAlpha}));
    EXPECT_NE(opaque.texts[0].find(L"The rgba() color value has an alpha channel value of 1"), std::wstring::npos);
    EXPECT_NE(opaque.texts[0].find(L"#FF0000"), std::wstring::npos) << opaque.texts[0];
    // A missing alpha has no position of its own, so the message stands at column 1, the start of
    // the function.
    const ColourRun missing = runColour(L"rgba(255,0,0)");
    ASSERT_EQ(missing.messages, (std::vector<M>{M::cssColorRgbaNoAlpha}));
    EXPECT_EQ(missing.columns[0], 1);
}

// The option changes which message is given as well as whether there is one: "rgb(1 2 3)" gives
// cssColorSpaceSeparators here and cssColorSpaceSeparatorsPlain without the option. Errors are not
// affected, so "oklab(x 0 0)" gives the same two messages either way.
TEST(StyleColorFunctions, NotesFollowTheCompatibilityOption)
{
    struct Case {
        const wchar_t *value;
        std::vector<M> messages;
    };
    const Case cases[] = {
        {L"rgb(1 2 3)", {M::cssColorSpaceSeparators}},
        {L"rgb(1,2,3,0.5)", {M::cssColorRgbAlphaUsed}},
        {L"hsl(1,2%,3%,50%)", {M::cssColorHslPercentAlpha, M::cssColorHslAlphaUsed}},
        {L"rgb(none 0 0)", {M::cssColorNoneLegacyNote, M::cssColorSpaceSeparators}},
        {L"lab(none 0 0)", {M::cssColorNoneNote}},
        {L"rgb(from red r g b)", {M::cssColorRelativeRgbNote}},
        // Every engine has shipped these functions since 2023: no support note.
        {L"color(srgb 1 0 0)", {}},
        {L"color(foo)", {M::cssColorSpaceUnknown, M::cssColorValueUnreadable, M::cssColorSyntaxColor}},
        {L"hwb(120 30% 20%)", {}},
        {L"lch(50% 30 120)", {}},
        {L"oklch(x 0 0)", {M::cssColorValueUnreadable, M::cssColorSyntaxOklch}},
        {L"oklab(x 0 0)", {M::cssColorValueUnreadable, M::cssColorSyntaxOklab}},
        {L"lab(50% 40 -20)", {}},
    };
    for (const Case &c : cases) {
        const ColourRun run = runColour(c.value, {.compat = true});
        // The old-browser notes of program flag 610 may follow (the flag is on without a run).
        std::vector<M> messages;
        // Two message codes are filtered out and the rest keep their order, so the comparison
        // below stays exact for the remaining messages.
        for (M m : run.messages)
            if (m != M::cssColorRgbaOldBrowsers && m != M::cssColorHslOldBrowsers)
                messages.push_back(m);
        EXPECT_EQ(messages, c.messages) << std::wstring(c.value);
    }
}

// The note is searched for by its code, since other messages may stand beside it. oklab() and
// oklch() have no codes of their own here: they expect the notes of the lab and lch forms.
TEST(StyleColorFunctions, TheRelativeFormIsNotedOnlyWithTheCompatibilityOption)
{
    struct Case {
        const wchar_t *value;
        M note;
    };
    const Case cases[] = {
        {L"rgb(from red r g b)", M::cssColorRelativeRgbNote},
        {L"hsl(from red h s calc(l * 0.8))", M::cssColorRelativeHslNote},
        {L"oklab(from red l a b / 50%)", M::cssColorRelativeLabNote},
        {L"oklch(from #f00 calc(l - 0.2) c h)", M::cssColorRelativeLchNote},
        {L"hwb(from red h w b)", M::cssColorRelativeHwbNote},
        {L"color(from red srgb r g b)", M::cssColorRelativeColorNote},
    };
    for (const Case &c : cases) {
        const ColourRun plain = runColour(c.value);
        EXPECT_TRUE(plain.accepted) << std::wstring(c.value);
        EXPECT_EQ(std::find(plain.messages.begin(), plain.messages.end(), c.note), plain.messages.end())
            << std::wstring(c.value);
        const ColourRun noted = runColour(c.value, {.compat = true});
        EXPECT_NE(std::find(noted.messages.begin(), noted.messages.end(), c.note), noted.messages.end())
            << std::wstring(c.value);
    }
}

// The values are broken on purpose, with too few channels, because the syntax text is given when a
// function cannot be read to its end. The words at the start tell the relative, modern and legacy
// texts of one function apart.
TEST(StyleColorFunctions, EverySyntaxTextWithAndWithoutReferenceLinks)
{
    struct Case {
        const wchar_t *value;
        M message;
        const wchar_t *starts;
    };
    const Case cases[] = {
        {L"rgb(from red r)", M::cssColorSyntaxRgbRelative,
         L"The modern syntax for rgb() and rgba() is rgb( [from <color>]? [<number> | <percentage> | none]{3}"},
        {L"rgb(1 2)", M::cssColorSyntaxRgbModern, L"The syntax for both rgb() and rgba() is \"rgb(\""},
        {L"rgb(1,2)", M::cssColorSyntaxRgb, L"The legacy syntax for rgb() is"},
        {L"rgba(1,2)", M::cssColorSyntaxRgba, L"The legacy syntax for rgba() is"},
        {L"hsl(from red h)", M::cssColorSyntaxHslRelative,
         L"The modern syntax for hsl() and hsla() is hsl( [from <color>]?"},
        {L"hsl(1 2%)", M::cssColorSyntaxHslModern, L"The syntax for both hsl() and hsla() is"},
        {L"hsl(1,2%)", M::cssColorSyntaxHsl, L"The legacy syntax for hsl() is"},
        {L"hsla(1,2%)", M::cssColorSyntaxHsla, L"The legacy syntax for hsla() is"},
        {L"hwb(from red h)", M::cssColorSyntaxHwbRelative, L"The modern syntax for hwb() is hwb( [from <color>]?"},
        {L"hwb(1)", M::cssColorSyntaxHwb, L"The syntax for hwb() is \"hwb(H W B [/ A])\""},
        {L"lab(from red l)", M::cssColorSyntaxLabRelative, L"The modern syntax for lab() is lab("},
        {L"lab(1)", M::cssColorSyntaxLab, L"The syntax for lab() is"},
        {L"lch(from red l)", M::cssColorSyntaxLchRelative, L"The modern syntax for lch() is lch("},
        {L"lch(1)", M::cssColorSyntaxLch, L"The syntax for lch() is"},
        {L"oklab(from red l)", M::cssColorSyntaxOklabRelative, L"The modern syntax for oklab() is oklab("},
        {L"oklab(1)", M::cssColorSyntaxOklab, L"The syntax for oklab() is"},
        {L"oklch(from red l)", M::cssColorSyntaxOklchRelative, L"The modern syntax for oklch() is oklch("},
        {L"oklch(1)", M::cssColorSyntaxOklch, L"The syntax for oklch() is"},
        {L"color(from red srgb r)", M::cssColorSyntaxColorRelative, L"The modern syntax for color() is color("},
        {L"color(srgb 1)", M::cssColorSyntaxColor, L"The syntax for color() is"},
    };
    for (const bool links : {false, true}) {
        for (const Case &c : cases) {
            const ColourRun run = runColour(c.value, {.links = links});
            // Starts at the size of the list, which stands for "not found"; the assertion after
            // the loop stops the test before texts and columns are read with it.
            size_t at = run.messages.size();
            for (size_t i = 0; i < run.messages.size(); ++i)
                if (run.messages[i] == c.message)
                    at = i;
            ASSERT_LT(at, run.messages.size()) << std::wstring(c.value);
            const std::wstring &text = run.texts[at];
            // With start position 0, rfind can match at the very beginning and nowhere else, so
            // this tests for a prefix without searching the text.
            EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
            EXPECT_EQ(text.find(L"Visit https://") != std::wstring::npos, links) << text;
            // find counts from 0 and columns from 1, and the message points at the character after
            // the parenthesis, hence + 2: in "rgb(1 2)" the parenthesis has index 3 and the column
            // is 5.
            EXPECT_EQ(run.columns[at], static_cast<int64_t>(std::wstring_view(c.value).find(L'(')) + 2) << text;
        }
    }
    // The legacy rgb() and hsl() texts always end with their extra sentence, before the link.
    const ColourRun rgb = runColour(L"rgb(1,2)", {.links = true});
    const std::wstring &text = rgb.texts.back();
    // find gives npos, the largest value, for a sentence that is absent, so a lost first sentence
    // fails this comparison and a lost second one fails the next. Without links the "Don't mix"
    // sentence is left out, as the last line checks.
    EXPECT_LT(text.find(L"Don't mix integers"), text.find(L" Most modern browsers also accept space-separated"));
    EXPECT_LT(text.find(L" Most modern browsers"), text.find(L"Visit https://"));
    EXPECT_EQ(runColour(L"rgb(1,2)").texts.back().find(L"Don't mix"), std::wstring::npos);
}

// The value has 100000 levels of 16 characters each around "red", about 1.6 million characters.
// Following them by plain recursion could use up the stack, so the run has to end at the limit and
// say so with cssValueTooComplex. The three levels at the end make sure that the limit leaves
// ordinary nesting alone.
TEST(StyleColorFunctions, NestedRelativeColoursEndAtTheValueLimit)
{
    std::wstring value;
    const int levels = 100000;
    for (int i = 0; i < levels; ++i)
        value += L"rgb(from ";
    value += L"red";
    for (int i = 0; i < levels; ++i)
        value += L" r g b)";
    const ColourRun run = runColour(value);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), M::cssValueTooComplex), run.messages.end());

    // A few levels are fine.
    EXPECT_TRUE(quietlyValid(L"rgb(from rgb(from hsl(from red h s l) r g b) r g b)"));
}

}  // namespace

namespace {

// A colour through the recogniser with the declaration's step budget counted, `spent` steps of it
// taken before: the messages, counters and budget the run leaves.
struct BudgetRun {
    // The colour number inside stays -1, since no colour list is attached in these runs.
    ColourRun colour;
    std::vector<std::pair<std::wstring, int64_t>> counters;
    // The total from stepsTaken(), from which the steps spent beforehand are not subtracted. Two
    // runs can be compared when both were given the same amount.
    uint64_t steps = 0;
    bool exhausted = false;
};

// Does by hand what a declaration does around its value: the counter is opened with
// beginDeclaration, the value is recognised, and endDeclaration closes it. Steps and exhaustion
// are read before the closing call, while they still describe this value.
BudgetRun runWithBudget(const std::wstring &value, Options options, uint64_t spent)
{
    NotesReporter reporter;
    reporter.links = options.links;
    reporter.compat = options.compat;
    StyleObject style(&reporter);
    style.setValue(placedText(value.c_str()));
    style.setQuiet(options.quiet);
    StyleValueDepth &depth = reporter.valueDepth();
    depth.beginDeclaration(0);
    // The budget is used up through step() itself, so the recogniser meets the counter in the
    // state that earlier work of the same declaration would leave.
    for (uint64_t k = 0; k < spent; ++k)
        depth.step();
    BudgetRun run;
    const StyleValueToken *token = style.firstToken();
    if (token != nullptr)
        run.colour.accepted = recogniseToken(style, *token, StyleTokenRecogniser::color, nullptr, styleRecogniseReport);
    for (const RecordedValueMessage &m : reporter.messages) {
        run.colour.messages.push_back(m.message);
        run.colour.texts.push_back(m.text);
        run.colour.columns.push_back(m.column);
    }
    run.counters = reporter.counters;
    run.steps = depth.stepsTaken();
    run.exhausted = depth.isExhausted();
    depth.endDeclaration();
    return run;
}

// Three letters are replaced by three, so the text keeps its length and the columns of both runs
// can be compared. The names after the dashes are left as they are: "rgb(var(--rgb))" becomes
// "rgb(VAR(--rgb))".
std::wstring upperVar(std::wstring text)
{
    // The search may go on from the same place: the text there now begins with "VAR(", which the
    // case-sensitive find does not match, so the loop moves on and ends.
    for (size_t at = text.find(L"var("); at != std::wstring::npos; at = text.find(L"var(", at))
        text.replace(at, 3, L"VAR");
    return text;
}

}  // namespace

TEST(StyleColorFunctions, AVariableChannelIsCheckedAsTheFunctionCheckWouldCheckIt)
{
    // "var(--x)" in lower case takes the short way; "VAR(--x)" the function check's. Both must give
    // the same verdict, messages, counters and budget, also where the budget runs out on the way.
    const wchar_t *const values[] = {
        L"hsl(var(--h), var(--s), var(--l))",
        L"hsl(var(--h) var(--s) var(--l) / var(--a))",
        L"rgba(var(--r), var(--g), var(--b), 0.5)",
        L"rgb(var(--rgb))",
        L"hsla(var(--h),var(--s),var(--l),var(--a))",
        L"hsl(var(--h), 50%, 40%)",
        L"rgb(0 var(--g_1) 0)",
        L"hsl(var(--h), var(--s) 10%)",
        L"rgb(var(--r), 0 0)",
        L"lab(var(--l) 0 0)",
        L"oklch(var(--l) var(--c) var(--h))",
        L"rgb(from red var(--x) g b)",
        L"hsl(var(--h, 10), var(--s), var(--l))",
        L"hsl(var(--), var(--s), var(--l))",
        L"hsl(var(--h) , var(--s), calc(var(--l) + 5%))",
    };
    const Options optionSets[] = {{}, {.quiet = true}, {.compat = true}, {.links = true, .compat = true}};
    for (const wchar_t *value : values) {
        for (const Options &options : optionSets) {
            // fast and full differ in the case of var alone, so a difference in the results below
            // comes from the way the variable was checked.
            const BudgetRun fast = runWithBudget(value, options, 0);
            const BudgetRun full = runWithBudget(upperVar(value), options, 0);
            const std::wstring shown = std::wstring(value) + (options.quiet ? L" quiet" : L"") +
                                       (options.compat ? L" compat" : L"") + (options.links ? L" links" : L"");
            EXPECT_EQ(fast.colour.accepted, full.colour.accepted) << shown;
            EXPECT_EQ(fast.colour.messages, full.colour.messages) << shown;
            EXPECT_EQ(fast.colour.columns, full.colour.columns) << shown;
            EXPECT_EQ(fast.counters, full.counters) << shown;
            EXPECT_EQ(fast.steps, full.steps) << shown;
            // Two counts of 0 would be equal as well; this makes sure that steps were counted at
            // all.
            EXPECT_GT(fast.steps, 0u) << shown;
        }
        // The last few steps of the budget: the value is too complex at the same place either way.
        const uint64_t budget = runWithBudget(value, {}, 0).steps;
        // Walks from no step left to one more than the value needs, so the budget runs out at each
        // possible place once and, at the end, not at all.
        for (uint64_t left = 0; left <= budget + 1; ++left) {
            // Turns the steps that should remain into steps to take beforehand: with 3 left,
            // baseSteps - 3 are spent. The min keeps the unsigned subtraction from wrapping round
            // should a value need more than baseSteps.
            const uint64_t spent = StyleValueDepth::baseSteps - std::min(left, StyleValueDepth::baseSteps);
            const BudgetRun fast = runWithBudget(value, {}, spent);
            const BudgetRun full = runWithBudget(upperVar(value), {}, spent);
            EXPECT_EQ(fast.colour.accepted, full.colour.accepted) << value << L" left " << left;
            EXPECT_EQ(fast.colour.messages, full.colour.messages) << value << L" left " << left;
            EXPECT_EQ(fast.steps, full.steps) << value << L" left " << left;
            // Equal step counts are not enough: the short way also has to mark the budget as
            // exhausted exactly when the function check does, because later values of a
            // declaration would see that mark.
            EXPECT_EQ(fast.exhausted, full.exhausted) << value << L" left " << left;
        }
    }
}
