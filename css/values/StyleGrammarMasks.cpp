// The mask layer and mask border grammars.
#include "css/values/StyleGrammarMasks.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "css/values/StyleGrammarRows.h"

#include <string_view>

#include "core/ReferenceSites.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarShapes.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleShapeFunctions.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kMaskBorderOutsetId = CssPropertyId::maskBorderOutset;
constexpr uint32_t kMaskBorderRepeatId = CssPropertyId::maskBorderRepeat;
constexpr uint32_t kMaskBorderSliceId = CssPropertyId::maskBorderSlice;
constexpr uint32_t kMaskBorderWidthId = CssPropertyId::maskBorderWidth;
constexpr uint32_t kMaskBoxImageOutsetId = CssPropertyId::maskBoxImageOutset;
constexpr uint32_t kMaskBoxImageRepeatId = CssPropertyId::maskBoxImageRepeat;
constexpr uint32_t kMaskBoxImageSliceId = CssPropertyId::maskBoxImageSlice;
constexpr uint32_t kMaskBoxImageWidthId = CssPropertyId::maskBoxImageWidth;
constexpr uint32_t kMaskRepeatId = CssPropertyId::maskRepeat;

// The message id of the non-standard mask-clip keywords in standards-compliant mode.
constexpr int32_t kMaskClipNonStandardStrictId = MessageId::maskClipNonStandardStrict;

// Becomes the second text of the mask-clip note. The site macro and the path are adjacent wide
// literals, so they join into one constant string when the file is built.
const wchar_t *const kMaskClipPage = QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/mask-clip";

namespace Mask = StyleValueMask;
namespace Option = StyleValueOption;

// The tables from here to kBorderRepeats are handed over without a length and end in a null
// pointer, so a new word has to go in front of that last entry.
const wchar_t *const kAuto[] = {L"auto", nullptr};
const wchar_t *const kCompositingOperators[] = {L"add", L"subtract", L"intersect", L"exclude", nullptr};
const wchar_t *const kWebkitCompositingOperators[] = {L"clear",
                                                      L"copy",
                                                      L"source-over",
                                                      L"source-in",
                                                      L"source-out",
                                                      L"source-atop",
                                                      L"destination-over",
                                                      L"destination-in",
                                                      L"destination-out",
                                                      L"destination-atop",
                                                      L"xor",
                                                      nullptr};
const wchar_t *const kMaskingModes[] = {L"alpha", L"luminance", L"match-source", nullptr};
// "border", "content" and "padding" also stand in kLegacyBoxes, which matchCoordBox accepts
// without a note, so checkMaskClip has to try this table first.
const wchar_t *const kNonStandardClips[] = {L"border", L"content", L"padding", L"text", nullptr};
const wchar_t *const kCoordOnlyBoxes[] = {L"view-box", L"fill-box", L"stroke-box", nullptr};
const wchar_t *const kLegacyBoxes[] = {L"border", L"padding", L"content", nullptr};
const wchar_t *const kPositionsX[] = {L"left", L"center", L"right", nullptr};
const wchar_t *const kPositionsY[] = {L"top", L"center", L"bottom", nullptr};
const wchar_t *const kBorderRepeats[] = {L"stretch", L"repeat", L"round", L"space", nullptr};
// The flag word of the mask-border longhands: a negative value is an error.
constexpr uint32_t kNonNegativeItems = Option::nonNegative | Option::notNegative | Option::report;

// Runs the item matcher over a comma list of at least one entry; the 0 after the minimum of 1 sets
// no upper limit. A null expected text means that setExpected is not called at all.
bool commaList(StyleObject &object, StyleGrammarRef item, const wchar_t *expected)
{
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr);
    if (expected != nullptr)
        list.setExpected(expected);
    return list.run();
}

// For lists of plain values: the list matcher itself tests each entry against the keywords and the
// types in the mask, so the item matcher stays empty. The value flags are 0, unlike those of the
// mask-border longhands that pass kNonNegativeItems.
bool typedCommaList(StyleObject &object, const wchar_t *const *keywords, uint32_t mask)
{
    StyleListMatcher list(&object, StyleListMatcher::commaTypes, {}, 1, 0, nullptr);
    list.setValueType(keywords, mask, 0);
    return list.run();
}

