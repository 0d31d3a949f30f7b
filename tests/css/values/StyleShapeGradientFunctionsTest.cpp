// The gradient, shape, filter, matrix and easing function grammars, run through the function
// dispatcher on a declaration whose value is the notation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleShapeFunctions.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

// Each wchar_t gives exactly one char, so the result is as long as the input; anything outside
// ASCII turns into '?'. That is enough for failure output and for searching message texts that are
// plain ASCII.
std::string narrow(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// One declaration; run() dispatches its first token, as often as a test asks (the document's
// counters stay with the reporter).
struct Notation {
    // Declared before caller because caller is built with its address: members are constructed in
    // declaration order and destroyed in reverse, so the reporter outlives the object that points
    // to it.
    NotesReporter reporter;
    StyleObject caller{&reporter};

    // The property matters as much as the value: rect(0 0 0 0) passes silently under clip but
    // brings a support note under clip-path. The value must yield at least one token, since run()
    // dereferences firstToken().
    explicit Notation(const wchar_t *value, const wchar_t *property = L"background-image", bool svg = false)
    {
        // On by default, so support notes show up in said(). A test that wants them off must clear
        // the flag between construction and run().
        reporter.compat = true;
        reporter.svg = svg;
        caller.setPropertyNameText(property);
        caller.updatePropertyId();
        caller.setValue(placedText(value));
    }
    // Valid: the arguments matched and nothing was left for the syntax report.
    bool run()
    {
        // Rewinds to the first token, so a second run() dispatches the same notation again instead
        // of starting where the last one stopped.
        caller.setPos(0);
        setTokenFunctionState(caller, *caller.firstToken(), 0);
        // Remembers how many messages earlier runs left behind. Without it, a syntax report from
        // the first run would make each later run on the same Notation look invalid too.
        const size_t before = reporter.messages.size();
        StyleFunctionObject function(caller, *caller.firstToken(), nullptr);
        function.dispatch();
        // isValid() is only half of the verdict. The loop below also looks for a syntax report
        // among the messages of this run and lets it turn a match into a failure.
        bool valid = function.isValid();
        for (size_t i = before; i < reporter.messages.size(); ++i)
            if (reporter.messages[i].text.find(L"syntax is invalid") != std::wstring::npos)
                valid = false;
        return valid;
    }
    // Collects over the whole life of the Notation, not just the last run, so two runs that yield
    // a single entry prove that a note is given once. The general syntax report is left out; a
    // case that is invalid with an empty list therefore fails without any message of the grammar's
    // own.
    std::vector<CheckMessage> said() const
    {
        std::vector<CheckMessage> out;
        for (const RecordedValueMessage &m : reporter.messages)
            if (m.text.find(L"syntax is invalid") == std::wstring::npos)
                out.push_back(m.message);
        return out;
    }
    // Gives the column of the first message with this id, or -2 when there is none, so a test can
    // also use it to assert absence.
    int64_t columnOf(CheckMessage message) const
    {
        for (const RecordedValueMessage &m : reporter.messages)
            if (m.message == message)
                return m.column;
        return -2;
    }
    // Engine errors are recorded apart from the messages, so a negative amount shows up here and
    // not in said(). Any nonzero error number counts, which is why the tests ask this only of
    // notations whose one oddity is the negative number.
    bool negativeReported() const
    {
        for (const RecordedEngineError &e : reporter.engineErrors)
            if (e.number != 0)
                return true;
        return false;
    }
    // The counter belongs to the reporter, not to a single run, so read it after run() and on a
    // Notation that ran once.
    uint64_t steps() { return reporter.valueDepth().stepsTaken(); }
    // Unlike said(), this keeps the syntax reports, since it serves as the explanation printed on
    // failure. Each text ends with a newline, which lets a test check that a message stops at a
    // certain word.
    std::string all() const
    {
        std::string out;
        for (const RecordedValueMessage &m : reporter.messages)
            out += narrow(m.text) + "\n";
        return out;
    }
};

// An aggregate whose trailing members have defaults. Since property comes last, a case that names
// one must also spell out said, with {} when no message is expected.
struct Case {
    const wchar_t *value;
    bool valid;
    std::vector<CheckMessage> said = {};  // the grammar's own messages, in order
    const wchar_t *property = L"background-image";
};

// Builds a fresh Notation per case, so a note limited to once per document can appear in each of
// them and the order of the table has no effect. EXPECT rather than ASSERT lets the rest of the
// table run after a failure.
void expectCases(const std::vector<Case> &cases, bool compat = true)
{
    for (const Case &c : cases) {
        Notation n(c.value, c.property);
        n.reporter.compat = compat;
        EXPECT_EQ(n.run(), c.valid) << narrow(c.value) << "\n" << n.all();
        // The whole list is compared, so an unexpected extra note, a repeat or a changed order
        // fails the case even when the verdict is right.
        EXPECT_EQ(n.said(), c.said) << narrow(c.value) << "\n" << n.all();
    }
}

using M = CheckMessage;

}  // namespace

