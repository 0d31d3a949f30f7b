// The border grammars.
#include "css/values/StyleGrammarBorders.h"
#include "core/TextRows.h"
#include "css/values/StyleGrammarRows.h"

#include <array>
#include <string>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleComponentGroup.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kBorderId = CssPropertyId::border;
constexpr uint32_t kBorderBlockColorId = CssPropertyId::borderBlockColor;
constexpr uint32_t kBorderInlineColorId = CssPropertyId::borderInlineColor;
constexpr uint32_t kBorderImageWidthId = CssPropertyId::borderImageWidth;
constexpr uint32_t kBorderImageOutsetId = CssPropertyId::borderImageOutset;
constexpr uint32_t kBorderImageRepeatId = CssPropertyId::borderImageRepeat;
constexpr uint32_t kBorderRadiusId = CssPropertyId::borderRadius;
constexpr uint32_t kOutlineRadiusId = CssPropertyId::outlineRadius;
// isOutlineCorner treats this id and kLastOutlineCornerId as the two ends of a range, so the
// outline corner ids have to stay next to each other in the id table with these two outermost.
constexpr uint32_t kFirstOutlineCornerId = CssPropertyId::outlineRadiusBottomleft;
constexpr uint32_t kLastOutlineCornerId = CssPropertyId::outlineRadiusTopright;

const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kImageRepeats[] = {L"stretch", L"repeat", L"round", L"space", nullptr};

constexpr const wchar_t *kRadiusList = L"<length-percentage [0,∞]> value";

// Runs one item grammar over a space-separated list, with minimum and maximum bounding the number
// of items. A null expected leaves the matcher without its own "expected" text; callers pass null
// when the grammar runs for a property that text was not written for.
bool spaceList(StyleObject &object, bool (*item)(StyleObject &), uint64_t minimum, uint64_t maximum,
               const wchar_t *expected, bool reportCommas = false)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, item, minimum, maximum, nullptr);
    if (expected != nullptr)
        list.setExpected(expected);
    if (reportCommas)
        list.setReportCommas();
    return list.run();
}

// The side group: width, style, colour; duplicates tried as style, width, colour.
enum SideComponent : size_t { width, style, colour };

// Returns a mask with one bit for each SideComponent found: a width and a colour without a style
// give 1 + 4 = 5, and 0 means that no component matched. The array behind firstTokens must hold
// three entries, indexed by the same enumerators.
uint32_t matchSideGroup(StyleObject &object, CheckMessage styleTwice, CheckMessage widthTwice, CheckMessage colourTwice,
                        uint64_t *firstTokens)
{
    // The entries have to stand in the order of SideComponent, because callers test the mask and
    // index firstTokens by those values. The messages arrive as style, width, colour, so they are
    // paired by name here and not by position.
    const std::array<StyleGroupComponent, 3> components = {{
        {matchLineWidth, widthTwice, true},
        {matchLineStyle, styleTwice, true},
        {matchColor, colourTwice, true},
    }};
    static constexpr size_t order[] = {style, width, colour};
    return matchComponentGroup(object, components, order, firstTokens);
}

// A line width written as a zero number ("0", "0px", ".0em") draws no border anyway.
bool isZeroWidth(StyleObject &object, uint64_t tokenIndex)
{
    // Without a token the width counts as not zero, which leaves the omitted-style message
    // possible.
    const StyleValueToken *token = object.tokenAt(tokenIndex);
    if (token == nullptr)
        return false;
    const std::wstring_view text = object.tokenText(*token);
    // Only text that begins with a digit or a dot is judged. Keywords such as thin, functions such
    // as calc(0px) and signed numbers such as +0 are therefore not treated as zero.
    if (text.empty() || !((text[0] >= L'0' && text[0] <= L'9') || text[0] == L'.'))
        return false;
    for (const wchar_t c : text) {
        if (c == L'.' || c == L'0')
            continue;
        // The first character that is neither a dot nor 0 decides. "0.5px" stops at 5 and is not
        // zero, "0px" stops at p and is zero, and "0.0" runs through the loop and is zero as well.
        return !(c >= L'1' && c <= L'9');
    }
    return true;
}

