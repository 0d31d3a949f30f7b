#pragma once
// The numbers a declaration record keeps as bits of its own (StyleObject::addIssuedMessage), the
// once-per-declaration marks the value checks test most; any other number goes to its list.
#include <cstdint>

#include "core/MessageIds.h"
#include "css/values/StyleAccessibilityNotes.h"

namespace StyleIssuedMark {
// The engine's note 129, the advice on an absolute unit (markAbsoluteUnitNoteGiven).
inline constexpr int32_t absoluteUnitNote = 129;
// The id of the row cssBackgroundClipTextPrefix: the rule was searched for the prefixed property.
inline constexpr int32_t clipTextPrefixSearched = MessageId::cssBackgroundClipTextPrefix;
// The id of the row cssViewportFontSize.
inline constexpr int32_t viewportFontSize = kViewportFontSizeNoteId;
}  // namespace StyleIssuedMark