TEST(StyleFilterFunctions, OptionalAmountsShadowsAndMatrices)
{
    // The pairs mark the limits: one optional amount for the simple filters, a bare 0 but no
    // length for hue-rotate, and a shadow colour on either side of at least two lengths. Outside
    // SVG, matrix wants exactly six numbers and matrix3d sixteen, all separated by commas.
    expectCases({
        {L"blur()", true},
        {L"blur(2px)", true},
        {L"invert()", true},
        {L"brightness(150%)", true},
        {L"contrast(2)", true},
        {L"grayscale(50% 1)", false},
        {L"hue-rotate(90deg)", true},
        {L"hue-rotate(0)", true},
        {L"hue-rotate(90px)", false},
        {L"drop-shadow(red 2px 3px 4px)", true},
        {L"drop-shadow(2px 3px red)", true},
        {L"drop-shadow(2px 3px)", true},
        {L"drop-shadow(red)", false},
        {L"drop-shadow(2px red)", false},
        {L"matrix(1, 0, 0, 1, 0, 0)", true},
        {L"matrix(1, 0, 0, 1, 0)", false},
        {L"matrix(1 0 0 1 0 0)", false},
        {L"matrix3d(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)", true},
        {L"matrix3d(1, 0, 0, 1, 0, 0)", false},
    });
    // An SVG transform attribute separates the numbers by spaces.
    Notation svg(L"matrix(1 0 0 1 0 0)", L"transform", true);
    // The same text is refused in the table above, where the svg flag is off and the property is
    // background-image.
    EXPECT_TRUE(svg.run()) << svg.all();
    // Negative amounts are reported (and taken).
    for (const wchar_t *negative : {L"blur(-2px)", L"brightness(-1)", L"drop-shadow(2px 3px -4px)"}) {
        // The verdict of run() is not checked here; only the recorded engine error counts.
        Notation n(negative);
        n.run();
        EXPECT_TRUE(n.negativeReported()) << narrow(negative);
    }
}

