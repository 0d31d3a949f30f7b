// Masks and mask borders, shapes, shadows and paint, list styles, the image-* properties and
// initial-letter: what each grammar takes, reported and quietly, the notes with their counters,
// ids and gates, and linear work on long lists and deep nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/values/StyleGrammarListsImages.h"
#include "css/values/StyleGrammarMasks.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarShapes.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"

namespace {

using Grammar = bool (*)(StyleObject &);

// The run's answers these grammars ask for.
class RunReporter : public NotesReporter {
public:
    // Only the security question is answered from this class's own field. The base class answers
    // the rest, so a test can switch this one check without touching the others.
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::securityChecks)
            return security;
        return NotesReporter::holds(question);
    }
    // Counter style names come from the list a test fills in. Names of other kinds go to the base
    // class. With the list empty, no counter style is known.
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override
    {
        if (kind != StyleNameKind::counterStyle)
            return NotesReporter::knowsName(kind, name);
        // The sizes are compared before std::equal runs because its three-iterator form reads as
        // many characters from name as known has. A shorter name would otherwise be read past its
        // end. Case is folded on both sides, so a stored "Thumbs" matches "thumbs".
        for (const std::wstring &known : counterStyles)
            if (known.size() == name.size() &&
                std::equal(known.begin(), known.end(), name.begin(),
                           [](wchar_t a, wchar_t b) { return asciiToLower(a) == asciiToLower(b); }))
                return true;
        return false;
    }
    // On by default, so a test that wants the unchecked behaviour has to turn it off itself.
    bool security = true;
    std::vector<std::wstring> counterStyles;
};

// One property and value, ready for a grammar to read. The style is given a pointer to the
// reporter, so the reporter must be declared first and outlive it. A grammar moves the style's
// cursor, so each run builds a new Declaration, while several may share one reporter to test what
// is counted across a document.
struct Declaration {
    StyleObject style;
    Declaration(RunReporter &reporter, const wchar_t *property, const std::wstring &value) : style(&reporter)
    {
        style.setPropertyNameText(property);
        style.setValue(placedText(value.c_str()));
    }
};

// The tables fill these fields by position, so their order matters. The last field is read only
// when the value is taken: "2px 2px -3px" with true, false means the grammar accepts the first two
// lengths and leaves the third unread.
struct TakeCase {
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    bool taken;         // reported and quietly alike
    bool whole = true;  // the cursor at the end once taken
};

// Each wide character is cut down to one char, which keeps ASCII intact and nothing beyond it.
// That is enough here because the result only labels failures and is never compared.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// Reduces the recorded messages to their rows, in the order they came. Comparing the result with
// an expected vector checks kind, order and count in one step, and an empty vector demands
// silence.
std::vector<CheckMessage> rows(const RunReporter &reporter)
{
    std::vector<CheckMessage> out;
    for (const RecordedValueMessage &m : reporter.messages)
        out.push_back(m.message);
    return out;
}

// Runs each case twice, reported and then quietly, and expects the same answer from both. Values
// whose answer depends on the mode, such as "0.5" for initial-letter, can't go in these tables and
// are checked separately.
void expectTakes(const std::vector<TakeCase> &cases)
{
    for (const TakeCase &c : cases) {
        for (const bool quiet : {false, true}) {
            // A new reporter for each pass keeps once-per-document notes and other counters from
            // carrying over between cases.
            RunReporter reporter;
            Declaration d(reporter, c.property, c.value);
            if (quiet)
                d.style.makeQuiet();
            const bool taken = c.grammar(d.style);
            const std::string what = narrow(c.property) + ": " + narrow(c.value) + (quiet ? " (quiet)" : "");
            EXPECT_EQ(taken, c.taken) << what;
            if (taken) {
                // Being taken doesn't mean being used up. A grammar may accept a leading part and
                // stop, and the case says which is expected.
                EXPECT_EQ(d.style.atEnd(), c.whole) << what;
            } else {
                // A refusal has to put the cursor back at the start, even after some tokens were
                // read, so that a caller can try another alternative from the same place.
                EXPECT_EQ(d.style.getPos(), 0u) << what;
            }
            // Quiet runs must record nothing, including for values that are taken with a note when
            // reported.
            if (quiet) {
                EXPECT_TRUE(reporter.messages.empty()) << what;
            }
        }
    }
}

