// The argument grammars of the basic shapes polygon(), path(), shape(), rect() and xywh() and
// of the motion path's ray(), with the pieces the gradient and filter families share with them
// (StyleShapeFunctions.h). shape() has a command language of its own: a known command whose rest
// fails is reported at its keyword.
#include <string>

#include "core/TextRows.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleGrammarBorders.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleShapeFunctions.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/SupportNotes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;
using Place = StyleNotePlace;

// Property id that checkPathArguments() compares with the outermost object. Only there may path()
// start with a fill rule without a message. It is a bare number, so it has to stay equal to the id
// that isPropertyId() tests.
constexpr uint32_t kClipPathId = 163;

const wchar_t *const kFillRules[] = {L"nonzero", L"evenodd", L""};
const wchar_t *const kRaySizes[] = {L"closest-corner", L"closest-side", L"farthest-corner",
                                    L"farthest-side",  L"sides",        L""};
const wchar_t *const kArcSizes[] = {L"large", L"small", L""};
const wchar_t *const kArcSweeps[] = {L"cw", L"ccw", L""};
const wchar_t *const kControlAnchors[] = {L"start", L"end", L"origin", L""};
// The words hline accepts after "to". vline has its own table, so "hline to top" fails and is
// reported as a bad hline command.
const wchar_t *const kHorizontalTargets[] = {L"left", L"center", L"right", L"x-start", L"x-end", L""};
const wchar_t *const kVerticalTargets[] = {L"top", L"center", L"bottom", L"y-start", L"y-end", L""};

// The pages the notes point to, by role; the hosts are settings of the build.
std::wstring shapeReferencePage(const wchar_t *shape)
{
    return std::wstring(webReferenceBaseAddress()) + L"/en-US/docs/Web/CSS/basic-shape/" + shape;
}
std::wstring rectSupportPage()
{
    return std::wstring(browserSupportBaseAddress()) + L"/mdn-css_types_basic-shape_rect";
}

// Looks at the next token without consuming it; false when no token is left.
bool isKeywordNext(StyleObject &object, const wchar_t *keyword)
{
    const StyleValueToken *token = object.peekToken();
    return token != nullptr && object.isKeyword(*token, keyword);
}

// A counted note at the function's name with a reference page of its own.
void givePageNote(StyleObject &arguments, CheckMessage message, const wchar_t *counter, int64_t limit,
                  const std::wstring &page)
{
    // The reporting test comes first, so a quiet trial match never reaches countNote() and cannot
    // touch the counter for a note that is not shown.
    if (!arguments.isReporting() || !arguments.countNote(counter, limit))
        return;
    const LocStore where = functionNotePlace(arguments, Place::name);
    arguments.reportAt(message, where.isValid() ? &where : nullptr, {.text1 = page.c_str()});
}

// Runs a list of space-separated items with the given bounds: 2, 2 demands exactly two, 1, 2 makes
// the second optional. A null expected text leaves the list without wording of its own, for
// callers where a failed match is no error yet.
bool spaceList(StyleObject &object, bool (*item)(StyleObject &), uint64_t minimum, uint64_t maximum,
               const wchar_t *expected)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, item, minimum, maximum, nullptr);
    if (expected != nullptr)
        list.setExpected(expected);
    return list.run();
}

// ---- shape() commands ----

bool coordinatePair(StyleObject &object)
{
    return spaceList(object, matchLengthPercentage, 2, 2, L"<length-percentage> value");
}
// The pair without an expected text, for controlPoint(), where failing only means that a position
// is tried next.
bool quietCoordinatePair(StyleObject &object)
{
    return spaceList(object, matchLengthPercentage, 2, 2, nullptr);
}

// keyword then the part; without the part the keyword is put back.
bool keywordThen(StyleObject &object, const wchar_t *keyword, bool (*part)(StyleObject &))
{
    // Saved before the keyword, so that a failed part gives back the keyword too. Callers rely on
    // this to try another alternative from the same token, as endPoint() does with "by" after
    // "to".
    const uint64_t saved = object.getPos();
    if (!matchKeywordText(object, keyword))
        return false;
    return part(object) ? object.accept() : object.restorePos(saved);
}

// <command-end-point> = to <position> | by <coordinate-pair>
bool endPoint(StyleObject &object)
{
    return keywordThen(object, L"to", matchPositionTree) || keywordThen(object, L"by", coordinatePair);
}

