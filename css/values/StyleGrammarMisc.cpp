// The grammars from backdrop-filter to clip-rule, the pseudo-properties of attribute values and
// the shared keyword and component matchers.
#include "css/values/StyleGrammarMisc.h"
#include "core/TextRows.h"
#include "css/values/StyleGrammarRows.h"

#include <string>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleKeywordLead.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StylePropertyGrammars.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kBoxShadowId = CssPropertyId::boxShadow;
// These two properties have extra box words where isValueKind8 holds; matchMaskBoxLegacy and
// matchMaskClipBox compare the ids before they try the matching table.
constexpr uint32_t kMaskClipId = CssPropertyId::maskClip;
constexpr uint32_t kMaskOriginId = CssPropertyId::maskOrigin;

namespace Mask = StyleValueMask;

const wchar_t *const kBaselineShiftWords[] = {L"sub", L"super", L"top", L"center", L"bottom", L"baseline", nullptr};
// In this file the tables given to matchValueType end in an empty string and those given to
// matchKeywordTable in a null pointer. Keep the ending in step with the matcher when a table
// changes its use.
const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kReflectSides[] = {L"above", L"below", L"right", L"left", L""};
const wchar_t *const kCaptionOutside[] = {L"left", L"right", L"top-outside", L"bottom-outside", nullptr};
const wchar_t *const kInlineStartEnd[] = {L"inline-start", L"inline-end", nullptr};
const wchar_t *const kBlockStartEnd[] = {L"block-start", L"block-end", nullptr};
const wchar_t *const kTopBottom[] = {L"top", L"bottom", nullptr};
const wchar_t *const kClears[] = {L"none", L"left", L"right", L"both", nullptr};
const wchar_t *const kAxes[] = {L"block", L"inline", L"x", L"y", nullptr};
const wchar_t *const kCaps[] = {L"all-small-caps", L"petite-caps", L"all-petite-caps",
                                L"titling-caps",   L"unicase",     nullptr};
const wchar_t *const kVisualBoxes[] = {L"content-box", L"padding-box", L"border-box", nullptr};
const wchar_t *const kWebkitOriginBoxes[] = {L"border", L"content", L"padding", nullptr};
// Differs from the origin table by "text", which is why matchMaskBoxLegacy picks the table by
// property.
const wchar_t *const kWebkitClipBoxes[] = {L"border", L"padding", L"content", L"text", nullptr};