// What one declaration says: its rows and where the first one stands.
struct SaysCase {
    // As in the other table struct, the fields are filled by position. An empty message list is
    // itself a check: the grammar must say nothing.
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    bool taken;
    std::vector<CheckMessage> messages;
    // Columns count from 1 within the value: in "3 0" the digit 3 stands at 1, the space at 2 and
    // the 0 at 3, so an error about the 0 is expected at column 3.
    int64_t column = -2;  // -2: not compared
};

// Runs each case once, reported, with a reporter of its own so that no counter hides a message.
// Both switches are set before the declaration is built and apply to the whole table.
void expectSays(const std::vector<SaysCase> &cases, bool standards = false, bool compat = false)
{
    for (const SaysCase &c : cases) {
        RunReporter reporter;
        reporter.standards = standards;
        reporter.compat = compat;
        Declaration d(reporter, c.property, c.value);
        const std::string what = narrow(c.property) + ": " + narrow(c.value);
        EXPECT_EQ(c.grammar(d.style), c.taken) << what;
        EXPECT_EQ(rows(reporter), c.messages) << what;
        // The comparison of rows above doesn't stop the test when it fails, so the first message
        // may be absent here. Without the emptiness check, reading it would go out of bounds.
        if (c.column != -2 && !reporter.messages.empty()) {
            EXPECT_EQ(reporter.messages[0].column, c.column) << what;
        }
    }
}

}  // namespace

TEST(StyleGrammarShapes, ShapesShadowsPaintAndStrokes)
{
    // matchShadow reads a single shadow, checkBoxShadow the comma list or "none". In "2px 2px
    // -3px" the third length would be the blur, which can't be negative, so it is left over, while
    // the negative fourth length in "3px -4px" is a valid spread. "padding" shows that one grammar
    // can answer by property name: it passes under -webkit-shape-outside and fails under
    // shape-outside. For stroke, a color may follow a url as its fallback, but a url after a color
    // stays unread.
    expectTakes({
        {L"box-shadow", matchShadow, L"1px 2px", true},
        {L"box-shadow", matchShadow, L"inset 1px 2px 3px -4px red", true},
        {L"box-shadow", matchShadow, L"red 1px 2px inset", true},
        {L"box-shadow", matchShadow, L"2px 2px -3px", true, false},
        {L"box-shadow", matchShadow, L"inset", false},
        {L"box-shadow", matchShadow, L"red", false},
        {L"box-shadow", matchShadow, L"var(--s)", true},
        {L"box-shadow", matchShadow, L"env(x) inset", true},
        {L"box-shadow", checkBoxShadow, L"1px 1px red, inset 0 0 2px blue", true},
        {L"box-shadow", checkBoxShadow, L"none", true},
        {L"shape-outside", checkShapeOutside, L"circle(50%) margin-box", true},
        {L"shape-outside", checkShapeOutside, L"margin-box circle(50%)", true},
        {L"shape-outside", checkShapeOutside, L"circle(50%) circle(20%)", true, false},
        {L"shape-outside", checkShapeOutside, L"NONE", true},
        {L"shape-outside", checkShapeOutside, L"url(s.png)", true},
        {L"shape-outside", checkShapeOutside, L"linear-gradient(red, blue)", true},
        {L"shape-outside", checkShapeOutside, L"fill-box", false},
        {L"shape-outside", checkShapeOutside, L"auto", false},
        {L"shape-inside", checkShapeInside, L"outside-shape", true},
        {L"shape-inside", checkShapeInside, L"display", true},
        {L"shape-inside", checkShapeInside, L"polygon(0 0, 1px 1px, 0 1px) content-box", true},
        {L"-webkit-shape-outside", checkShapeOutside, L"padding", true},
        {L"shape-outside", checkShapeOutside, L"padding", false},
        {L"shape-margin", checkShapeMargin, L"10%", true},
        {L"shape-subtract", checkShapeSubtract, L"url(#a) ellipse(1px 2px) inset(1px)", true},
        {L"shape-subtract", checkShapeSubtract, L"none", true},
        {L"shape-subtract", checkShapeSubtract, L"red", false},
        {L"shape-image-threshold", checkShapeImageThreshold, L"0.5", true},
        {L"shape-image-threshold", checkShapeImageThreshold, L"high", false},
        {L"stroke", checkStroke, L"url(#g) none", true},
        {L"stroke", checkStroke, L"url(#g) red", true},
        {L"stroke", checkStroke, L"red url(#g)", true, false},
        {L"stroke", checkStroke, L"context-fill", true},
        {L"stroke", checkStroke, L"dotted", false},
        {L"stroke-color", checkStrokeColor, L"red, blue", true},
        {L"stroke-color", checkStrokeColor, L"red blue", true, false},
        {L"stroke-dasharray", checkStrokeDasharray, L"none", true},
        {L"stroke-dasharray", checkStrokeDasharray, L"5 10%, 2", true},
        {L"x", matchShapeBox, L"margin-box", true},
        {L"x", matchShapeBox, L"stroke-box", false},
        {L"x", matchGeometryBox, L"stroke-box", true},
        {L"x", matchGeometryBox, L"view-box", true},
    });
    // A var() may expand to the lengths, so "var(--s) inset" gives no message although none are
    // visible. The leftover "-3px" is not reported by the matcher either, since the part before it
    // is already a complete shadow.
    expectSays({
        // Inset alone is no shadow: the lengths are missing where it starts.
        {L"box-shadow", matchShadow, L"inset", false, {CheckMessage::cssShadowMissingLengths}, 1},
        {L"box-shadow", matchShadow, L"red inset", false, {CheckMessage::cssShadowMissingLengths}, 1},
        {L"box-shadow", matchShadow, L"var(--s) inset", true, {}},
        {L"box-shadow", matchShadow, L"2px 2px -3px", true, {}},
    });
}

