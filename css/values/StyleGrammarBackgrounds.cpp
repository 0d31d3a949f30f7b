// The background grammars and their building blocks.
#include "css/values/StyleGrammarBackgrounds.h"
#include "core/MessageIds.h"

#include <string>

#include "core/TextRows.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleComponentGroup.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarBlending.h"
#include "css/values/StyleIssuedMarks.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kBackgroundId = CssPropertyId::background;
constexpr uint32_t kBackgroundClipId = CssPropertyId::backgroundClip;
constexpr uint32_t kBackgroundColorId = CssPropertyId::backgroundColor;
constexpr uint32_t kBackgroundImageId = CssPropertyId::backgroundImage;
constexpr uint32_t kBackgroundPositionXId = CssPropertyId::backgroundPositionX;
constexpr uint32_t kBackgroundPositionYId = CssPropertyId::backgroundPositionY;
constexpr uint32_t kColorId = CssPropertyId::color;
constexpr uint32_t kLayerBackgroundColorId = CssPropertyId::layerBackgroundColor;

// Message ids the shared notes are given.
constexpr int32_t kClipTextNonStandardId = MessageId::backgroundClipTextNonStandard;
constexpr int32_t kBorderAreaId = MessageId::backgroundClipBorderArea;
constexpr int32_t kObsoleteClipPrefixId = MessageId::backgroundClipObsoletePrefix;
// Marks a declaration whose rule was already searched for -webkit-background-clip.
constexpr int32_t kClipTextPrefixSearched = StyleIssuedMark::clipTextPrefixSearched;

const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kScrollFixed[] = {L"scroll", L"fixed", nullptr};
const wchar_t *const kVisualBoxes[] = {L"content-box", L"padding-box", L"border-box", nullptr};
const wchar_t *const kMozClipBoxes[] = {L"border", L"padding", nullptr};
// The keywords taken for value kind 8. "text" is left out because matchBackgroundClip() tries it
// separately and adds a note.
const wchar_t *const kWebkitClipBoxes[] = {L"border",      L"content",     L"padding", L"border-box",
                                           L"padding-box", L"content-box", nullptr};
const wchar_t *const kHorizontalEdges[] = {L"left", L"right", L"x-start", L"x-end", nullptr};
const wchar_t *const kVerticalEdges[] = {L"top", L"bottom", L"y-start", L"y-end", nullptr};
// The plus-darker and plus-lighter keywords are not here; checkMixBlendMode() tries them after
// this table because they bring a note.
const wchar_t *const kBlendModes[] = {L"normal",     L"multiply",    L"screen",     L"overlay",    L"darken",
                                      L"lighten",    L"color-dodge", L"color-burn", L"hard-light", L"soft-light",
                                      L"difference", L"exclusion",   L"hue",        L"saturation", L"color",
                                      L"luminosity", nullptr};

// A comma list of the item; the expected text names the grammar where an item is missing.
bool commaList(StyleObject &object, StyleGrammarRef item, const wchar_t *expected, bool missingComma = false)
{
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr);
    if (expected != nullptr)
        list.setExpected(expected);
    // Off by default; in this file only background-image asks for it.
    if (missingComma)
        list.setReportMissingComma();
    return list.run();
}

// Returns a copy, since the text in the local store ends with this function. A null text becomes
// an empty string, so callers can pass c_str() on without a test.
std::wstring supportNote(const StyleObject &object, const wchar_t *feature)
{
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    return support.getString() != nullptr ? std::wstring(support.getString()) : std::wstring();
}

// A colour function is never an <image>; asked first because the layer tries the image before
// the colour, and the image check takes any function notation until the image grammars come.
bool nextIsColorNotation(StyleObject &object)
{
    // Answers by looking ahead. Only function notation is probed, so a plain colour keyword gives
    // false here and is left to the matchers that follow.
    const StyleValueToken *next = object.peekToken();
    if (next == nullptr || !object.isFunctionToken(*next))
        return false;
    // The probe runs quietly and the position is put back whatever the answer, so the real colour
    // matcher later reads the same tokens and gives its messages then.
    const uint64_t saved = object.getPos();
    const StyleObjectQuietGuard quiet(object);
    const bool colour = object.matchValueType(nullptr, StyleValueMask::color, StyleValueOption::probe);
    object.setPos(saved);
    return colour;
}

bool rendersWebkitClip(StyleObject &object)
{
    // Without a rule the answer is false, which lets the caller's note about the missing prefixed
    // declaration go ahead.
    return object.rule != nullptr && object.rule->findDeclaration(L"-webkit-background-clip") >= 0;
}