// A note with the property's name and a browser-support note, at the token.
void giveKeywordNote(StyleObject &object, const StyleValueToken *at, CheckMessage message, const wchar_t *counter,
                     int64_t limit, const wchar_t *feature)
{
    // countNote comes last, so a quiet pass or a missing token does not ask for one of the limited
    // notes.
    if (at == nullptr || !object.isReporting() || !object.countNote(counter, limit))
        return;
    const std::wstring name(object.getPropertyNameText());
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    // Without a support text the store gives null, and an empty string is passed in its place.
    object.report(message, at,
                  {.text1 = name.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
}

// SVG numbers written together: "179-185" and "0.5.5" are two numbers each, since a sign or a
// second point starts the next one.
bool isSvgNumberRun(std::wstring_view text)
{
    // Each turn reads one number and must find at least one digit, so the loop moves forward or
    // fails. For "179-185" the first turn stops at the "-", which the second takes as a sign, and
    // the count is 2. For "0.5.5" the turns read "0.5" and ".5". In "1,2" the second turn finds no
    // digit at the comma and the text is refused. Empty text gives a count of 0 and fails as well.
    size_t p = 0, count = 0;
    while (p < text.size()) {
        if (text[p] == L'+' || text[p] == L'-')
            ++p;
        // Counts the digits on both sides of the point together, so "5." and ".5" are numbers but
        // "." is not.
        size_t digits = 0;
        while (p < text.size() && text[p] >= L'0' && text[p] <= L'9')
            ++p, ++digits;
        if (p < text.size() && text[p] == L'.')
            for (++p; p < text.size() && text[p] >= L'0' && text[p] <= L'9'; ++p)
                ++digits;
        if (digits == 0)
            return false;
        if (p < text.size() && (text[p] == L'e' || text[p] == L'E')) {
            // Reads ahead with a second index, and p moves only once an exponent digit is found.
            // "1e-5" is one number; "1e" and "1e+" make the whole text fail.
            size_t q = p + 1;
            if (q < text.size() && (text[q] == L'+' || text[q] == L'-'))
                ++q;
            const size_t exponent = q;
            while (q < text.size() && text[q] >= L'0' && text[q] <= L'9')
                ++q;
            if (q == exponent)
                return false;
            p = q;
        }
        ++count;
    }
    return count > 0;
}

// An item of an SVG number list: a <number>, or numbers written together without a separator.
bool matchSvgNumberItem(StyleObject &object)
{
    // An ordinary number is the usual case. The run check below is for text such as "179-185" that
    // arrives as a single token; it then counts as one list item, although it holds two numbers.
    if (matchNumber(object))
        return true;
    const uint64_t saved = object.getPos();
    // The token is taken first and tested afterwards, so each failure has to go back to the saved
    // position. The run form needs an unquoted token and a value for which svgAttributeValue
    // holds.
    const StyleValueToken *token = object.nextToken();
    if (token != nullptr && !object.isQuoted(*token) && svgAttributeValue(object) &&
        isSvgNumberRun(object.tokenText(*token)))
        return object.accept();
    return object.restorePos(saved);
}

// A comma list whose items spaces may also separate (the SVG number and coordinate lists).
bool matchSpacedCommaList(StyleObject &object, bool (*item)(StyleObject &), const wchar_t *expected)
{
    // The item is a plain function pointer in this helper, so a lambda that captures something
    // cannot be passed. At least one item is needed and there is no upper limit.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr);
    list.setSpacesAllowed();
    list.setExpected(expected);
    return list.run();
}

// Digits after an optional "+", not all zeros.
bool isPositiveIntegerText(std::wstring_view text)
{
    // Works on the characters and converts nothing, so a long row of digits cannot overflow. "+07"
    // passes; "0", "+", "-1", "1.0" and empty text do not.
    if (!text.empty() && text[0] == L'+')
        text.remove_prefix(1);
    bool nonZero = false;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        nonZero = nonZero || c != L'0';
    }
    return nonZero;
}

}  // namespace

// ---- Property grammars ----

bool checkBackdropFilter(StyleObject &object)
{
    // The filter grammar is the filter property's; until it is registered the value is taken.
    if (const StylePropertyGrammar filter = findStylePropertyGrammar(std::wstring_view(L"filter")))
        return filter(object);
    return skipValue(object);
}

bool checkBaselineShift(StyleObject &object)
{
    // Given for every reported declaration, whatever its value.
    if (object.isReporting() && object.countNote(L"css_baseline_shift_compat_msgcount", 1)) {
        // An invalid location is passed on as null, so the note is still given when the
        // declaration has no place to show.
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssBaselineShiftNote, where.isValid() ? &where : nullptr);
    }
    if (matchKeywordTable(object, kBaselineShiftWords))
        return true;
    return object.matchValueType(kAuto, Mask::length | Mask::percentage, 0);
}

bool checkBookmarkLevel(StyleObject &object)
{
    // The keyword "none" and a missing token both come back as a null token, and the flag tells
    // them apart: true for the keyword, false when there was nothing to read.
    const uint64_t saved = object.getPos();
    bool none = false;
    const StyleValueToken *token = takeUnlessKeyword(object, L"none", none);
    if (token == nullptr)
        return none;
    if (!object.isQuoted(*token) && isPositiveIntegerText(object.tokenText(*token)))
        return object.accept();
    return object.restorePos(saved);
}