TEST(StyleFilterFunctions, CircleEllipseAndInset)
{
    // A circle may drop its radius, its position or both, but "at" demands a position. An ellipse
    // takes two radii or none, so 10px alone fails without a message of its own. An inset needs
    // one to four offsets, and "round" needs a radius after it.
    expectCases({
        {L"circle(50% at left top)", true},
        {L"circle(at center)", true},
        {L"circle(closest-side)", true},
        // Every part is optional: the default circle.
        {L"circle()", true},
        {L"circle(at)", false, {M::cssCirclePositionExpected}},
        {L"circle(10px at)", false, {M::cssCirclePositionExpected}},
        {L"ellipse(10px 20px at 0 0)", true},
        {L"ellipse(10px at 0 0)", false},
        {L"ellipse(farthest-side closest-side)", true},
        {L"ellipse(at bogus)", false, {M::cssEllipsePositionExpected}},
        {L"inset(10px 20px round 5px)", true},
        {L"inset(10%)", true},
        {L"inset(1px 2px 3px 4px 5px)", false},
        {L"inset(1px round)", false},
        {L"inset(round 5px)", false, {M::cssListItemExpected}},
    });
    // The missing position is reported at the token after "at", with the "around" words, or at
    // "at" itself.
    Notation around(L"circle(at bogus)", L"clip-path");
    around.run();
    // Columns count from 1: "circle(" fills 1 to 7, "at" starts at 8 and "bogus" at 11.
    EXPECT_EQ(around.columnOf(M::cssCirclePositionExpected), 11) << around.all();
    EXPECT_NE(around.all().find("after 'at', with possible error around here or after."), std::string::npos);
    Notation last(L"circle(at)", L"clip-path");
    last.run();
    // Nothing follows "at", so the report falls back to that word, at column 8.
    EXPECT_EQ(last.columnOf(M::cssCirclePositionExpected), 8);
    // The newline, added by all(), is part of the search: it proves that the sentence ends there,
    // without the "around" words.
    EXPECT_NE(last.all().find("Expected a valid <position> after 'at'.\n"), std::string::npos) << last.all();
}

TEST(StyleFilterFunctions, EasingFunctions)
{
    // Only the first and third numbers, the x coordinates, are held to 0 to 1, so -5 and 7 pass as
    // y values. An x out of range, such as 1.5 or 2, gets a message but still matches. A missing
    // comma does fail the match.
    expectCases({
        {L"cubic-bezier(0.25, 0.1, 0.25, 1)", true, {}, L"transition-timing-function"},
        {L"cubic-bezier(0.1, -5, 0.9, 7)", true, {}, L"transition-timing-function"},
        {L"cubic-bezier(1.5, 0, 0.5, 1)", true, {M::cssValueOutside0to1}, L"transition-timing-function"},
        {L"cubic-bezier(0, 0, 2, 1)", true, {M::cssValueOutside0to1}, L"transition-timing-function"},
        {L"cubic-bezier(0.5)", false, {M::cssValueCommaAfter}, L"transition-timing-function"},
        {L"cubic-bezier(0.5 0.1, 0.2, 1)", false, {M::cssValueCommaAround}, L"transition-timing-function"},
    });
    // Every engine has shipped linear() since 2023: no note; its stops decide.
    Notation linear(L"linear(0, 0.25 75%, 1)", L"animation-timing-function");
    EXPECT_TRUE(linear.run());
    // Notes are switched on here, so the empty list really means that linear() has none.
    EXPECT_TRUE(linear.said().empty());
    Notation bad(L"linear(a)", L"animation-timing-function");
    EXPECT_FALSE(bad.run());
}