// After a side group: the omitted line-style message, unless the width is zero.
void noteOmittedLineStyle(StyleObject &object, uint32_t taken, const uint64_t *firstTokens, const wchar_t *counter,
                          CheckMessage message)
{
    // With no component taken there is no border to speak of, and with the style bit set nothing
    // was omitted.
    if (taken == 0 || (taken & (1u << style)) != 0)
        return;
    // The width bit must be tested before firstTokens[width] is read: the callers start the array
    // at zero, which would otherwise pass for the index of a real token.
    if ((taken & (1u << width)) != 0 && isZeroWidth(object, firstTokens[width]))
        return;
    // The counter is asked last, so that values which need no message do not use up its limit of
    // 3.
    if (!object.countNote(counter, 3))
        return;
    // The message takes a bare pointer, so this local string keeps the name alive until reportAt
    // returns.
    const std::wstring name(object.asPropertyName());
    const LocStore where = object.getValueLocation();
    object.reportAt(message, where.isValid() ? &where : nullptr, {.text1 = name.c_str()});
}

bool isOutlineCorner(const StyleObject &object)
{
    const uint32_t id = object.getPropertyId();
    return id >= kFirstOutlineCornerId && id <= kLastOutlineCornerId;
}

bool matchRadius(StyleObject &object)
{
    return matchNonNegativeLengthPercentage(object);
}

bool matchRadii(StyleObject &object)
{
    // The expected text is passed only when the property itself is border-radius or
    // outline-radius. checkBorderRadius calls this once for the radii before the slash and once
    // for those after it.
    const bool named = object.isPropertyId(kBorderRadiusId) || object.isPropertyId(kOutlineRadiusId);
    return spaceList(object, matchRadius, 1, 4, named ? kRadiusList : nullptr);
}

bool matchBorderImageWidthItem(StyleObject &object)
{
    // Plain numbers are allowed beside lengths and percentages, so "2", "10px", "25%" and "auto"
    // are all candidates, while the option rules out negative values.
    return object.matchValueType(kAuto, StyleValueMask::length | StyleValueMask::percentage | StyleValueMask::number,
                                 StyleValueOption::nonNegative);
}

bool matchBorderImageOutsetItem(StyleObject &object)
{
    // Narrower than the width item: neither auto nor a percentage is in the mask, so "25%" can be
    // a border-image width but not an outset.
    return object.matchValueType(nullptr, StyleValueMask::length | StyleValueMask::number,
                                 StyleValueOption::nonNegative);
}

bool matchSliceNumbers(StyleObject &object)
{
    return spaceList(object, matchBorderImageSliceItem, 1, 4, nullptr);
}

bool matchFill(StyleObject &object)
{
    return matchKeywordText(object, L"fill"sv);
}

bool matchBorderImageRepeatKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kImageRepeats);
}

}  // namespace

bool checkBorder(StyleObject &object)
{
    // One slot for each side component. The zeros are mere placeholders, so a slot has a meaning
    // only when its bit is set in taken.
    uint64_t firstTokens[3] = {};
    const uint32_t taken =
        matchSideGroup(object, CheckMessage::cssBorderLineStyleTwice, CheckMessage::cssBorderLineWidthTwice,
                       CheckMessage::cssBorderColorTwice, firstTokens);
    if (object.isReporting()) {
        // Both notes are given whether or not the value matched.
        if (object.isPropertyId(kBorderId) && object.countNote(L"css_border_reset_border_image_msgcount", 1)) {
            const LocStore where = object.getLocation();
            object.reportAt(CheckMessage::cssBorderResetsBorderImage, where.isValid() ? &where : nullptr);
        }
        // A var() may supply the line style once it is replaced, so its absence cannot be judged
        // from the written value.
        if (!object.usesVarFunction())
            noteOmittedLineStyle(object, taken, firstTokens, L"css_border_line_style_omitted_msgcount",
                                 CheckMessage::cssBorderLineStyleOmitted);
    }
    // A single component is enough for a match, in keeping with the shorthand, whose missing parts
    // take their initial values.
    return acceptVariableRest(object, taken != 0);
}

bool checkBorderSide(StyleObject &object)
{
    uint64_t firstTokens[3] = {};
    // The physical sides share the group with border but give no omitted-style message;
    // firstTokens is filled here and not read afterwards.
    const uint32_t taken =
        matchSideGroup(object, CheckMessage::cssBorderSideLineStyleTwice, CheckMessage::cssBorderSideLineWidthTwice,
                       CheckMessage::cssBorderSideColorTwice, firstTokens);
    return acceptVariableRest(object, taken != 0);
}