bool checkBoxReflect(StyleObject &object)
{
    if (object.tokenCount() == 0)
        return false;
    // Three separate statements, so all three matchers run whatever the earlier ones gave; joining
    // them with || would stop at the first match. The order is fixed: "below 10px" is taken whole,
    // while in "10px below" the side word stays unread. One part is enough for success.
    const bool side = object.matchValueType(kReflectSides, 0, 0);
    const bool offset = object.matchValueType(nullptr, Mask::length, 0);
    const bool mask = object.matchValueType(nullptr, Mask::image, 0);
    return side || offset || mask;
}

bool checkBoxShadow(StyleObject &object)
{
    // "none" stands for the whole value and is no list item, so it is tested before the list
    // starts.
    if (matchKeywordText(object, L"none"sv))
        return true;
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchShadow, 1, 0, nullptr);
    // Other properties that run this grammar get no expected text, because the text describes the
    // box-shadow value.
    if (object.isPropertyId(kBoxShadowId))
        list.setExpected(textRow(TextRow::cssValuesBoxShadowExpected));
    return list.run();
}

bool checkCaptionSide(StyleObject &object)
{
    // Each group of words has its own table because each has its own message and counter; "top"
    // and "bottom" give no note. The notes do not change the result, so every word from the four
    // tables is accepted.
    if (matchKeywordTable(object, kTopBottom))
        return true;
    if (matchKeywordTable(object, kCaptionOutside)) {
        giveKeywordNote(object, object.lastToken(), CheckMessage::cssCaptionSideOutside,
                        L"css_caption_side_top_bottom_outside_nonstandard_msgcount", 3, L"caption-side outside");
        return true;
    }
    if (matchKeywordTable(object, kInlineStartEnd)) {
        giveKeywordNote(object, object.lastToken(), CheckMessage::cssCaptionSideInline,
                        L"css_caption_side_inline_values_compat_msgcount", 3, nullptr);
        return true;
    }
    if (matchKeywordTable(object, kBlockStartEnd)) {
        giveKeywordNote(object, object.lastToken(), CheckMessage::cssCaptionSideBlock,
                        L"css_caption_side_block_values_compat_msgcount", 3, nullptr);
        return true;
    }
    return false;
}

bool checkCaret(StyleObject &object)
{
    // Up to three parts in any order. "auto" is tried first and has no flag of its own, as it may
    // stand for any of the parts: "auto auto red" uses all three passes. Shape, animation and
    // colour can be taken once each, and a pass that finds none of them ends the loop.
    bool any = false, shape = false, animation = false, color = false;
    for (int pass = 0; pass < 3; ++pass) {
        if (matchKeywordText(object, L"auto"sv))
            any = true;
        else if (!shape && checkCaretShape(object))
            shape = any = true;
        else if (!animation && checkCaretAnimation(object))
            animation = any = true;
        else if (!color && matchColor(object))
            color = any = true;
        else
            break;
    }
    return any;
}

bool checkCaretAnimation(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::caretAnimation);
}
bool checkCaretShape(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::caretShape);
}

bool checkClear(StyleObject &object)
{
    if (matchKeywordTable(object, kClears))
        return true;
    if (!matchKeywordTable(object, kInlineStartEnd))
        return false;
    // The note depends on compatibilityNotes, but the inline keywords are accepted either way.
    if (compatibilityNotes(object))
        giveKeywordNote(object, object.lastToken(), CheckMessage::cssClearInline,
                        L"css_clear_inline_values_compat_msgcount", 1, L"clear inline-");
    return true;
}

bool checkClip(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchFunctionToken(object, L"rect"sv);
}

bool checkClipPath(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv) || matchUrl(object))
        return true;
    // Two passes allow both orders, so "circle() border-box" and "border-box circle()" match
    // alike. The flags stop a second shape or a second box, and one of the two is enough.
    bool shape = false, box = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!shape && matchBasicShape(object))
            shape = true;
        else if (!box && matchGeometryBox(object))
            box = true;
        else
            break;
    }
    return object.acceptIf(shape || box);
}