// A space list of one to `maximum` typed items; the expected text only on the declaration's own
// property or its twin (not when the shorthand runs it).
bool typedSpaceList(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t flags,
                    uint64_t maximum, const wchar_t *expected, uint32_t ownId, uint32_t twinId)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceTypes, {}, 1, maximum, nullptr);
    list.setValueType(keywords, mask, flags);
    // The same grammars run as parts of checkMaskBorder and checkMaskBoxImage, where this text
    // would describe one piece of the value as if it were the whole.
    if (object.isPropertyIdEither(ownId, twinId))
        list.setExpected(expected);
    return list.run();
}

// Looks at the next token without taking it, so the caller can still leave the slash alone. The
// end of the value, where peekToken gives null, counts as no slash.
bool nextIsSlash(StyleObject &object)
{
    const StyleValueToken *token = object.peekToken();
    return token != nullptr && object.isDelimiter(*token, L'/');
}

// <position> [ / <bg-size> ]?; without a size the "/" stays for whatever follows.
bool matchPositionAndSize(StyleObject &object)
{
    if (!matchPositionTree(object))
        return false;
    if (nextIsSlash(object)) {
        // In "center / cover" both the position and the size are taken. If no size follows the
        // slash, going back to this point puts the slash back too, and the match still succeeds
        // with the position alone.
        const uint64_t beforeSlash = object.getPos();
        object.skipToken();
        if (!matchBgSize(object))
            object.restorePos(beforeSlash);
    }
    return object.accept();
}

}  // namespace

// ---- Shared matchers ----

bool matchMaskReference(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchUrl(object) || matchImage(object);
}

// The two tables replace each other and are not added up: where isValueKind8 holds, "xor" matches
// and "add" does not; elsewhere it is the other way round.
bool matchCompositingOperator(StyleObject &object)
{
    return matchKeywordTable(object, object.isValueKind8() ? kWebkitCompositingOperators : kCompositingOperators);
}

bool matchMaskingMode(StyleObject &object)
{
    return matchKeywordTable(object, kMaskingModes);
}

// The short words of kLegacyBoxes come last and need isValueKind8, so "border" fails on a standard
// declaration while "border-box" matches on both kinds.
bool matchCoordBox(StyleObject &object)
{
    if (matchKeywordTable(object, kCoordOnlyBoxes) || matchVisualBoxKeyword(object))
        return true;
    return object.isValueKind8() && matchKeywordTable(object, kLegacyBoxes);
}

// Does not take "none", unlike matchMaskReference; checkMaskBoxImage therefore tests that keyword
// before it calls this.
bool matchMaskBoxImageSource(StyleObject &object)
{
    return matchUrl(object) || matchGradientFunction(object);
}

// Each round tries the parts that are still free, in a fixed order, and sets the bit of the first
// one that matches; seven rounds are enough for seven bits. The match fails, and the position goes
// back, only when nothing was taken. Tokens that fit no free part stay unread for the caller.
bool matchMaskLayer(StyleObject &object)
{
    enum : unsigned {
        reference = 0x1,
        repeat = 0x2,
        origin = 0x4,
        clip = 0x8,
        composite = 0x10,
        mode = 0x20,
        position = 0x40
    };
    const uint64_t saved = object.getPos();
    unsigned taken = 0;
    for (int round = 0; round < 7; ++round) {
        // From the second round on, a comma or the end of the value closes the layer. The comma is
        // only peeked at, because the comma list around the layers needs it as its separator.
        if (round > 0) {
            const StyleValueToken *next = object.peekToken();
            if (next == nullptr || object.isDelimiter(*next, L','))
                break;
        }
        // The order decides what a word means when two parts could take it. Origin and clip both
        // use matchGeometryBox, so in "padding-box content-box" the first box is the origin and
        // the second the clip, while "no-clip" can only be the clip. Each bit is tested before its
        // matcher runs, so a part that is already taken does not consume another token.
        if ((taken & reference) == 0 && matchMaskReference(object))
            taken |= reference;
        else if ((taken & repeat) == 0 && matchRepeatStyle(object))
            taken |= repeat;
        else if ((taken & origin) == 0 && matchGeometryBox(object))
            taken |= origin;
        else if ((taken & clip) == 0 && (matchGeometryBox(object) || matchKeywordText(object, L"no-clip"sv)))
            taken |= clip;
        else if ((taken & composite) == 0 && matchCompositingOperator(object))
            taken |= composite;
        else if ((taken & mode) == 0 && matchMaskingMode(object))
            taken |= mode;
        else if ((taken & position) == 0 && matchPositionAndSize(object))
            taken |= position;
        else
            break;
    }
    return object.acceptOrRestore(taken != 0, saved);
}