// background-clip: text, with its notes; answers whether it is taken.
bool takeClipText(StyleObject &object, const StyleValueToken &token)
{
    const StyleReporter *reporter = object.getValArgs();
    const bool standards = compatibilityNotes(object) && reporter != nullptr && reporter->standardsCompliant();
    if (standards)
        addNonStandardValueNote(object, &token, kClipTextNonStandardId, 0);
    noteBackgroundClipText(object, &token);
    // The rule is searched once per declaration, however many layers say text.
    if (object.isReporting() && compatibilityNotes(object) && !object.hasIssuedMessage(kClipTextPrefixSearched)) {
        object.addIssuedMessage(kClipTextPrefixSearched);
        if (!rendersWebkitClip(object) && object.countNote(L"css_backgroundclipbox_value_msgcount", 1)) {
            const std::wstring support = supportNote(object, L"background-clip text");
            object.report(CheckMessage::cssBackgroundClipTextPrefix, &token, {.text1 = support.c_str()});
        }
    }
    // A reporting run takes the keyword in either mode, having added its notes. A quiet run
    // refuses it when standards compliance is asked for, so quiet and reporting answers can differ
    // for the same value.
    return object.isReporting() || !standards;
}

// Chooses the grammar by the value kind: kinds 4 and 8 take a single keyword from their own
// tables, and other values take a comma list of boxes.
bool matchBackgroundClip(StyleObject &object)
{
    if (object.isValueKind4())
        return matchKeywordTable(object, kMozClipBoxes);
    if (object.isValueKind8()) {
        if (matchKeywordTable(object, kWebkitClipBoxes))
            return true;
        if (!matchKeywordText(object, L"text"sv))
            return false;
        // The null token makes the note stand at the value's location.
        noteBackgroundClipText(object, nullptr);
        return true;
    }
    return commaList(object, matchVisualBox, textRow(TextRow::cssValuesVisualBoxExpected));
}

}  // namespace

// ---- Building blocks ----

bool matchAttachment(StyleObject &object)
{
    if (matchKeywordTable(object, kScrollFixed))
        return true;
    if (!matchKeywordText(object, L"local"sv))
        return false;
    // The compatibility note belongs to "local" alone; scroll and fixed have already returned.
    if (object.isReporting() && compatibilityNotes(object) &&
        object.countNote(L"css_background_attachment_local_safari_compat_msgcount", 1)) {
        const std::wstring support = supportNote(object, L"background-attachment local");
        object.report(CheckMessage::cssBackgroundAttachmentLocal, object.lastToken(), {.text1 = support.c_str()});
    }
    return true;
}

// Reads one token and tests it against the boxes, then against the extra words of background-clip.
// The layer matcher and background-origin use it as well, and there the property id test makes
// "text" and "border-area" fail. Failure puts the position back so that the next matcher can try
// the same token.
bool matchVisualBox(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // A quoted "border-box" is a string and must not match, although its text might.
    for (const wchar_t *const *box = kVisualBoxes; *box != nullptr; ++box)
        if (!object.isQuoted(*token) && equalsTableWord(object.tokenText(*token), *box))
            return object.accept();
    if (object.isPropertyId(kBackgroundClipId)) {
        if (object.isKeyword(*token, L"text"sv) && takeClipText(object, *token))
            return object.accept();
        if (object.isKeyword(*token, L"border-area"sv)) {
            addLimitedSupportValueNote(object, token, kBorderAreaId, L"border-area", nullptr, 0);
            return object.accept();
        }
    }
    return object.restorePos(saved);
}

bool matchBgImage(StyleObject &object)
{
    // The colour question has to come before matchImage(). Otherwise a colour such as rgb(0 0 0)
    // could be taken as the layer's image and its colour would go unrecorded.
    return matchKeywordText(object, L"none"sv) || (!nextIsColorNotation(object) && matchImage(object));
}

bool matchBgSizeItem(StyleObject &object)
{
    return object.matchValueType(kAuto, StyleValueMask::length | StyleValueMask::percentage,
                                 StyleValueOption::nonNegative);
}

bool matchBgSize(StyleObject &object)
{
    // cover and contain stand alone: in "cover auto" only "cover" is taken and "auto" is left to
    // the caller. Other tokens are given back and read again as one or two sizes.
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"cover"sv) || object.isKeyword(*token, L"contain"sv))
        return object.accept();
    object.ungetToken();
    return matchSpaceList(object, matchBgSizeItem, 1, 2, nullptr, 0);
}