// <coordinate-pair> [ from [ start | end | origin ] ]? (a "from" without its anchor left unread).
bool relativeControlPoint(StyleObject &object, bool (*pair)(StyleObject &))
{
    // The pair is compulsory. Both callers pass a matcher that differs only in whether it names
    // the expected value.
    if (!pair(object))
        return false;
    const uint64_t afterPair = object.getPos();
    // A "from" without an anchor does not fail the point. "10px 20px from start" consumes four
    // tokens; "10px 20px from 5px" consumes two, and "from" is left for whatever reads next.
    if (matchKeywordText(object, L"from"sv) && !matchKeywordTable(object, kControlAnchors))
        object.setPos(afterPair);
    return object.accept();
}
bool relativePoint(StyleObject &object)
{
    return relativeControlPoint(object, coordinatePair);
}
// The relative form goes first because a position has no "from" part: read as a position, "10px
// 20px from start" would end after the two lengths. "left top" fails as a pair and is then read as
// a position.
bool controlPoint(StyleObject &object)
{
    {
        // Quiet, since a failed pair is no error while the position is still to be tried. The
        // inner block ends the guard before matchPositionTree(), whose messages must not be
        // suppressed.
        StyleObjectQuietGuard quiet(object);
        if (relativeControlPoint(object, quietCoordinatePair))
            return true;
    }
    return matchPositionTree(object);
}

// [ / point ]?: a slash without a valid point is left unread.
void secondPoint(StyleObject &object, bool (*point)(StyleObject &))
{
    // Returns nothing because the second point is optional. When the slash is put back the command
    // still succeeds, and the slash is then met by the code that reads after the command.
    const StyleValueToken *slash = object.peekToken();
    if (slash == nullptr || !object.isDelimiter(*slash, L'/'))
        return;
    const uint64_t saved = object.getPos();
    object.skipToken();
    if (!point(object))
        object.restorePos(saved);
}

// "to <position>" or "by <coordinate-pair>": the matcher of the control points that may follow
// it; null when neither stands there.
using PointMatcher = bool (*)(StyleObject &);
// The choice of "to" or "by" decides how later control points are read. After "to" they may be
// positions or relative pairs; after "by" only relative pairs, so "curve by 10px 10px with left
// top" fails at "left".
PointMatcher matchCurveEnd(StyleObject &object)
{
    if (keywordThen(object, L"to", matchPositionTree))
        return controlPoint;
    if (keywordThen(object, L"by", coordinatePair))
        return relativePoint;
    return nullptr;
}

// to <position> with <control-point> [ / <control-point> ]? | by <coordinate-pair> with ...
bool curveRest(StyleObject &object)
{
    // Failures here return without restoring the cursor, as in smoothRest(), lineTarget() and
    // arcRest(); shapeCommand() moves it back to the command word.
    const PointMatcher point = matchCurveEnd(object);
    if (point == nullptr)
        return false;
    // Unlike in smooth, "with" and a first control point are compulsory for curve.
    if (!matchDelimiter(object, L"with", 4) || !point(object))
        return false;
    secondPoint(object, point);
    return true;
}

bool smoothRest(StyleObject &object)
{
    const PointMatcher point = matchCurveEnd(object);
    if (point == nullptr)
        return false;
    // Without "with" the command is complete after its end point. Once "with" is read, a control
    // point must follow, and there is no slash form for a second one.
    return !matchKeywordText(object, L"with"sv) || point(object);
}

// "to" takes a word from the table, a length or a percentage, while "by" takes no words: "hline to
// center" matches, "hline by center" does not.
bool lineTarget(StyleObject &object, const wchar_t *const *targets)
{
    if (matchKeywordText(object, L"to"sv))
        return object.matchValueType(targets, Mask::length | Mask::percentage, 0);
    return matchKeywordText(object, L"by"sv) && matchLengthPercentage(object);
}
bool hlineRest(StyleObject &object)
{
    return lineTarget(object, kHorizontalTargets);
}
bool vlineRest(StyleObject &object)
{
    return lineTarget(object, kVerticalTargets);
}