bool checkBorderLogicalSide(StyleObject &object)
{
    uint64_t firstTokens[3] = {};
    const uint32_t taken =
        matchSideGroup(object, CheckMessage::cssBorderLogicalStyleTwice, CheckMessage::cssBorderLogicalWidthTwice,
                       CheckMessage::cssBorderLogicalColorTwice, firstTokens);
    // The logical sides count their omitted-style messages under their own counter, so those given
    // for border do not use up the limit here.
    if (object.isReporting())
        noteOmittedLineStyle(object, taken, firstTokens, L"css_border_block_start_border_top_style_omitted_msgcount",
                             CheckMessage::cssBorderLogicalStyleOmitted);
    return acceptVariableRest(object, taken != 0);
}

bool checkBorderColor(StyleObject &object)
{
    // One to four colours, by the usual CSS rule for the four sides: with two values the first
    // goes to top and bottom and the second to left and right.
    return spaceList(object, matchColor, 1, 4, L"<color> value");
}

bool checkBorderStyle(StyleObject &object)
{
    return spaceList(object, matchLineStyle, 1, 4, textRow(TextRow::cssValuesLineStyleExpected));
}

bool checkBorderWidth(StyleObject &object)
{
    return spaceList(object, matchLineWidth, 1, 4, textRow(TextRow::cssValuesLineWidthExpected));
}

bool checkBorderLogicalColor(StyleObject &object)
{
    // The expected text is tied to the two shorthands border-block-color and border-inline-color;
    // for another property id the list runs without it.
    const bool named = object.isPropertyId(kBorderBlockColorId) || object.isPropertyId(kBorderInlineColorId);
    return spaceList(object, matchColor, 1, 2, named ? L"<color> value" : nullptr);
}

bool checkBorderLogicalStyle(StyleObject &object)
{
    // At most two values, for the start and end sides. The last argument turns on the reporting of
    // commas, which the one-to-four shorthands leave off.
    return spaceList(object, matchLineStyle, 1, 2, textRow(TextRow::cssValuesBorderTopStyleExpected), true);
}

bool checkBorderLogicalWidth(StyleObject &object)
{
    return spaceList(object, matchLineWidth, 1, 2, textRow(TextRow::cssValuesBorderTopWidthExpected), true);
}

bool checkBorderCornerRadius(StyleObject &object)
{
    // The prefix is compared without regard to ASCII case. Names that pass take exactly one
    // radius, so "5px 10px" does not fit them as it would a border-radius corner.
    if (object.isValueKind4() &&
        beginsWithAsciiNoCase(object.asPropertyName(), std::wstring_view(L"-moz-outline-radius-"))) {
        // The obsolete note comes before the match, so it does not depend on whether the radius is
        // valid.
        noteMozOutlineRadius(object);
        return spaceList(object, matchRadius, 1, 1, nullptr);
    }
    // Outline corners that get this far may have two radii like the border corners, but run
    // without the expected text.
    return spaceList(object, matchRadius, 1, 2, isOutlineCorner(object) ? nullptr : kRadiusList);
}

bool checkBorderRadius(StyleObject &object)
{
    if (!matchRadii(object))
        return false;
    // The fallback position, just behind the first set of radii. For "10px / red" the second set
    // fails after the slash was read, so the match ends here with "10px" accepted and the "/"
    // unread again.
    const uint64_t beforeSlash = object.getPos();
    const StyleValueToken *slash = object.nextToken();
    // The tests run in reading order: end of value, a token other than the slash, then the second
    // set. Each failure still leaves a valid first set, hence acceptance and not a refusal.
    if (slash == nullptr || !object.isDelimiter(*slash, L'/') || !matchRadii(object))
        return object.acceptAt(beforeSlash);
    return true;
}

bool checkBorderSpacing(StyleObject &object)
{
    return spaceList(object, matchNonNegativeLength, 1, 2, L"<length [0,∞]> value");
}

bool checkBorderImage(StyleObject &object)
{
    // Width and outset have no entry of their own, because they can follow only a slice: the
    // second component reads the slice and the slashes behind it as one unit, so the group cannot
    // separate them.
    static constexpr std::array<StyleGroupComponent, 3> components = {{
        {checkBorderImageSource, CheckMessage{}, false},
        {matchBorderImageSliceWidthOutset, CheckMessage{}, false},
        {checkBorderImageRepeat, CheckMessage{}, false},
    }};
    return matchComponentGroup(object, components, {}) != 0;
}

bool checkBorderImageSource(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::borderImageSource);
}