// ---- Pseudo-properties ----

bool checkQorLengthPercentage(StyleObject &object)
{
    if (object.matchValueType(nullptr, Mask::length | Mask::percentage, 0))
        return true;
    // A math function that was not matched as a plain value gets a second chance here by its type.
    // Any other token is given back.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token != nullptr && isStyleMathToken(&object, *token, StyleValueTypeCode::lengthPercentage))
        return object.accept();
    return object.restorePos(saved);
}

bool checkQorSvgNumberList(StyleObject &object)
{
    return matchSpacedCommaList(object, matchSvgNumberItem, L"<number>");
}

bool checkQorSvgXList(StyleObject &object)
{
    return matchSpacedCommaList(object, matchLengthPercentageOrNumber, L"<length-percentage> or <number>");
}

bool checkQorSvgPaint(StyleObject &object)
{
    return matchPaint(object);
}

// ---- Shared matchers ----

bool matchAxisKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kAxes);
}

bool matchCapsKeyword(StyleObject &object)
{
    return matchKeywordText(object, L"small-caps"sv) || matchKeywordTable(object, kCaps);
}

// Two passes take an image or colour and a percentage in either order. The percentage is optional
// but does not suffice: "30%" alone leaves the image flag false, and the position goes back to the
// start.
bool matchCrossFadeImage(StyleObject &object)
{
    if (object.atEnd())
        return false;
    const uint64_t saved = object.getPos();
    bool percentage = false, image = false;
    for (int pass = 0; pass < 2; ++pass) {
        StyleValueRange range;
        if (!percentage && object.matchValueType(nullptr, Mask::percentage, 0, &range)) {
            percentage = true;
            // The bounds 0 and 100 are themselves allowed. With "120% red" a quiet pass gives up
            // here and restores the position; otherwise the range message is given, the percentage
            // counts as taken and the next pass goes on to the colour.
            if (range.value < 0 || range.value > 100) {
                if (object.isQuiet())
                    return object.restorePos(saved);
                if (const StyleValueToken *last = object.lastToken())
                    object.report(CheckMessage::cssCrossFadePercentageRange, last);
            }
        } else if (!image && object.matchValueType(nullptr, Mask::image | Mask::color, 0)) {
            image = true;
        } else {
            break;
        }
    }
    return object.acceptOrRestore(image, saved);
}

bool matchVisualBoxKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kVisualBoxes);
}

// The short words need both isValueKind8 and mask-origin; mask-clip gets no such words here, as it
// does in matchMaskBoxLegacy. All other input falls through to matchShapeBox.
bool matchMaskClipBox(StyleObject &object)
{
    if (matchKeywordText(object, L"view-box"sv))
        return true;
    if (object.isValueKind8() && object.isPropertyId(kMaskOriginId) && matchKeywordTable(object, kWebkitOriginBoxes))
        return true;
    return matchShapeBox(object);
}

// The standard words match on any declaration. After that the property picks the table, so "text"
// passes on mask-clip and fails on mask-origin, and a property that is neither of the two fails.
bool matchMaskBoxLegacy(StyleObject &object)
{
    if (matchVisualBoxKeyword(object))
        return true;
    if (!object.isValueKind8())
        return false;
    if (object.isPropertyId(kMaskClipId))
        return matchKeywordTable(object, kWebkitClipBoxes);
    return object.isPropertyId(kMaskOriginId) && matchKeywordTable(object, kWebkitOriginBoxes);
}

// The flags are 0, so this asks for no sign check; a caller that needs non-negative values has to
// pass flags itself, as the mask-border longhands do.
bool matchLengthPercentageOrNumber(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::length | Mask::percentage | Mask::number, 0);
}