// One or two radii. No expected text is set, because on failure keywordThen() puts "of" back and
// arcRest() decides the outcome.
bool arcRadii(StyleObject &object)
{
    return spaceList(object, matchLengthPercentage, 1, 2, nullptr);
}
// <command-end-point> [ [ of <length-percentage>{1,2} ] && <arc-sweep>? && <arc-size>? && [ rotate <angle> ]? ]
bool arcRest(StyleObject &object)
{
    if (!endPoint(object))
        return false;
    // One flag for each clause lets them come in any order but only once. In "of 10px cw large cw"
    // the second "cw" finds its flag set, so the loop stops and leaves it unread.
    bool radii = false, sweep = false, size = false, rotate = false;
    for (;;) {
        if (!radii && keywordThen(object, L"of", arcRadii))
            radii = true;
        else if (!sweep && matchKeywordTable(object, kArcSweeps))
            sweep = true;
        else if (!size && matchKeywordTable(object, kArcSizes))
            size = true;
        else if (!rotate && keywordThen(object, L"rotate", matchAngle))
            rotate = true;
        else
            break;
    }
    // The radii are the only compulsory clause: "arc to 50% 50% cw" reads everything and still
    // fails.
    return radii;
}

// One row of the command table: rest reads what follows the keyword, and error is reported at the
// keyword when rest fails.
struct ShapeCommand {
    const wchar_t *keyword;
    bool (*rest)(StyleObject &);  // null: the keyword alone
    CheckMessage error;
};
// The error of "close" is never reported, since a command with a null rest is accepted as soon as
// its keyword is read.
const ShapeCommand kShapeCommands[] = {
    {L"move", endPoint, CheckMessage::cssShapeMoveCommand},
    {L"line", endPoint, CheckMessage::cssShapeLineCommand},
    {L"hline", hlineRest, CheckMessage::cssShapeHlineCommand},
    {L"vline", vlineRest, CheckMessage::cssShapeVlineCommand},
    {L"curve", curveRest, CheckMessage::cssShapeCurveCommand},
    {L"smooth", smoothRest, CheckMessage::cssShapeSmoothCommand},
    {L"arc", arcRest, CheckMessage::cssShapeArcCommand},
    {L"close", nullptr, CheckMessage::cssShapeMoveCommand},
};

bool shapeCommand(StyleObject &object)
{
    // The token is kept so that the error can point to the command word after the rest has moved
    // the cursor.
    const StyleValueToken *keyword = object.peekToken();
    if (keyword == nullptr)
        return false;
    const uint64_t saved = object.getPos();
    for (const ShapeCommand &command : kShapeCommands) {
        if (!object.isKeyword(*keyword, command.keyword))
            continue;
        object.skipToken();
        if (command.rest == nullptr || command.rest(object))
            return object.accept();
        // The rest may have stopped anywhere in the command, so the cursor goes back to the
        // keyword before the failure is returned.
        object.restorePos(saved);
        if (object.isReporting())
            object.report(command.error, keyword);
        return false;
    }
    // An unknown word gets no message of its own here; the expected text that
    // checkShapeArguments() sets on the list covers it.
    return false;
}

// ---- rect() ----

const wchar_t *const kAuto[] = {L"auto", L""};

bool rectLengthPercentage(StyleObject &object)
{
    return object.matchValueType(kAuto, Mask::length | Mask::percentage, 0);
}
// The mask has no percentage, unlike rectLengthPercentage(), because clip's rect() does not take
// them.
bool rectLength(StyleObject &object)
{
    return object.matchValueType(kAuto, Mask::length, StyleValueOption::noPercentageInMath);
}

// rect( [ <length> | auto ]#{4} ): clip's own form. A shape's rect() has no commas: browsers
// refuse them there.
bool rectCommaForm(StyleObject &arguments)
{
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, rectLength, 4, 4, nullptr);
    list.setExpected(L"\"<length> | auto\" value");
    return list.run();
}

// Scans all tokens of the arguments whatever the cursor position, and does not move the cursor.
bool hasCommaToken(StyleObject &arguments)
{
    for (const StyleValueToken &token : arguments.getTokens())
        if (arguments.isDelimiter(token, L','))
            return true;
    return false;
}

}  // namespace

// ---- Shared with the gradient and filter families ----