bool matchBgPositionAndSize(StyleObject &object)
{
    if (!matchBgPositionTree(object))
        return false;
    // Marks the end of the position before looking for a slash, so that the token read ahead can
    // be given back when no size follows. A size without a position before it does not match here.
    const uint64_t afterPosition = object.getPos();
    const StyleValueToken *slash = object.nextToken();
    if (slash == nullptr || !object.isDelimiter(*slash, L'/'))
        return object.acceptAt(afterPosition);
    if (matchBgSize(object))
        return true;
    // After a slash with no valid size, a quiet run takes only the position and leaves the slash
    // unread. A reporting run gives the message and takes the slash, so checking goes on behind
    // it.
    if (object.isQuiet())
        return object.acceptAt(afterPosition);
    object.report(CheckMessage::cssBackgroundSizeAfterSlash, slash);
    return object.accept();
}

bool matchBlendModeKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kBlendModes);
}

// Takes center, an edge, an offset, or an edge with an offset after it: "left", "10px" and "left
// 10px" all match for the x axis. In "center 10px" only "center" is taken.
bool matchBgPositionAxis(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"center"sv))
        return object.accept();
    // The edge words depend on the axis, so "top" fails for background-position-x. For a property
    // that is neither axis, only center is accepted.
    const wchar_t *const *edges = object.isPropertyId(kBackgroundPositionXId)   ? kHorizontalEdges
                                  : object.isPropertyId(kBackgroundPositionYId) ? kVerticalEdges
                                                                                : nullptr;
    if (edges == nullptr)
        return object.restorePos(saved);
    // The token was read only to test for center; it goes back so that the table and the length
    // matcher can see it.
    object.ungetToken();
    // Both matchers are called in turn and their results kept apart, because a short-circuit would
    // leave the offset after a matched edge unread. The note below needs to know that both were
    // present.
    const bool edge = matchKeywordTable(object, edges);
    const bool offset = matchLengthPercentage(object);
    if (edge && offset && object.isReporting() &&
        object.countNote(L"css_background_pos_xy_two_value_compat_msgcount", 3)) {
        const std::wstring support = supportNote(object, nullptr);
        const LocStore where = object.getValueLocation();
        object.reportAt(CheckMessage::cssBackgroundPositionEdgeOffset, where.isValid() ? &where : nullptr,
                        {.text1 = support.c_str()});
    }
    return object.acceptOrRestore(edge || offset, saved);
}