TEST(StyleGrammarListsImages, ListStyleTypeTablesAndNotes)
{
    // An unknown plain name such as "my-style" is taken because a page may define its own counter
    // style, but an unknown name with a vendor prefix, "-moz-foo", is refused. In the shorthand,
    // each part may appear once in any order: "square circle" stops at the second type, while
    // "none outside none" is used up because one "none" can stand for the image and the other for
    // the type.
    expectTakes({
        {L"list-style-type", checkListStyleType, L"square", true},
        {L"list-style-type", checkListStyleType, L"SQUARE", true},
        {L"list-style-type", checkListStyleType, L"none", true},
        {L"list-style-type", checkListStyleType, L"-moz-hangul", true},
        {L"list-style-type", checkListStyleType, L"-moz-foo", false},
        {L"list-style-type", checkListStyleType, L"my-style", true},
        {L"list-style-type", checkListStyleType, L"symbols(cyclic \"*\")", true},
        {L"list-style-type", checkListStyleType, L"-webkit-symbols(cyclic \"*\")", true},
        {L"list-style-type", checkListStyleType, L"'-'", true},
        {L"list-style-type", checkListStyleType, L"12px", false},
        {L"list-style", checkListStyle, L"inside square url(a.png)", true},
        {L"list-style", checkListStyle, L"url(a.png) square inside", true},
        {L"list-style", checkListStyle, L"none none", true},
        {L"list-style", checkListStyle, L"square circle", true, false},
        {L"list-style", checkListStyle, L"none url(a.png)", true},
        {L"list-style", checkListStyle, L"none outside none", true},
        {L"list-style", checkListStyle, L"none linear-gradient(red, blue) inside", true},
        {L"list-style-position", checkListStylePosition, L"outside", true},
        {L"list-style-image", checkListStyleImage, L"none", true},
        {L"list-style-image", checkListStyleImage, L"url(b.png)", true},
    });
    // A document's counter style matches silently, ignoring case.
    RunReporter reporter;
    // The stored name is capitalized and the declared one is not, so the match depends on case
    // folding.
    reporter.counterStyles = {L"Thumbs"};
    Declaration defined(reporter, L"list-style-type", L"thumbs");
    EXPECT_TRUE(checkListStyleType(defined.style));
    // The loop below keeps using this reporter, so it must still be empty here for the count that
    // follows to hold.
    EXPECT_TRUE(reporter.messages.empty());

    // Each less supported keyword is noted once per document.
    for (const wchar_t *value : {L"hangul", L"HANGUL", L"hangul", L"octal"}) {
        // A new declaration each time, but the shared reporter stands for one document, which is
        // what the once-only rule is counted against.
        Declaration d(reporter, L"list-style-type", value);
        EXPECT_TRUE(checkListStyleType(d.style)) << narrow(value);
    }
    // Four values give three rows, which fits a count kept per spelling: "hangul", "HANGUL" and
    // "octal" each add one and the repeated "hangul" adds none. A fatal assertion is used because
    // the next check reads the first message.
    ASSERT_EQ(rows(reporter), std::vector<CheckMessage>(3, CheckMessage::cssListStyleTypeSupport));
    EXPECT_EQ(reporter.messages[0].text, L"The \"hangul\" value for \"list-style-type\" may not yet be widely "
                                         L"supported. This message is displayed only once.");

    // A string: a note only under the compatibility notes, once per document.
    expectSays({{L"list-style-type", checkListStyleType, L"\"-\"", true, {}}});
    // Two different strings share this reporter and still give one row, so the string note is
    // counted for the document as a whole and not for each text.
    RunReporter compat;
    compat.compat = true;
    for (const wchar_t *value : {L"\"-\"", L"'*'"}) {
        Declaration d(compat, L"list-style-type", value);
        EXPECT_TRUE(checkListStyleType(d.style));
    }
    EXPECT_EQ(rows(compat), std::vector<CheckMessage>{CheckMessage::cssListStyleTypeString});

    // "none none" takes the image, then the type.
    RunReporter plain;
    Declaration twice(plain, L"list-style", L"none none");
    EXPECT_TRUE(checkListStyle(twice.style));
    EXPECT_TRUE(twice.style.atEnd());
}