TEST(StyleShapeFunctions, PolygonPathAndRect)
{
    // The property decides much of this table. A fill rule in path() is fine under clip-path but
    // gets a message under offset-path, though it still matches. Two vertices make a valid polygon
    // with a remark, while a vertex with one coordinate fails with the same remark.
    expectCases({
        {L"polygon(0 0, 10px 10px, 20% 0)", true, {}, L"clip-path"},
        {L"polygon(evenodd, 0 0, -1px 1px, 2px 0)", true, {}, L"clip-path"},
        {L"polygon(10px 10px, 20px 20px)", true, {M::cssPolygonFewVertices}, L"clip-path"},
        {L"polygon(evenodd 0 0, 1px 1px, 2px 0)", false, {M::cssValueCommaAround}, L"clip-path"},
        {L"polygon(0 0, 1px)", false, {M::cssPolygonFewVertices}, L"clip-path"},
        {L"path('M 0 0 L 10 10')", true, {}, L"clip-path"},
        {L"path(evenodd, 'M 0 0 L 10 10')", true, {}, L"clip-path"},
        {L"path(evenodd, 'M 0 0 L 10 10')", true, {M::cssPathFillRuleMisplaced}, L"offset-path"},
        {L"path(evenodd, 'M 0 0 L')", false, {M::cssPathFillRuleMisplaced, M::cssPathDataError}, L"offset-path"},
        {L"path('M 0 0 L')", false, {M::cssPathDataError}, L"clip-path"},
        {L"path()", false, {}, L"clip-path"},
        {L"path(M 0 0)", false, {}, L"clip-path"},
        {L"rect(1px 2px 3px 4px round 5px)", true, {M::cssRectFunctionNote}, L"clip-path"},
        {L"rect(auto 2px 30% auto)", true, {M::cssRectFunctionNote}, L"clip-path"},
        {L"rect(1px 2px 3px)", false, {}, L"clip-path"},
        // Commas are clip's own form of rect(); a shape's rect() has none, and browsers refuse them.
        {L"rect(1px, 2px, 3px, 4px)", true, {}, L"clip"},
        {L"rect(0, 0, 0, 0)", true, {}, L"clip"},
        {L"rect(1px, 2px, 3px, 4px)", false, {M::cssListItemExpected}, L"clip-path"},
        {L"rect(0, 0, 0, 0)", false, {M::cssListItemExpected}, L"shape-outside"},
        {L"rect(1px, auto, 3px, 4%)", false, {M::cssListItemExpected}, L"clip"},
        {L"rect(1px, 2px, 3px)", false, {M::cssListItemExpected}, L"clip"},
        // The clip property's rect() without commas is as old as the property: no support note.
        {L"rect(0 0 0 0)", true, {}, L"clip"},
        {L"rect(auto 2px 3px auto)", true, {}, L"clip"},
        {L"rect(0 0 0)", false, {}, L"clip"},
        // ... and takes neither the basic shape's percentages nor its rounded corners.
        {L"rect(0 10% 0 0)", false, {M::cssListItemExpected}, L"clip"},
        {L"rect(0 0 0 0 round 2px)", false, {}, L"clip"},
        {L"rect(0 10% 0 0 round 2px)", true, {M::cssRectFunctionNote}, L"clip-path"},
        {L"rect(0 0 0 0)", true, {M::cssRectFunctionNote}, L"shape-outside"},
        {L"xywh(0 0 10px 10px round 2px)", true, {M::cssXywhFunctionNote}, L"clip-path"},
        {L"xywh(0 0 10px)", false, {M::cssXywhFunctionNote}, L"clip-path"},
    });
    Notation negative(L"xywh(0 0 -10px 10px)", L"clip-path");
    // A negative width is reported as an engine error but does not spoil the match.
    EXPECT_TRUE(negative.run());
    EXPECT_TRUE(negative.negativeReported());
    // The comma form is refused in a shape each time, with no note that calls it merely deprecated.
    Notation comma(L"rect(1px, 2px, 3px, 4px)", L"clip-path");
    // Repeated on one Notation, so the refusal can't depend on a message that is given only the
    // first time.
    for (int run = 0; run < 4; ++run)
        EXPECT_FALSE(comma.run());
    // said() spans all four runs, so this loop checks the messages of each of them.
    for (const CheckMessage said : comma.said())
        EXPECT_NE(said, M::cssRectCommaSyntax);
}