void reportMissingAfterKeyword(StyleObject &arguments, const StyleValueToken &keyword, CheckMessage message)
{
    // Returning before the flag is set matters: a quiet trial must not leave the arguments marked
    // as reported when no message was given.
    if (!arguments.isReporting())
        return;
    if (const StyleValueToken *next = arguments.peekToken(); next != nullptr)
        arguments.report(message, next, {}, {L"around"});
    else
        arguments.report(message, &keyword);
    arguments.setFlagsB(StyleFlagB::argumentRunnerState);
}

StyleAtPosition matchAtPosition(StyleObject &arguments, CheckMessage message)
{
    const StyleValueToken *at = arguments.peekToken();
    if (at == nullptr || !arguments.isKeyword(*at, L"at"sv))
        return StyleAtPosition::absent;
    arguments.skipToken();
    if (matchPositionTree(arguments))
        return StyleAtPosition::matched;
    reportMissingAfterKeyword(arguments, *at, message);
    return StyleAtPosition::missing;
}

void matchRoundPart(StyleObject &arguments)
{
    if (!isKeywordNext(arguments, L"round"))
        return;
    arguments.skipToken();
    // "round" is consumed before this test, so it has to be put back when nothing follows;
    // otherwise the arguments would look fully read.
    if (arguments.atEnd()) {
        arguments.ungetToken();
        return;
    }
    checkBorderRadius(arguments);
}

bool matchPolygonVertex(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const uint32_t mask = Mask::length | Mask::percentage;
    // If the second value fails, the first is given back as well: in "0 0, 10px" the cursor
    // returns to "10px".
    if (object.matchValueType(nullptr, mask, 0) && object.matchValueType(nullptr, mask, 0))
        return object.accept();
    return object.restorePos(saved);
}

// ---- The argument grammars ----

bool checkPolygonArguments(StyleObject &arguments)
{
    arguments.getTokens();
    const uint64_t saved = arguments.getPos();
    // The fill rule is optional, but once it is there a comma must follow, and a missing one is
    // reported.
    if (matchKeywordTable(arguments, kFillRules) && !matchComma(arguments, StyleObject::reportMissing))
        return arguments.restorePos(saved);
    uint64_t vertices = 0;
    // A minimum of 1 with a maximum of 0 sets no upper limit. The vertex count is written to
    // vertices for the check below.
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, matchPolygonVertex, 1, 0, &vertices);
    list.setExpected(L"\"<length-percentage> <length-percentage>\" value");
    if (!list.run())
        return arguments.restorePos(saved);
    // One or two vertices, as in "0 0, 10px 10px", are reported, yet the polygon is still
    // accepted.
    if (vertices <= 2 && arguments.isReporting()) {
        const LocStore where = arguments.getValueLocation();
        arguments.reportAt(CheckMessage::cssPolygonFewVertices, where.isValid() ? &where : nullptr);
    }
    return arguments.accept();
}

bool checkPathArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (arguments.atEnd())
        return false;
    const uint64_t saved = arguments.getPos();
    const StyleValueToken *rule = arguments.peekToken();
    if (matchKeywordTable(arguments, kFillRules)) {
        // The fill rule belongs to clip-path's path() only; elsewhere the string is still checked.
        StyleObject *declaration = getOutermost(arguments);
        // Having no outermost object counts as not being clip-path.
        if (declaration == nullptr || !declaration->isPropertyId(kClipPathId)) {
            // The verdict depends on the mode: a quiet match refuses the misplaced fill rule,
            // while a reporting one gives the message and goes on to check the string.
            if (arguments.isQuiet())
                return arguments.restorePos(saved);
            const std::wstring page = shapeReferencePage(L"path");
            arguments.report(CheckMessage::cssPathFillRuleMisplaced, rule, {.text1 = page.c_str()});
        }
        if (!matchComma(arguments, StyleObject::reportMissing) || arguments.atEnd())
            return arguments.restorePos(saved);
    }
    // Taken before matchString() consumes the token, because checkSvgPathString() needs it
    // afterwards.
    const StyleValueToken *path = arguments.peekToken();
    if (path == nullptr || !matchString(arguments) || !checkSvgPathString(arguments, *path))
        return arguments.restorePos(saved);
    return arguments.accept();
}