TEST(StyleGrammarListsImages, ImagePropertiesAndInitialLetter)
{
    // Orientation takes the angle and "flip" in either order but one of each, so the second "flip"
    // is left unread. An initial letter needs a number on one side of "drop" or "raise", and two
    // keywords without a number are refused.
    expectTakes({
        {L"image-orientation", checkImageOrientation, L"from-image", true},
        {L"image-orientation", checkImageOrientation, L"90deg flip", true},
        {L"image-orientation", checkImageOrientation, L"flip 90deg", true},
        {L"image-orientation", checkImageOrientation, L"flip flip", true, false},
        {L"image-orientation", checkImageOrientation, L"sideways", false},
        {L"image-rendering", checkImageRendering, L"pixelated", true},
        {L"image-rendering", checkImageRendering, L"OPTIMIZESPEED", true},
        {L"image-rendering", checkImageRendering, L"fast", false},
        {L"image-resolution", checkImageResolution, L"from-image 300dpi snap", true},
        {L"initial-letter", checkInitialLetter, L"normal", true},
        {L"initial-letter", checkInitialLetter, L"3 2", true},
        {L"initial-letter", checkInitialLetter, L"3 drop", true},
        {L"initial-letter", checkInitialLetter, L"raise 2", true},
        {L"initial-letter", checkInitialLetter, L"none", false},
        {L"initial-letter", checkInitialLetter, L"drop raise", false},
    });
    // When reported, an out-of-range initial letter is still taken and the message carries the
    // complaint. The column points at the offending token: 1 for "0.5", 3 for the second token of
    // "3 0" and "3 2.5".
    expectSays({
        {L"initial-letter", checkInitialLetter, L"0.5", true, {CheckMessage::cssInitialLetterNumberRange}, 1},
        {L"initial-letter", checkInitialLetter, L"3 0", true, {CheckMessage::cssInitialLetterIntegerRange}, 3},
        {L"initial-letter", checkInitialLetter, L"3 2.5", true, {CheckMessage::cssInitialLetterExpected}, 3},
        {L"initial-letter", checkInitialLetter, L"drop", true, {CheckMessage::cssInitialLetterNumberAfter}, 1},
        {L"image-orientation", checkImageOrientation, L"from-image", true, {}},
        {L"image-rendering", checkImageRendering, L"OPTIMIZESPEED", true, {CheckMessage::cssImageRenderingOptimize}},
        {L"image-rendering", checkImageRendering, L"smooth", true, {CheckMessage::cssImageRenderingSmooth}},
    });
    // Quietly the range errors fail the value; a stray second token is stepped back over.
    for (const wchar_t *value : {L"0.5", L"3 0", L"drop"}) {
        // These are values that a reported run takes with a message. With no way to speak, the
        // grammar can only signal the problem by refusing.
        RunReporter reporter;
        Declaration d(reporter, L"initial-letter", value);
        d.style.makeQuiet();
        EXPECT_FALSE(checkInitialLetter(d.style)) << narrow(value);
    }
    RunReporter stray;
    Declaration strayed(stray, L"initial-letter", L"3 2.5");
    strayed.style.makeQuiet();
    EXPECT_TRUE(checkInitialLetter(strayed.style));
    // One token was taken, the "3". The "2.5" is not the integer the second place needs, so it
    // stays for the caller and the value so far still counts as good.
    EXPECT_EQ(strayed.style.getPos(), 1u);

    // The angle or flip warning: up to three times, its id by the standards mode; "none" with the
    // security checks on, once.
    for (const bool standards : {false, true}) {
        RunReporter reporter;
        reporter.standards = standards;
        // Four declarations against a limit of three: the last must still be taken but adds no
        // row.
        for (int i = 0; i < 4; ++i) {
            Declaration d(reporter, L"image-orientation", L"90deg flip");
            EXPECT_TRUE(checkImageOrientation(d.style));
        }
        // Standards mode changes which row is used, not how many times it appears.
        EXPECT_EQ(rows(reporter),
                  std::vector<CheckMessage>(3, standards ? CheckMessage::cssImageOrientationFlipStandards
                                                         : CheckMessage::cssImageOrientationFlip));
    }
    for (const bool security : {true, false}) {
        RunReporter reporter;
        reporter.security = security;
        // Turning the checks off silences the note and doesn't change the answer, so "none" is
        // taken in both cases. The second round shows that the note is not repeated.
        for (int i = 0; i < 2; ++i) {
            Declaration d(reporter, L"image-orientation", L"none");
            EXPECT_TRUE(checkImageOrientation(d.style));
        }
        EXPECT_EQ(reporter.messages.size(), security ? 1u : 0u);
    }
    RunReporter once;
    for (int i = 0; i < 2; ++i) {
        // Two different keywords under one reporter: "smooth" brings the note, and "high-quality"
        // after it must add none.
        Declaration d(once, L"image-rendering", i == 0 ? L"smooth" : L"high-quality");
        EXPECT_TRUE(checkImageRendering(d.style));
    }
    EXPECT_EQ(once.messages.size(), 1u);
}