TEST(StyleShapeFunctions, ShapeCommandsAndRay)
{
    // The note on shape() comes first, once per document.
    const std::vector<CheckMessage> note = {M::cssShapeFunctionNote};
    // Takes the list by value, so it can put the shape() note in front of the messages a failing
    // case expects and hand back the copy.
    const auto with = [&](std::vector<CheckMessage> more) {
        more.insert(more.begin(), M::cssShapeFunctionNote);
        return more;
    };
    // A broken command gives its own message first and then the one for the missing list item. A
    // line needs "to" or "by", an arc needs "of" with a radius, and hline takes "right" but not
    // "top". In ray() the parts may come in any order shown here, but without an angle it fails.
    expectCases({
        {L"shape(from 0 0, line by 10px 10px, close)", true, note, L"clip-path"},
        {L"shape(nonzero from 10% 20px, move to 0 0, hline to right, vline by -5px, close)", true, note, L"clip-path"},
        {L"shape(from 0 0, curve to 10px 10px with 5px 0 / 0 5px from start, smooth by 1px 2px)", true, note,
         L"clip-path"},
        {L"shape(from 0 0, curve by 10px 10px with 5px 0 from origin / 1px 1px)", true, note, L"clip-path"},
        {L"shape(from 0 0, smooth to left top with center)", true, note, L"clip-path"},
        {L"shape(from 0 0, arc to 10px 10px of 5px cw large rotate 10deg)", true, note, L"clip-path"},
        {L"shape(from 0 0, arc by 1px 1px small of 5px 6px)", true, note, L"clip-path"},
        {L"shape(0 0, close)", false, with({M::cssValueDelimiterExpected}), L"clip-path"},
        {L"shape(from 0 0, line 10px 10px)", false, with({M::cssShapeLineCommand, M::cssListItemExpected}),
         L"clip-path"},
        {L"shape(from 0 0, arc to 10px 10px cw)", false, with({M::cssShapeArcCommand, M::cssListItemExpected}),
         L"clip-path"},
        {L"shape(from 0 0, hline to top)", false, with({M::cssShapeHlineCommand, M::cssListItemExpected}),
         L"clip-path"},
        {L"shape(from 0 0, curve to 1px 1px 2px 2px)", false,
         with({M::cssValueDelimiterExpected, M::cssShapeCurveCommand, M::cssListItemExpected}), L"clip-path"},
        {L"ray(45deg closest-side contain at center)", true, {M::cssRayFunctionNote}, L"offset-path"},
        {L"ray(contain 10deg)", true, {M::cssRayFunctionNote}, L"offset-path"},
        {L"ray(closest-side)", false, {M::cssRayFunctionNote}, L"offset-path"},
        // The error is given and the loop goes on: the angle makes the match.
        {L"ray(10deg at)", true, {M::cssRayFunctionNote, M::cssRayPositionExpected}, L"offset-path"},
    });
}

TEST(StyleShapeFunctions, PolygonVertexTakesTwoOfAnySign)
{
    // Three values, of which one vertex may take only two: the position ends at 2, with 3px left
    // over.
    ValueRecord pair(L"-10px 20% 3px");
    EXPECT_TRUE(matchPolygonVertex(pair.style));
    EXPECT_EQ(pair.style.getPos(), 2u);
    ValueRecord single(L"10px, 2px");
    EXPECT_FALSE(matchPolygonVertex(single.style));
    // The first length had already fitted when the comma came, so this checks that a failed match
    // puts the position back to the start.
    EXPECT_EQ(single.style.getPos(), 0u);
}