// ---- Mask layer grammars ----

bool checkMask(StyleObject &object)
{
    return commaList(object, matchMaskLayer, L"<mask-layer> value");
}

bool checkMaskClip(StyleObject &object)
{
    // One note per declaration, at the first non-standard keyword.
    bool noted = false;
    // The flag is captured by reference so that it covers all entries of one list. The
    // non-standard keywords are accepted in either mode; they lead to a message and not to a
    // failed match.
    auto item = [&noted](StyleObject &style) {
        if (matchKeywordText(style, L"no-clip"sv))
            return true;
        if (!matchKeywordTable(style, kNonStandardClips))
            return matchCoordBox(style);
        // The keyword has just been matched, so the last token is the one that the message must
        // point to.
        const StyleValueToken *token = style.lastToken();
        const StyleReporter *reporter = style.getValArgs();
        // In standards-compliant mode every such entry is passed on, without a look at the flag.
        // The once-per-declaration rule belongs to the other branch.
        if (reporter != nullptr && reporter->standardsCompliant()) {
            addNonStandardValueNote(style, token, kMaskClipNonStandardStrictId, 0);
        } else if (style.isReporting() && !noted) {
            // Set before countNote is asked, so one declaration asks at most once: "border, text"
            // makes a single call, even when the limit of 3 is already used up.
            noted = true;
            if (style.countNote(L"css_mask_clip_non_standard_value_used_msgcount", 3)) {
                // The message takes a plain character pointer, so the name is copied into a string
                // that lives until report returns.
                const std::wstring name(style.getPropertyNameText());
                style.report(CheckMessage::cssMaskClipNonStandard, token,
                             {.text1 = name.c_str(), .text2 = kMaskClipPage});
            }
        }
        return true;
    };
    return commaList(object, item, L"\"<coord-box> | no-clip\" value");
}

bool checkMaskComposite(StyleObject &object)
{
    return commaList(object, matchCompositingOperator, nullptr);
}

bool checkMaskImage(StyleObject &object)
{
    return commaList(object, matchMaskReference, nullptr);
}

bool checkMaskMode(StyleObject &object)
{
    return commaList(object, matchMaskingMode, nullptr);
}

bool checkMaskOrigin(StyleObject &object)
{
    return commaList(object, matchCoordBox, L"<coord-box> value");
}

bool checkMaskPosition(StyleObject &object)
{
    // Takes the bare position. The "/ size" that matchPositionAndSize allows inside a layer is not
    // part of this longhand.
    return commaList(object, matchPositionTree, L"<position> value");
}

bool checkMaskPositionX(StyleObject &object)
{
    return typedCommaList(object, kPositionsX, Mask::length | Mask::percentage);
}

bool checkMaskPositionY(StyleObject &object)
{
    return typedCommaList(object, kPositionsY, Mask::length | Mask::percentage);
}

bool checkMaskRepeat(StyleObject &object)
{
    // Any property other than mask-repeat that runs this grammar passes a null text, and commaList
    // then leaves the expected text unset.
    return commaList(object, matchRepeatStyle,
                     object.isPropertyId(kMaskRepeatId) ? textRow(TextRow::cssValuesRepeatStyleExpected) : nullptr);
}

bool checkMaskSize(StyleObject &object)
{
    return commaList(object, matchBgSize, textRow(TextRow::cssValuesMaskSizeExpected));
}

// ---- Mask border grammars ----