TEST(StyleGrammarMasks, MaskLayersAndLonghands)
{
    // One layer holds one image, so a second url without a comma is left over, and so is a slash
    // with no size after it. Two boxes fit in one layer, as origin and clip. "source-over" is
    // taken under the prefixed property name only, and "no-clip" is valid for mask-clip but not
    // for mask-origin. The mask-type rows use the general row grammar in place of a function of
    // their own.
    expectTakes({
        {L"mask", checkMask, L"url(m.svg) luminance, linear-gradient(red, blue) no-repeat center / contain", true},
        {L"mask", checkMask, L"url(a.svg) url(b.svg)", true, false},
        {L"mask", checkMask, L"border-box content-box", true},
        {L"mask", checkMask, L"border-box no-clip add alpha 10px 20px", true},
        {L"mask", checkMask, L"center /", true, false},
        {L"mask", checkMask, L"none, none", true},
        {L"mask", checkMask, L"bogus", false},
        {L"-webkit-mask-composite", checkMaskComposite, L"source-over", true},
        {L"mask-composite", checkMaskComposite, L"source-over", false},
        {L"mask-composite", checkMaskComposite, L"add, exclude", true},
        {L"mask-mode", checkMaskMode, L"match-source, alpha", true},
        {L"mask-image", checkMaskImage, L"none, url(a.svg), radial-gradient(red, blue)", true},
        {L"mask-origin", checkMaskOrigin, L"view-box, fill-box", true},
        {L"mask-origin", checkMaskOrigin, L"no-clip", false},
        {L"mask-clip", checkMaskClip, L"no-clip, stroke-box", true},
        {L"mask-position", checkMaskPosition, L"left top, 10% 20%", true},
        {L"mask-position-x", checkMaskPositionX, L"left, 10%", true},
        {L"mask-position-x", checkMaskPositionX, L"top", false},
        {L"mask-position-y", checkMaskPositionY, L"bottom, 2px", true},
        {L"mask-repeat", checkMaskRepeat, L"repeat-x, space round", true},
        {L"mask-size", checkMaskSize, L"cover, 10px auto", true},
        {L"mask-type", checkGrammarRow, L"alpha", true},
        {L"mask-type", checkGrammarRow, L"match-source", false},
    });
    // One warning per declaration at the first non-standard keyword, up to three per document; in
    // standards-compliant mode an error for each.
    RunReporter reporter;
    // Links are on for this reporter because a check below looks for the documentation path in the
    // message text.
    reporter.links = true;
    for (int i = 0; i < 4; ++i) {
        // Both keywords in this value are non-standard. Four declarations therefore carry eight of
        // them, yet only three rows may come out.
        Declaration d(reporter, L"mask-clip", L"text, padding");
        EXPECT_TRUE(checkMaskClip(d.style));
    }
    ASSERT_EQ(rows(reporter), std::vector<CheckMessage>(3, CheckMessage::cssMaskClipNonStandard));
    // The message points at "text", the first of the two keywords, and not at "padding".
    EXPECT_EQ(reporter.messages[0].column, 1);
    EXPECT_NE(reporter.messages[0].text.find(L"\"border\", \"content\", \"padding\", and \"text\". When possible"),
              std::wstring::npos);
    EXPECT_NE(reporter.messages[0].text.find(L"/docs/Web/CSS/mask-clip for more information."), std::wstring::npos);
    RunReporter strict;
    strict.standards = true;
    Declaration d(strict, L"mask-clip", L"text, padding");
    EXPECT_TRUE(checkMaskClip(d.style));
    // One declaration now gives two rows, one for "text" and one for "padding", where the warning
    // above spoke once for both.
    ASSERT_EQ(rows(strict), std::vector<CheckMessage>(2, CheckMessage::cssValueNonStandard));
    // The id is stored beside the row and isn't covered by the comparison of rows, so it is
    // checked by itself.
    EXPECT_EQ(strict.messages[0].id, 2024040204);
}