TEST(StyleGradientFunctions, PreludesAndStopLists)
{
    // Runs with compat off, so messages about support stay out and the lists hold only what the
    // grammar itself says; conic-gradient(red, blue) would otherwise bring its experimental note.
    // The prefixed forms follow their own rules: -webkit- takes "left" without "to" and needs two
    // stops, while the unprefixed form wants "to" and accepts one stop.
    expectCases(
        {
            {L"linear-gradient(red, blue)", true},
            {L"linear-gradient(to right bottom, red, blue)", true},
            {L"linear-gradient(in oklab 45deg, red, blue)", true},
            {L"linear-gradient(0, red, blue)", true},
            {L"linear-gradient(10% red, blue)", true},
            {L"repeating-linear-gradient(red 0 10px, blue 10px 20px)", true},
            {L"linear-gradient(left, red, blue)", false, {M::cssGradientToMissing}},
            {L"-webkit-linear-gradient(left, red, blue)", true},
            {L"-o-linear-gradient(45deg, red, blue)", true},
            // the old -moz- line: a position, an angle, or both in either order
            {L"-moz-linear-gradient(center top, #eee 0%, #444 40%, #000 110%)", true},
            {L"-moz-linear-gradient(left 10px 45deg, red, blue)", true},
            {L"-moz-linear-gradient(45deg center, red, blue)", true},
            {L"-moz-repeating-linear-gradient(top left, red, blue 10px)", true},
            {L"-moz-linear-gradient(center top red, blue)", false, {M::cssColorStopListExpected}},
            {L"-webkit-linear-gradient(center top, red, blue)", false, {M::cssColorStopListExpected}},
            {L"linear-gradient(to, red, blue)", false, {M::cssColorStopListExpected}},
            {L"linear-gradient(red, 30% blue)", false, {M::cssValueCommaAround, M::cssColorStopListExpected}},
            // one stop alone, in today's gradients only
            {L"linear-gradient(red)", true},
            {L"linear-gradient(#000 0 0)", true},
            {L"linear-gradient(to right in oklch, red 10%)", true},
            {L"repeating-linear-gradient(red 0 10px)", true},
            {L"-webkit-linear-gradient(red)", false, {M::cssValueCommaAfter}},
            {L"linear-gradient(red,)", false},
            {L"linear-gradient(10px)", false, {M::cssColorStopListExpected}},
            {L"linear-gradient(red blue)", false, {M::cssValueCommaAround, M::cssColorStopListExpected}},
            {L"linear-gradient(red, 30%)", false, {M::cssValueCommaAfter, M::cssColorStopListExpected}},
            {L"radial-gradient(red)", true},
            {L"radial-gradient(circle, red 0 50%)", true},
            {L"radial-gradient(circle)", false, {M::cssValueCommaAfter}},
            {L"radial-gradient()", false},
            {L"radial-gradient(red, blue)", true},
            {L"radial-gradient(circle 10px at 10% 20%, red, blue)", true},
            {L"radial-gradient(farthest-corner circle, red, blue)", true},
            {L"radial-gradient(ellipse 10% 20px, red, blue)", true},
            {L"radial-gradient(10px 20%, red, blue)", true},
            {L"radial-gradient(20% 10px at center, red, blue)", true},
            {L"radial-gradient(circle 10%, red, blue)", false, {M::cssValueCommaAround}},
            {L"radial-gradient(10%, red, blue)", false, {M::cssColorStopListExpected}},
            {L"radial-gradient(at, red, blue)", false, {M::cssRadialPositionExpected}},
            {L"-moz-radial-gradient(center, circle cover, red, blue)", true},
            {L"-webkit-radial-gradient(50% 50%, red 10%, blue)", true},
            {L"-webkit-radial-gradient(circle, red)", false},
            {L"conic-gradient(red, blue)", true},
            {L"conic-gradient(red 0 25%)", true},
            {L"conic-gradient(from 90deg, red)", true},
            {L"conic-gradient(from 45deg at 10% 10%, red 0 25%, blue 50%)", true},
            {L"repeating-conic-gradient(from 0deg, red 0deg 10deg, blue 10deg 20deg)", true},
            {L"conic-gradient(red, 10%, blue)", true},
            {L"conic-gradient(10% red, blue)", false},
            {L"conic-gradient(from red, blue)", false, {M::cssConicAngleExpected}},
            {L"conic-gradient(at, red, blue)", false, {M::cssConicPositionExpected}},
            {L"conic-gradient(from 10deg red, blue)", false},
            {L"conic-gradient()", false},
            {L"conic-gradient(from 10deg,)", false},
        },
        false);
    // Behind var() the list's failure is not explained.
    Notation variable(L"linear-gradient(var(--a) red, blue)");
    variable.run();
    // Here -2 is the answer of columnOf() for a message that was never given.
    EXPECT_EQ(variable.columnOf(M::cssColorStopListExpected), -2) << variable.all();
    // The explanation stands at the token where the list stopped.
    Notation at(L"linear-gradient(red, 30% blue)");
    at.run();
    // "linear-gradient(" fills columns 1 to 16, red 17 to 19 and the comma 20, so after the space
    // 30% stands at 22. It can't be a hint, because no comma follows it.
    EXPECT_EQ(at.columnOf(M::cssColorStopListExpected), 22) << at.all();
}

