// The shape, shadow and paint grammars and the box and paint pieces they share.
#include "css/values/StyleGrammarShapes.h"

#include <string_view>

#include "core/AsciiCase.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarCorners.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// The loops in isBasicShapeToken and matchFunctionNamedIn run until the null pointer, so it must
// stay last.
const wchar_t *const kBasicShapes[] = {L"inset", L"circle", L"ellipse", L"polygon", L"path",
                                       L"rect",  L"xywh",   L"shape",   nullptr};
const wchar_t *const kPaintWords[] = {L"none", L"context-fill", L"context-stroke", nullptr};
const wchar_t *const kLegacyBoxes[] = {L"border", L"padding", L"content", nullptr};
const wchar_t *const kGeometryOnlyBoxes[] = {L"fill-box", L"stroke-box", L"view-box", nullptr};
const wchar_t *const kShapeInsideWords[] = {L"auto", L"outside-shape", L"display", nullptr};

// Looks at the token without consuming it. The name must be written as a function: a bare "circle"
// gives false.
bool isBasicShapeToken(StyleObject &object, const StyleValueToken *token)
{
    if (token == nullptr || !object.isFunctionToken(*token))
        return false;
    const std::wstring_view name = functionName(object, *token);
    for (const wchar_t *const *shape = kBasicShapes; *shape != nullptr; ++shape)
        if (equalsAsciiNoCase(name, *shape))
            return true;
    return false;
}

// The name is compared without regard to ASCII case, and a bare word "var" without function
// notation does not count.
bool isVarOrEnv(StyleObject &object, const StyleValueToken *token)
{
    if (token == nullptr || !object.isFunctionToken(*token))
        return false;
    const std::wstring_view name = functionName(object, *token);
    return equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env");
}

// A minus sign written before the number: the blur radius cannot be negative. A math function's
// sign is only known at run time, so it counts as non-negative.
bool startsNegative(StyleObject &object)
{
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || object.isQuoted(*token))
        return false;
    const std::wstring_view text = object.tokenText(*token);
    // A digit or a dot must follow the minus sign: "-5px" and "-.5px" are negative, while "-"
    // alone or a word such as "-a" is not.
    return !text.empty() && text[0] == L'-' && text.size() > 1 &&
           (text[1] == L'.' || (text[1] >= L'0' && text[1] <= L'9'));
}

// [ basic-shape function || <shape-box> ], at least one.
bool matchShapeWithBox(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool shape = false, box = false;
    // Either order, each part at most once: a shape function followed by "margin-box" takes both
    // rounds, and so does the reverse. One part alone is enough.
    for (int round = 0; round < 2; ++round) {
        if (!shape && matchBasicShape(object))
            shape = true;
        else if (!box && matchShapeBox(object))
            box = true;
        else
            break;
    }
    return object.acceptOrRestore(shape || box, saved);
}

// An <image>; a basic-shape function is left to the shape part, so that no image grammar that
// takes any function notation swallows it.
bool matchShapeImage(StyleObject &object)
{
    if (isBasicShapeToken(object, object.peekToken()))
        return false;
    return object.matchValueType(nullptr, StyleValueMask::image, 0);
}

}  // namespace

// ---- Shared matchers ----

bool matchFunctionNamedIn(StyleObject &object, const wchar_t *const *names)
{
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || object.isQuoted(*token))
        return false;
    // A bare name before a separate "(" goes to the function-name matcher too, which reports the
    // space and fails.
    const std::wstring_view name =
        object.isFunctionToken(*token) ? functionName(object, *token) : object.tokenText(*token);
    for (const wchar_t *const *entry = names; *entry != nullptr; ++entry)
        if (equalsTableWord(name, *entry))
            return matchFunctionToken(object, *entry);
    return false;
}

bool matchBasicShape(StyleObject &object)
{
    return matchFunctionNamedIn(object, kBasicShapes);
}