// Takes components in any order. Each pass tries the matchers not yet used, from the first one on,
// and takes one component. When no matcher fits, a reporting run looks for a repeated component or
// a misplaced size, reports it and goes on; a quiet run stops there. What is left unread is for
// the caller to judge.
bool matchBackgroundLayer(StyleObject &object)
{
    // A colour makes its layer the last one.
    if ((object.getFlagsB() & StyleFlagB::backgroundMarker) != 0)
        return false;
    // The values index both matchers and taken, so their order must match the matcher array. It is
    // also the order of trial: image comes before color. Two box entries share one matcher, which
    // lets a layer hold two boxes.
    enum Component : size_t { image, position, repeat, attachment, box1, box2, color, count };
    using Matcher = bool (*)(StyleObject &);
    static constexpr Matcher matchers[count] = {matchBgImage,        matchBgPositionAndSize, matchRepeatStyle,
                                                matchAttachment,     matchVisualBox,         matchVisualBox,
                                                checkBackgroundColor};
    struct Duplicate {
        Component component;
        CheckMessage message;
    };
    // Only box2 is listed for the boxes: box1 is tried first, so a taken box2 means that both are
    // used up and a further box is one too many.
    static constexpr Duplicate duplicates[] = {
        {repeat, CheckMessage::cssBackgroundRepeatTwice},
        {image, CheckMessage::cssBackgroundImageTwice},
        {attachment, CheckMessage::cssBackgroundAttachmentTwice},
        {color, CheckMessage::cssBackgroundColorTwice},
        {box2, CheckMessage::cssBackgroundBoxesTwice},
        {position, CheckMessage::cssBackgroundPositionTwice},
    };
    const uint64_t saved = object.getPos();
    bool taken[count] = {};
    bool any = false;
    int64_t colorAt = -1;
    // One pass per component is enough for a valid layer. Each reported extra adds a pass below,
    // so that repeats do not use up the passes of components still to come. In "red red left" the
    // second red raises the limit from 7 to 8 and left is still matched.
    size_t passes = count;
    for (size_t pass = 0; pass < passes; ++pass) {
        bool matched = false;
        for (size_t i = 0; i < count && !matched; ++i) {
            if (taken[i])
                continue;
            const uint64_t at = object.getPos();
            if (!matchers[i](object))
                continue;
            taken[i] = matched = any = true;
            // Remembers where the colour starts for the message after the loop, and sets the
            // marker that makes a following layer fail at its start.
            if (i == color) {
                colorAt = static_cast<int64_t>(at);
                object.setFlagsB(StyleFlagB::backgroundMarker);
            }
        }
        if (matched)
            continue;
        // The search for repeats serves the messages only, so a quiet run ends the layer at the
        // first token that no free matcher takes.
        if (object.isQuiet())
            break;
        const StyleValueToken *next = object.peekToken();
        // The layer ends properly at the end of the value or at a comma. With var() in use,
        // leftovers are not searched for repeats.
        if (next == nullptr || object.isDelimiter(*next, L',') || object.usesVarFunction())
            break;
        bool again = false;
        // The matchers below move the position, so the start is kept to place the message at the
        // first token of the extra component.
        const uint64_t at = object.getPos();
        for (const Duplicate &d : duplicates) {
            // Only components already taken are tried again. In "left red 10px" the 10px is
            // reported as a second position, because this search comes before the test for a
            // misplaced size.
            if (taken[d.component] && matchers[d.component](object)) {
                object.report(d.message, object.tokenAt(at));
                again = true;
                break;
            }
        }
        // Catches a size without a position and slash before it, such as "cover" in "red cover".
        if (!again && matchBgSize(object)) {
            object.report(CheckMessage::cssBackgroundSizeMisplaced, object.tokenAt(at));
            again = true;
        }
        if (!again)
            break;
        ++passes;
    }
    // In "red, url(a.png)" the layer itself is accepted and the message stands at the comma, with
    // the text of the token where the colour began.
    if (colorAt >= 0 && object.isReporting()) {
        const StyleValueToken *comma = object.peekToken();
        if (comma != nullptr && object.isDelimiter(*comma, L',')) {
            const std::wstring colour(object.tokenText(*object.tokenAt(static_cast<uint64_t>(colorAt))));
            object.report(CheckMessage::cssBackgroundLayerAfterFinal, comma, {.text1 = colour.c_str()}, {L"color"});
        }
    }
    // A layer with no component fails and gives its position back, so an empty item between commas
    // is not taken.
    return object.acceptOrRestore(any, saved);
}

// ---- Notes ----

void noteBackgroundClipText(StyleObject &object, const StyleValueToken *token)
{
    // The reporter can be null and is tested before its options are read.
    const StyleReporter *reporter = object.getValArgs();
    if (object.isQuiet() || reporter == nullptr)
        return;
    const StyleAccessibilityOptions options = reporter->accessibilityOptions();
    // With WCAG 2 chosen the note needs level AA; with accessibility checks on but no WCAG 2, the
    // other message is used.
    if (!options.accessibility || (options.wcag2 && !options.levelAA))
        return;
    if (!object.countNote(L"css_background_clip_text_value_access_msgcount", 1))
        return;
    // The arguments hold bare pointers, so the name is kept in a local that outlives both ways of
    // reporting.
    const std::wstring name(object.asPropertyName());
    const CheckArgs args{.text1 = name.c_str(), .text2 = accessibilitylinks::backgroundClipText};
    const CheckMessage message =
        options.wcag2 ? CheckMessage::cssBackgroundClipTextContrastAA : CheckMessage::cssBackgroundClipTextContrast;
    if (token != nullptr) {
        object.report(message, token, args);
        return;
    }
    const LocStore where = object.getValueLocation();
    object.reportAt(message, where.isValid() ? &where : nullptr, args);
}

