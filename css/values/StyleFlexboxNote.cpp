/*
 * Gives at most two counted notes for a flexbox value or property: one on browser support, then,
 * for three longhands, the advice to use the shorthand. Neither is given while the object is
 * quiet. Each has its own counter, so using one up doesn't silence the other.
 */
#include "css/values/StyleFlexboxNote.h"

#include <string>

#include "core/ReferenceSites.h"
#include "core/StrStore.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "vocab/SupportNotes.h"

namespace {

// The property ids whose declarations get the shorthand advice (css/db/StylePropertyNames.h).
namespace Id {
enum : uint32_t { flexBasis = 252, flexGrow = 255, flexShrink = 263 };
}

constexpr const wchar_t *kFlexboxGuide = QM_WIDE(QM_FLEXBOX_GUIDE_SITE) L"/snippets/css/a-guide-to-flexbox/";
constexpr int64_t kShorthandAdviceShown = 3;

}  // namespace

void addFlexboxNote(StyleObject &object, const StyleValueToken *token)
{
    if (object.isQuiet())
        return;
    // countNote stands last because it spends a showing: with compatibility notes off, the count
    // stays untouched.
    if (compatibilityNotes(object) && object.countNote(L"FlexboxCSScompat_msgcount", 1)) {
        const std::wstring support = std::wstring(browserSupportBaseAddress()) + L"/flexbox";
        StrStore shown;
        shown.appendShownTimesNote(1);
        const LocStore where = token != nullptr ? object.tokenLocation(*token) : object.getLocation();
        object.reportAt(CheckMessage::cssFlexboxCompat, where.isValid() ? &where : nullptr,
                        {.text1 = support.c_str(), .text2 = kFlexboxGuide, .text3 = shown.getString()}, {L"after"});
    }
    const uint32_t id = object.getPropertyId();
    // Only a property's declaration passes a null token, so a display keyword never spends one of
    // these showings.
    if (token == nullptr && (id == Id::flexBasis || id == Id::flexGrow || id == Id::flexShrink) &&
        object.countNote(L"FlexboxCSSgrowshrinkuseflex_msgcount", kShorthandAdviceShown)) {
        StrStore shown;
        shown.appendShownTimesNote(kShorthandAdviceShown);
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssFlexUseShorthand, where.isValid() ? &where : nullptr,
                        {.text1 = shown.getString()}, {L"after"});
    }
}