bool matchShapeBox(StyleObject &object)
{
    if (matchKeywordText(object, L"margin-box"sv) || matchVisualBoxKeyword(object))
        return true;
    // The short names "border", "padding" and "content" are an addition for value kind 8; other
    // kinds fail on them here.
    return object.isValueKind8() && matchKeywordTable(object, kLegacyBoxes);
}

// Adds three words to the shape boxes, so whatever matchShapeBox accepts is accepted here too.
bool matchGeometryBox(StyleObject &object)
{
    return matchKeywordTable(object, kGeometryOnlyBoxes) || matchShapeBox(object);
}

bool matchShadowLengths(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!matchLength(object) || !matchLength(object))
        return object.restorePos(saved);
    // The third length is the blur and the fourth is tried only after it. "2px 2px 4px -1px" takes
    // all four, as only the blur is tested for a minus sign; "2px 2px -3px" stops after two and
    // leaves "-3px" unread.
    if (!startsNegative(object) && matchLength(object))
        matchLength(object);
    return object.accept();
}

bool matchShadow(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *first = object.peekToken();
    bool inset = false, lengths = false, color = false;
    // Three rounds take the parts in any order, each once: "red 1px 1px inset" sets color, then
    // lengths, then inset.
    for (int round = 0; round < 3; ++round) {
        if (!inset && matchKeywordText(object, L"inset"sv))
            inset = true;
        else if (!lengths && matchShadowLengths(object))
            lengths = true;
        else if (!color && matchColor(object))
            color = true;
        else if (!lengths && object.getPos() == saved && isVarOrEnv(object, first))
            // What var() or env() stands for is only known at run time: it supplies the lengths.
            lengths = object.nextToken() != nullptr;
        else
            break;
    }
    // Lengths are the one required part. "inset red" sets the other two flags, is reported at its
    // first token while reporting, and is then given back as a whole.
    if (!lengths) {
        if (first != nullptr && object.isReporting())
            object.report(CheckMessage::cssShadowMissingLengths, first);
        return object.restorePos(saved);
    }
    return object.accept();
}

bool matchPaint(StyleObject &object)
{
    if (matchKeywordTable(object, kPaintWords) || matchColor(object))
        return true;
    if (!matchUrl(object))
        return false;
    // The fallback when the url()'s paint server cannot be used.
    if (!matchKeywordText(object, L"none"sv))
        matchColor(object);
    return true;
}

bool matchShapeSubtractItem(StyleObject &object)
{
    return matchUrl(object) || matchBasicShape(object);
}

// ---- Property grammars ----

bool checkShapeImageThreshold(StyleObject &object)
{
    return matchAlphaValue(object);
}

bool checkShapeInside(StyleObject &object)
{
    // The image comes before the shape, which works because matchShapeImage turns down basic-shape
    // functions; they reach matchShapeWithBox, where a box may go with them.
    return matchKeywordTable(object, kShapeInsideWords) || matchShapeImage(object) || matchShapeWithBox(object);
}

bool checkShapeMargin(StyleObject &object)
{
    return matchNonNegativeLengthPercentage(object);
}

bool checkShapeOutside(StyleObject &object)
{
    // Differs from checkShapeInside only in its keyword; the image and shape parts and their order
    // are the same.
    return matchKeywordText(object, L"none"sv) || matchShapeImage(object) || matchShapeWithBox(object);
}

bool checkShapeSubtract(StyleObject &object)
{
    // "none" stands alone; otherwise at least one url() or basic shape is needed, in a list
    // separated by spaces.
    return matchKeywordText(object, L"none"sv) || matchSpaceList(object, matchShapeSubtractItem, 1, 0, nullptr, 0);
}

bool checkStroke(StyleObject &object)
{
    return matchPaint(object);
}

bool checkStrokeColor(StyleObject &object)
{
    // At least one colour, separated by commas, unlike checkStroke, which reads a single paint.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchColor, 1, 0, nullptr);
    list.setExpected(L"<color>");
    return list.run();
}

bool checkStrokeDasharray(StyleObject &object)
{
    // "none" is tried first, so the dash list is read only when the keyword is absent.
    return matchKeywordText(object, L"none"sv) || matchDashArrayList(object);
}