void noteObsoletePrefixedProperty(StyleObject &object, int32_t messageId, const wchar_t *extra)
{
    StyleReporter *reporter = object.getValArgs();
    if (object.isQuiet() || reporter == nullptr || valueDepth(object).isExhausted())
        return;
    // The counter's name joins prefix kind, property id and message id. Kind 2, property 34 and
    // message 4100 would give "v2p344100dontuse_msgcount".
    const std::wstring counter = L"v" + std::to_wstring(object.getVendorPrefixKind()) + L"p" +
                                 std::to_wstring(object.getPropertyId()) + std::to_wstring(messageId) +
                                 L"dontuse_msgcount";
    if (!object.countNote(counter.c_str(), 3))
        return;
    const std::wstring name(object.asPropertyName());
    std::wstring support = supportNote(object, nullptr);
    // The space is put in only before an actual text, so an empty support note stays empty.
    if (!support.empty())
        support.insert(0, L" ");
    // Uses the declaration's location, not the value's, because the note is about the property
    // name.
    const LocStore where = object.getLocation();
    reporter->reportWithId(CheckMessage::cssObsoletePrefixedProperty, messageId,
                           {.text1 = name.c_str(), .text2 = extra != nullptr ? extra : L"", .text3 = support.c_str()},
                           {}, where.isValid() ? &where : nullptr);
}

// ---- Property grammars ----

bool checkBackground(StyleObject &object)
{
    // The marker lives on the object and may remain from an earlier run over the same value.
    // Without this reset the first layer would be refused at once.
    object.clearFlagsB(StyleFlagB::backgroundMarker);
    return acceptVariableRest(object, matchCommaList(object, matchBackgroundLayer, 1, 0, nullptr, 0));
}

bool checkBackgroundAttachment(StyleObject &object)
{
    return commaList(object, matchAttachment, textRow(TextRow::cssValuesBackgroundAttachmentExpected));
}

bool checkBackgroundBlendMode(StyleObject &object)
{
    // Goes through checkMixBlendMode(), so the plus keywords are accepted here too, with the note
    // worded for this property.
    return commaList(object, checkMixBlendMode, textRow(TextRow::cssValuesBackgroundBlendModeExpected));
}

bool checkBackgroundClip(StyleObject &object)
{
    const bool matched = matchBackgroundClip(object);
    // The note is about the prefixed name and is given whether or not the value matched. A value
    // of kind 8 that is just "text" is left out.
    if (object.isPropertyId(kBackgroundClipId) && object.isReporting() && object.hasValueKind() &&
        !(object.isValueKind8() && equalsNoCase(object.getValueText(), L"text")))
        noteObsoletePrefixedProperty(object, kObsoleteClipPrefixId,
                                     textRow(TextRow::cssValuesBackgroundClipPrefixAdvice));
    return matched;
}

bool checkBackgroundColor(StyleObject &object)
{
    // The options tell the colour matcher whether the value is a background or a foreground. The
    // shorthand's own id is included because matchBackgroundLayer() calls this function for its
    // colour; other properties pass no option.
    uint32_t options = 0;
    if (object.isPropertyId(kBackgroundColorId) || object.isPropertyId(kBackgroundId) ||
        object.isPropertyId(kLayerBackgroundColorId))
        options = StyleValueOption::colorBackground;
    else if (object.isPropertyId(kColorId))
        options = StyleValueOption::colorForeground | StyleValueOption::colorTransparentNote;
    return object.matchValueType(nullptr, StyleValueMask::color, options);
}

bool checkBackgroundImage(StyleObject &object)
{
    // Only background-image names its expected grammar and has missing commas reported. Other
    // properties that share this check use the plain list.
    if (object.isPropertyId(kBackgroundImageId))
        return commaList(object, matchBgImage, L"\"<image> | none\" value", true);
    return commaList(object, matchBgImage, nullptr);
}

bool checkBackgroundOrigin(StyleObject &object)
{
    return commaList(object, matchVisualBox, textRow(TextRow::cssValuesVisualBoxExpected));
}

bool checkBackgroundPosition(StyleObject &object)
{
    return commaList(object, matchBgPositionAndSize, L"<bg-position> value");
}

bool checkBackgroundPositionAxis(StyleObject &object)
{
    // The property id picks only the expected text here; matchBgPositionAxis() makes its own
    // choice of edge words from the same id.
    const wchar_t *expected = object.isPropertyId(kBackgroundPositionXId)
                                  ? textRow(TextRow::cssValuesBackgroundPositionXExpected)
                                  : textRow(TextRow::cssValuesBackgroundPositionYExpected);
    return commaList(object, matchBgPositionAxis, expected);
}

bool checkBackgroundRepeat(StyleObject &object)
{
    return commaList(object, matchRepeatStyle, textRow(TextRow::cssValuesRepeatStyleExpected));
}

bool checkBackgroundSize(StyleObject &object)
{
    return commaList(object, matchBgSize, textRow(TextRow::cssValuesBgSizeExpected));
}