bool checkShapeArguments(StyleObject &arguments)
{
    arguments.getTokens();
    giveFunctionNote(arguments, {CheckMessage::cssShapeFunctionNote, L"css_shape_function_compat_msgcount", 1,
                                 L"shape()", Place::name});
    const uint64_t saved = arguments.getPos();
    // The result is ignored as the fill rule is optional. No comma follows it here, unlike in
    // polygon() and path().
    matchKeywordTable(arguments, kFillRules);
    if (!matchDelimiter(arguments, L"from", 4) || !matchPositionTree(arguments))
        return arguments.restorePos(saved);
    // A missing comma is reported but does not end the check, so the commands after it are still
    // examined.
    matchComma(arguments, StyleObject::reportMissing);
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, shapeCommand, 1, 0, nullptr);
    list.setExpected(textRow(TextRow::cssValuesShapeCommandExpected));
    if (!list.run())
        return arguments.restorePos(saved);
    return arguments.accept();
}

bool checkRayArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (compatibilityNotes(arguments))
        giveFunctionNote(
            arguments, {CheckMessage::cssRayFunctionNote, L"css_ray_func_used_msgcount", 1, L"CSS ray()", Place::name});
    const uint64_t saved = arguments.getPos();
    bool angle = false, size = false, contain = false, at = false;
    // Up to four parts in any order, each at most once: "contain 45deg at center" matches in three
    // rounds and the fourth breaks off. An "at" without a position also counts as read, because
    // matchAtPosition() has already reported it.
    for (int part = 0; part < 4; ++part) {
        if (!angle && matchAngle(arguments))
            angle = true;
        else if (!size && matchKeywordTable(arguments, kRaySizes))
            size = true;
        else if (!contain && matchKeywordText(arguments, L"contain"sv))
            contain = true;
        else if (!at && matchAtPosition(arguments, CheckMessage::cssRayPositionExpected) != StyleAtPosition::absent)
            at = true;
        else
            break;
    }
    // Only the angle is compulsory; without it the cursor goes back to the start, whatever else
    // was read.
    return angle ? arguments.accept() : arguments.restorePos(saved);
}

bool checkRectArguments(StyleObject &arguments)
{
    arguments.getTokens();
    const uint64_t saved = arguments.getPos();
    // The clip property's rect() is its own: four lengths or auto, no percentages and no rounded
    // corners, commas between them (and spaces, as browsers also read it). It has worked in every
    // engine since CSS 2; the notes are about the basic shape.
    const StyleObject *outer = arguments.getOuter();
    // Tests the directly enclosing object, not the outermost one that checkPathArguments() uses.
    const bool clip = outer != nullptr && outer->getPropertyId() == CssPropertyId::clip;
    if (clip && hasCommaToken(arguments)) {
        // The comma form is tried quietly first. If it fits, it runs again from the start with
        // messages on; if not, the space form below does the reporting, so a faulty value is not
        // reported by both.
        bool commaForm = false;
        {
            StyleObjectQuietGuard quiet(arguments);
            commaForm = rectCommaForm(arguments);
        }
        arguments.setPos(saved);
        if (commaForm)
            return rectCommaForm(arguments);
    }
    if (clip)
        return spaceList(arguments, rectLength, 4, 4, L"\"<length> | auto\" value") ? arguments.accept() : false;
    if (!spaceList(arguments, rectLengthPercentage, 4, 4, L"\"<length-percentage> | auto\" value"))
        return false;
    // Comes after the four values have matched, so an invalid rect() gets no compatibility note;
    // ray() and xywh() give theirs before matching.
    if (compatibilityNotes(arguments))
        givePageNote(arguments, CheckMessage::cssRectFunctionNote, L"css_rect_function_used_compat_msgcount", 1,
                     rectSupportPage());
    matchRoundPart(arguments);
    return arguments.accept();
}

bool checkXywhArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (compatibilityNotes(arguments))
        giveFunctionNote(arguments, {CheckMessage::cssXywhFunctionNote, L"css_xywh_function_used_compat_msgcount", 1,
                                     nullptr, Place::name});
    const uint64_t saved = arguments.getPos();
    // The first two values are offsets and may be negative, the last two are sizes and may not:
    // "-10px 0 50% 20px" matches, "0 0 -10px 20px" fails and restores the cursor.
    if (!spaceList(arguments, matchLengthPercentage, 2, 2, L"<length-percentage> value") ||
        !spaceList(arguments, matchNonNegativeLengthPercentage, 2, 2, L"<length-percentage [0,\u221e]> value"))
        return arguments.restorePos(saved);
    matchRoundPart(arguments);
    return arguments.accept();
}