TEST(StyleGrammarMasks, MaskBorderAndMaskBoxImage)
{
    // The width between the slashes may be missing, so "30 / / 2" goes straight from slice to
    // outset. A slash with nothing usable after it doesn't spoil the slice already read; the value
    // is taken with the rest left over. "fill" must follow at least one slice number. Counts are
    // capped too: a third repeat keyword and a fifth mask-box-image number stay unread.
    // Percentages are accepted for widths but refused for outsets.
    expectTakes({
        {L"mask-border", checkMaskBorder, L"url(b.png) 30 / 10px / 2 round alpha", true},
        {L"mask-border", checkMaskBorder, L"30 / / 2", true},
        {L"mask-border", checkMaskBorder, L"30 / x", true, false},
        {L"mask-border", checkMaskBorder, L"30 / 1 / x", true, false},
        {L"mask-border", checkMaskBorder, L"luminance stretch", true},
        {L"mask-border-slice", checkMaskBorderSlice, L"10% 20 fill", true},
        {L"mask-border-slice", checkMaskBorderSlice, L"fill 10", false},
        {L"mask-border-slice", checkMaskBorderSlice, L"fill", false},
        {L"mask-border-width", checkMaskBorderWidth, L"auto 1px 2 10%", true},
        {L"mask-border-outset", checkMaskBorderOutset, L"1px 2", true},
        {L"mask-border-outset", checkMaskBorderOutset, L"10%", false},
        {L"mask-border-repeat", checkMaskBorderRepeat, L"round space stretch", true, false},
        {L"mask-border-source", checkMaskBorderSource, L"none", true},
        {L"mask-border-mode", checkMaskBorderMode, L"alpha", true},
        {L"mask-box-image", checkMaskBoxImage, L"none", true},
        {L"mask-box-image", checkMaskBoxImage, L"url(m.png)", true},
        {L"mask-box-image", checkMaskBoxImage, L"linear-gradient(red, blue) 10 20 30 40 stretch round", true},
        {L"mask-box-image", checkMaskBoxImage, L"url(m.png) 1 2 3 4 5", true, false},
        {L"mask-box-image", checkMaskBoxImage, L"10px", false},
    });
    // A negative slice is reported by the list's value check.
    RunReporter reporter;
    Declaration d(reporter, L"mask-border-slice", L"-1");
    // The answer is ignored on purpose of the check below: what matters here is that the negative
    // number is reported, whether or not the value is taken.
    checkMaskBorderSlice(d.style);
    // A report may arrive in either list, so this fails only when both are empty.
    EXPECT_FALSE(reporter.messages.empty() && reporter.engineErrors.empty());
}