TEST(StyleGradientFunctions, CompatibilityNotesAreGivenOncePerDocument)
{
    struct NoteCase {
        const wchar_t *value;
        CheckMessage note;
    };
    // Each value has just one feature that earns a note: two positions on one stop, or a bare 30%
    // between two stops as a hint.
    const NoteCase cases[] = {
        {L"linear-gradient(red 10% 20%, blue)", M::cssDoublePositionStopNote},
        {L"radial-gradient(red, 30%, blue)", M::cssColorHintNote},
        {L"conic-gradient(red 10deg 20deg, blue)", M::cssConicDoublePositionStopNote},
    };
    for (const NoteCase &c : cases) {
        Notation n(c.value);
        EXPECT_TRUE(n.run()) << narrow(c.value) << "\n" << n.all();
        // The second run on the same document must still match, but add no note; the comparison
        // below would show a repeat.
        EXPECT_TRUE(n.run());
        std::vector<CheckMessage> expected = {c.note};
        // The unprefixed conic gradient also earns a note for its name, which comes before the one
        // for its stops.
        if (c.note == M::cssConicDoublePositionStopNote)
            expected.insert(expected.begin(), M::cssConicGradientExperimental);
        EXPECT_EQ(n.said(), expected) << narrow(c.value) << "\n" << n.all();
        // Without the compatibility notes, nothing.
        Notation off(c.value);
        // A new Notation is needed: on the old one, silence could just mean that the note had been
        // given already.
        off.reporter.compat = false;
        EXPECT_TRUE(off.run());
        EXPECT_TRUE(off.said().empty()) << off.all();
    }
    // A prefixed name is no experiment.
    Notation prefixed(L"-webkit-conic-gradient(red, blue)");
    prefixed.run();
    EXPECT_TRUE(prefixed.said().empty()) << prefixed.all();
}

TEST(StyleShapeGradientFunctions, LongStopListsAndPolygonsTakeLinearWork)
{
    // Appends the item n times, separator included, so the caller must add a last item without a
    // comma to close the list properly.
    const auto repeated = [](const wchar_t *item, size_t n) {
        std::wstring out;
        for (size_t i = 0; i < n; ++i)
            out += item;
        return out;
    };
    constexpr size_t kStops = 10000;
    Notation gradient((L"linear-gradient(" + repeated(L"red 1%, ", kStops) + L"blue)").c_str());
    EXPECT_TRUE(gradient.run());
    // Counts steps rather than time, so the result doesn't depend on the machine. The 10001 stops
    // may take 200000 steps; a matcher that rescanned the list for each stop would need tens of
    // millions.
    EXPECT_LE(gradient.steps(), 20u * kStops);
    constexpr size_t kVertices = 20000;
    Notation polygon((L"polygon(" + repeated(L"1px 2%, ", kVertices) + L"0 0)").c_str(), L"clip-path");
    EXPECT_TRUE(polygon.run());
    // Same allowance per item with twice as many items: 400000 steps for 20001 vertices.
    EXPECT_LE(polygon.steps(), 20u * kVertices);
}

TEST(StyleGradientFunctions, GradientNotationsAreMatchedByName)
{
    struct NameCase {
        const wchar_t *value;
        bool matched;
    };
    // The last three are refused by name: the -moz- form, another function, and a plain word
    // without parentheses. The upper-case entry shows that case is ignored.
    for (const NameCase &c :
         {NameCase{L"linear-gradient(red, blue) x", true}, NameCase{L"REPEATING-CONIC-GRADIENT(red, blue)", true},
          NameCase{L"-webkit-radial-gradient(red, blue)", true}, NameCase{L"-moz-linear-gradient(red, blue)", false},
          NameCase{L"url(a.png)", false}, NameCase{L"gradient", false}}) {
        ValueRecord record(c.value);
        EXPECT_EQ(matchGradientFunction(record.style), c.matched) << narrow(c.value);
        // A whole notation counts as one token, so a match moves the position by 1 and leaves the
        // "x" of the first case unread. A refusal must leave it at 0.
        EXPECT_EQ(record.style.getPos(), c.matched ? 1u : 0u) << narrow(c.value);
    }
}
