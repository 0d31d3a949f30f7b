#pragma once
// The value-type recognisers of CSS values: is the text at the read position a <length>,
// <flex>, <number>, <percentage>, <angle>, <time>, <frequency>, <resolution> or <color>? Each
// fills a flag word (StyleNumbers.h) for its caller, gives the advice that belongs to the
// notation at once, and on failure leaves one deferred note on the declaration, which the
// declaration check reports only when the grammar as a whole fails.
#include <cstddef>
#include <cstdint>

#include "css/values/StyleNumbers.h"
#include "css/values/StyleValueContext.h"

// Options of the recognisers.
inline constexpr uint32_t styleRecogniseReport = 0x1;       // mark the declaration valid / leave the deferred note
inline constexpr uint32_t styleRecogniseNonPositive = 0x2;  // resolutions: zero and negative values pass
inline constexpr uint32_t styleRecogniseSvg = 0x4;          // lengths: an SVG attribute value
inline constexpr uint32_t styleRecogniseFlexGuard = 0x400;  // flex: a call without a text is a fault

// pos: in, where reading starts (lengths, flex, angles; the others start at 0); out, where
// reading stopped (after the number or after the unit).
bool isStyleLength(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint64_t *flags, uint32_t options);
bool isStyleFlex(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flags, uint32_t options);
bool isStyleNumber(StyleValueContext &ctx, StyleValueText t, size_t &pos, double *value, uint32_t *flags,
                   uint32_t options);
bool isStylePercentage(StyleValueContext &ctx, StyleValueText t, size_t &pos, double *value, uint64_t *flags,
                       uint32_t options);
bool isStyleAngle(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flags, uint32_t options);
// negativeAllowed bit 1: a negative time passes.
bool isStyleTime(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flags, uint32_t options,
                 int negativeAllowed);
bool isStyleFrequency(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flags, uint32_t options);
bool isStyleResolution(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flags, uint32_t options);

// Options of the colour recogniser.
inline constexpr uint32_t styleColorFunctionNoDeclaration = 0x20;  // passed on to the function-token reader
inline constexpr uint32_t styleColorForeground = 0x100000;         // collect: the rule's foreground colour
inline constexpr uint32_t styleColorBackground = 0x200000;         // collect: the rule's background colour
inline constexpr uint32_t styleColorTransparentNote = 0x400000;
inline constexpr uint32_t styleColorCurrentColorNote = 0x800000;
inline constexpr uint32_t styleColorNotationNotes = 0x1000000;  // the #RGBA and -moz-use-text-color notes
// The program flag of the notes on colours that old browsers lack.
inline constexpr int32_t kOldBrowserColorNotesFlag = 610;

// One value token. valueType is the token's value-type code (1 a colour, 0 none yet); on
// success it becomes 1.
bool isStyleColor(StyleValueContext &ctx, StyleValueText t, uint32_t *valueType, uint32_t options);