bool checkMaskBorderSource(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::maskBorderSource);
}

// In "30 10 fill" the list takes the two numbers and the keyword follows. The keyword is optional,
// so its result is ignored. The list needs at least one item, so "fill" alone fails before the
// keyword is looked at.
bool checkMaskBorderSlice(StyleObject &object)
{
    if (!typedSpaceList(object, nullptr, Mask::percentage | Mask::number, kNonNegativeItems, 4,
                        L"\"<number> | <percentage>\" value", kMaskBorderSliceId, kMaskBoxImageSliceId))
        return false;
    matchKeywordText(object, L"fill"sv);
    return object.accept();
}

bool checkMaskBorderWidth(StyleObject &object)
{
    return typedSpaceList(object, kAuto, Mask::length | Mask::percentage | Mask::number, kNonNegativeItems, 4,
                          textRow(TextRow::cssValuesMaskBorderWidthExpected), kMaskBorderWidthId, kMaskBoxImageWidthId);
}

bool checkMaskBorderOutset(StyleObject &object)
{
    // Percentages are left out of the mask here, although the slice and the width accept them.
    return typedSpaceList(object, nullptr, Mask::length | Mask::number, kNonNegativeItems, 4,
                          L"\"<length> | <number>\" value", kMaskBorderOutsetId, kMaskBoxImageOutsetId);
}

bool checkMaskBorderRepeat(StyleObject &object)
{
    // With a value mask of 0 the keywords are all that can match, and at most two of them, as in
    // "stretch round".
    return typedSpaceList(object, kBorderRepeats, 0, 0, 2, textRow(TextRow::cssValuesBorderImageRepeatExpected),
                          kMaskBorderRepeatId, kMaskBoxImageRepeatId);
}

bool checkMaskBorderMode(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::maskBorderMode);
}

// Works like matchMaskLayer with four parts. Width and outset have no bits of their own, because
// they are reached only through a slash after the slice. In "30 / 10px / 5px" one round takes all
// three: 30 as the slice, 10px as the width and 5px as the outset.
bool checkMaskBorder(StyleObject &object)
{
    enum : unsigned { source = 0x1, slice = 0x2, repeat = 0x4, mode = 0x8 };
    const uint64_t saved = object.getPos();
    unsigned taken = 0;
    for (int round = 0; round < 4; ++round) {
        if ((taken & source) == 0 && checkMaskBorderSource(object)) {
            taken |= source;
        } else if ((taken & slice) == 0 && checkMaskBorderSlice(object)) {
            taken |= slice;
            // [ / <width>? [ / <outset> ]? ]?
            if (!nextIsSlash(object))
                continue;
            object.skipToken();
            // The result is ignored because the width may be missing between two slashes: in "30 /
            // / 5px" nothing matches here and the next slash leads to the outset.
            checkMaskBorderWidth(object);
            if (!nextIsSlash(object))
                continue;
            // Marks the second slash alone. When no outset follows, the slice and the width stay
            // taken and just this slash is given back.
            const uint64_t beforeSlash = object.getPos();
            object.skipToken();
            if (!checkMaskBorderOutset(object))
                object.restorePos(beforeSlash);
        } else if ((taken & repeat) == 0 && checkMaskBorderRepeat(object)) {
            taken |= repeat;
        } else if ((taken & mode) == 0 && checkMaskBorderMode(object)) {
            taken |= mode;
        } else {
            break;
        }
    }
    return object.acceptOrRestore(taken != 0, saved);
}

// The order is fixed here, unlike in checkMaskBorder: source, then sizes, then repeat keywords.
// Only the source is required, and "none" has to be the first token.
bool checkMaskBoxImage(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    if (!matchMaskBoxImageSource(object))
        return false;
    if (object.atEnd())
        return true;
    // The minimum of 0 lets a repeat keyword follow the source directly. Both this list and the
    // repeat are optional, so neither result is checked; what they do not take is left for the
    // caller.
    StyleListMatcher sizes(&object, StyleListMatcher::spaceItems, matchLengthPercentageOrNumber, 0, 4, nullptr);
    sizes.run();
    checkMaskBorderRepeat(object);
    return object.accept();
}