namespace {

// Receives the runner's invalid-value callback and only counts it. Nothing is passed to the
// reporter, so the message totals from stepsFor don't include anything from this class.
class QuietHost : public StyleRunnerHost {
public:
    void reportInvalidValue(StyleObject &) override { ++invalid; }
    int invalid = 0;
};

// Runs one value through the runner, not the grammar alone, and returns how many steps it took.
// The answer goes to valid, and the number of messages goes to messages when the caller passes a
// pointer. Each call has a new reporter, so steps and messages from earlier calls aren't included.
uint64_t stepsFor(const wchar_t *property, const std::wstring &value, Grammar grammar, bool &valid,
                  size_t *messages = nullptr)
{
    RecordingValueReporter reporter;
    QuietHost host;
    StyleObject object(&reporter);
    object.setPropertyNameText(property);
    object.setValue(placedText(value.c_str()));
    valid = runCheckFunc(host, object, grammar, 0);
    if (messages != nullptr)
        *messages = reporter.messages.size();
    // The step counter belongs to the local reporter, so it has to be read before the function
    // returns.
    return reporter.valueDepth().stepsTaken();
}

// Any separator must be part of the item. repeated(L"red, ", 3) ends in a comma and a space, so
// comma lists need one more item after it. A count of zero gives an empty string.
std::wstring repeated(const std::wstring &item, size_t n)
{
    std::wstring out;
    for (size_t i = 0; i < n; ++i)
        out += item;
    return out;
}

}  // namespace

TEST(StyleGrammarMasks, LongListsAndDeepNestingStayBounded)
{
    constexpr size_t kItems = 20000;
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        std::wstring value;
    };
    // The three comma lists close with a final item to avoid a trailing comma. The shape-subtract
    // list is separated by spaces and needs none.
    const Case cases[] = {
        {L"mask", checkMask, repeated(L"url(m.svg) no-repeat center / contain, ", kItems) + L"none"},
        {L"box-shadow", checkBoxShadow, repeated(L"1px 2px 3px red, ", kItems) + L"inset 0 0"},
        {L"stroke-color", checkStrokeColor, repeated(L"red, ", kItems) + L"blue"},
        {L"shape-subtract", checkShapeSubtract, repeated(L"url(#a) ", kItems)},
    };
    for (const Case &c : cases) {
        bool valid = false;
        const uint64_t steps = stepsFor(c.property, c.value, c.grammar, valid);
        EXPECT_TRUE(valid) << narrow(c.property);
        // The limit is 64 steps for each item, or 1,280,000 in total. Work that grew with the
        // square of the list would take around 400,000,000 steps and fail clearly, while linear
        // work has room to spare.
        EXPECT_LE(steps, 64u * kItems) << narrow(c.property);
    }
    // Deep nesting ends at the value limit with its one report.
    for (const wchar_t *open : {L"linear-gradient(", L"circle("}) {
        // The brackets are balanced, 10,000 opening and 10,000 closing, so depth is the only
        // unusual thing about the value.
        const std::wstring deep = repeated(open, 10000) + repeated(L")", 10000);
        bool valid = false;
        size_t messages = 0;
        // Whether the value is valid isn't checked. The call has to return without exhausting the
        // stack, and it may leave one message at most, not one for each level.
        stepsFor(L"mask-image", deep, checkMaskImage, valid, &messages);
        EXPECT_LE(messages, 1u);
        // Each nesting goes through both grammars, so the bound is also tested where the outer
        // function doesn't suit the property, as with circle( for mask-image.
        stepsFor(L"shape-outside", deep, checkShapeOutside, valid, &messages);
        EXPECT_LE(messages, 1u);
    }
}