bool checkBorderImageSlice(StyleObject &object)
{
    // The numbers have to stay at index 0, since the test below looks at bit 0 of the mask. "30
    // fill" gives 3 and passes; "fill" alone gives 2, and the position goes back to where it was.
    static constexpr std::array<StyleGroupComponent, 2> components = {{
        {matchSliceNumbers, CheckMessage{}, false},
        {matchFill, CheckMessage{}, false},
    }};
    const uint64_t saved = object.getPos();
    // fill alone is no slice.
    if ((matchComponentGroup(object, components, {}) & 0x1) == 0)
        return object.restorePos(saved);
    return true;
}

bool checkBorderImageWidth(StyleObject &object)
{
    // This also runs as part of the border-image shorthand. The property id is then a different
    // one, so the width's expected text is left out; outset and repeat below do the same.
    return spaceList(object, matchBorderImageWidthItem, 1, 4,
                     object.isPropertyId(kBorderImageWidthId) ? textRow(TextRow::cssValuesBorderImageWidthExpected)
                                                              : nullptr);
}

bool checkBorderImageOutset(StyleObject &object)
{
    return spaceList(object, matchBorderImageOutsetItem, 1, 4,
                     object.isPropertyId(kBorderImageOutsetId) ? L"\"<length [0,∞]> | <number [0,∞]>\" value"
                                                               : nullptr);
}

bool checkBorderImageRepeat(StyleObject &object)
{
    return spaceList(object, matchBorderImageRepeatKeyword, 1, 2,
                     object.isPropertyId(kBorderImageRepeatId) ? textRow(TextRow::cssValuesBorderImageRepeatExpected)
                                                               : nullptr);
}

bool matchBorderImageSliceItem(StyleObject &object)
{
    return object.matchValueType(nullptr, StyleValueMask::number | StyleValueMask::percentage,
                                 StyleValueOption::nonNegative);
}

bool matchBorderImageSliceWidthOutset(StyleObject &object)
{
    // A slice is required: without one the whole unit fails, even if a slash and a width follow.
    if (!checkBorderImageSlice(object))
        return false;
    const uint64_t afterSlice = object.getPos();
    const StyleValueToken *first = object.nextToken();
    if (first == nullptr)
        return object.accept();
    // Some other token belongs to the caller. In "30 stretch" the match ends behind 30 and leaves
    // stretch for the repeat component.
    if (!object.isDelimiter(*first, L'/'))
        return object.acceptAt(afterSlice);
    // The width may be missing here, because "30 / / 2" gives an outset without a width. Its
    // result is kept and judged once the next token is known.
    const bool width = checkBorderImageWidth(object);
    const uint64_t afterWidth = object.getPos();
    const StyleValueToken *second = object.nextToken();
    if (second == nullptr) {
        // In "30 /" nothing follows the slash. The message points at the slash, and the value is
        // accepted all the same, so the fault does not also become a failed match.
        if (!width && object.isReporting())
            object.report(CheckMessage::cssBorderImageWidthAfterSlash, first);
        return object.accept();
    }
    // With "30 / 10 stretch" the match ends behind 10. With "30 / stretch" no width was found, so
    // it ends behind 30 and the slash is unread again.
    if (!object.isDelimiter(*second, L'/'))
        // An unused "/" stays for the runner to report.
        return object.acceptAt(width ? afterWidth : afterSlice);
    if (checkBorderImageOutset(object))
        return true;
    // The second slash promised an outset that did not come. As with the missing width, the slash
    // is reported and taken.
    if (object.isReporting())
        object.report(CheckMessage::cssBorderImageOutsetAfterSlash, second);
    return object.accept();
}

void noteMozOutlineRadius(StyleObject &object)
{
    // Without a reporter the standards mode counts as off, which selects the counted message.
    const StyleReporter *reporter = object.getValArgs();
    const bool standards = reporter != nullptr && reporter->standardsCompliant();
    // In standards mode the test short-circuits: the counter is neither asked nor used, so each
    // declaration is reported. Otherwise the note is subject to the limit of 3.
    if (!standards && !object.countNote(L"css_moz_outline_radius_obsolete_msgcount", 3))
        return;
    // Owns the support text that the message points to, so it must outlive the reportAt call; a
    // null string is replaced by an empty one there.
    StrStore support;
    appendSupportLinkFor(object, support, L"-moz-outline-radius");
    const LocStore where = object.getLocation();
    object.reportAt(standards ? CheckMessage::cssMozOutlineRadiusStandards : CheckMessage::cssMozOutlineRadius,
                    where.isValid() ? &where : nullptr,
                    {.text1 = support.getString() != nullptr ? support.getString() : L""});
}
