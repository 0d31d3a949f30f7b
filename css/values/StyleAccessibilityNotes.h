#pragma once
// The accessibility notes on CSS: the grammars and checks that see a construct call the builder,
// which applies the accessibility options (StyleReporter::accessibilityOptions), the WCAG
// level, a counter of the document and the message's limit. Nothing is said or counted while
// the object is quiet. The note on "orientation" belongs to the media-feature check
// (css/syntax/QueryFeatures.cpp).
#include <cstdint>
#include <string_view>

#include "core/MessageIds.h"

class LocStore;
class StyleObject;
class StyleReporter;
struct StyleValueToken;

// ":hover" in a selector, at the pseudo-class: once a document, as a mobile note and as an
// accessibility note as those options are on (both from the one counter step).
void addHoverNote(StyleReporter &reporter, const LocStore *where);
// An absolute length for the width or height of a text container (not when every selector of
// the rule ends in img).
void addAbsoluteUnitsNote(StyleObject &declaration);
// A calc() sum that matched, on its arguments: a font size without a relative length unit.
void addCalcFontSizeNote(StyleObject &arguments);
// The text notes of success criterion 1.4.8, at the token (thin weights: at the value).
void addCondensedFontNote(StyleObject &declaration, const StyleValueToken &token);
void addItalicTextNote(StyleObject &declaration, const StyleValueToken &token);
void addThinFontWeightNote(StyleObject &declaration);
// The caller tests accessibility checking.
void addJustifiedTextNote(StyleObject &declaration, const StyleValueToken &token);
// A line-height number below 1.5.
void addLineHeightNote(StyleObject &declaration, const StyleValueToken &token);
// A font size in viewport units: up to three a document, once per declaration; a message the
// store does not keep gives its count back.
void addViewportFontSizeNote(StyleObject &declaration);
// The outline removed: the :focus note when the rule uses :focus (and accessibility checking is
// on), else the general note.
void addOutlineRemovalNote(StyleObject &declaration, const StyleValueToken &token);
// The :focus note; false, having said nothing, when accessibility checking is off.
bool addFocusOutlineNote(StyleObject &declaration, const StyleValueToken &token);
// animation, animation-name, transition and transition-property (not "none").
void addAnimationSeizureNote(StyleObject &declaration);
// scale() and its kin, on their arguments.
void addScaleAnimationNote(StyleObject &arguments);

// The calc() text names a relative length unit right after a digit (ASCII case folded). Linear
// in the length of the text.
bool calcTextHasRelativeUnit(std::wstring_view text);
// The message id the viewport note records on its declaration (its row's id).
inline constexpr int32_t kViewportFontSizeNoteId = MessageId::cssViewportFontSize;
