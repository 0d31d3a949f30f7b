#pragma once
// The small component matchers that property, function and descriptor grammars share: numbers,
// percentages, keyword sets, <alpha-value>, <ratio>, step easings, strings, path() strings and
// page sizes. Each follows the primitives' contract: on success the tokens stay consumed and the
// text's read position follows the cursor; on failure the cursor is back where it was (except
// matchRatio, which keeps the first number when only the single-number form fits). Messages
// only while reporting. The overflow and self positions of the box-alignment grammars are
// matchOverflowPosition and matchSelfPosition (StyleGrammarAlignment.h).
#include <cstdint>

class StyleObject;
struct StyleValueToken;

// ---- Numbers, percentages, resolutions, strings ----
bool matchNumber(StyleObject &object);
bool matchNonNegativeNumber(StyleObject &object);
bool matchNumberOrPercentage(StyleObject &object);
bool matchPercentage(StyleObject &object);
bool matchNonNegativePercentage(StyleObject &object);
// A <percentage>; one outside [minimum, maximum] is reported by the value-type checker.
bool matchPercentageInRange(StyleObject &object, double minimum, double maximum);
bool matchResolution(StyleObject &object);
bool matchString(StyleObject &object);

// ---- Keyword sets ----
bool matchNumericFigureValues(StyleObject &object);    // lining-nums | oldstyle-nums
bool matchNumericSpacingValues(StyleObject &object);   // proportional-nums | tabular-nums
bool matchNumericFractionValues(StyleObject &object);  // diagonal-fractions | stacked-fractions
bool matchAutoOrNone(StyleObject &object);
bool matchPolarColorSpace(StyleObject &object);
bool matchRectangularColorSpace(StyleObject &object);
bool matchRepeatKeyword(StyleObject &object);  // repeat | space | round | no-repeat
bool matchScroller(StyleObject &object);       // root | nearest | self
bool matchSpacingTrimKeyword(StyleObject &object);
bool matchStepPosition(StyleObject &object);
// closest-side | farthest-side, else a non-negative <length-percentage>.
bool matchShapeRadius(StyleObject &object);
// "*", else a <custom-ident>.
bool matchStarOrCustomIdent(StyleObject &object);
// A <dashed-ident>.
bool matchPaletteName(StyleObject &object);
// An inset(), rect() or xywh() notation, checked by the function dispatcher.
bool matchInsetRectXywh(StyleObject &object);

// ---- Matchers with their own logic ----
// <repeat-style>: repeat-x | repeat-y | <repeat keyword>{1,2}.
bool matchRepeatStyle(StyleObject &object);
// <alpha-value>: a number or a percentage (out-of-range values are clamped: counted warnings),
// or a numeric function notation.
bool matchAlphaValue(StyleObject &object);
// <ratio>: a positive number, optionally "/" and a positive number; the single-number form gets
// a counted compatibility warning and "4 / 0" an error.
bool matchRatio(StyleObject &object);
// The same without the single-number warning (the aspect-ratio property).
bool matchRatioWithoutSingleNumberNote(StyleObject &object);
// step-start | step-end | steps(...).
bool matchStepEasing(StyleObject &object);

namespace StyleStringOption {
enum : int {
    allowAttr = 0x1,      // attr(...) may stand for the string
    reportMissing = 0x2,  // no string here is an error
};
}
// A <string>, or attr() with allowAttr.
bool matchStringOrAttr(StyleObject &object, int options);
// The quoted token's text is valid SVG path data; an error that the parser got into after it
// read something is reported at the character where it stopped.
bool checkSvgPathString(StyleObject &object, const StyleValueToken &token);
// The @page "size" descriptor: auto | <length [0,∞]>{1,2} | <page-size> || [portrait | landscape].
bool matchPageSize(StyleObject &object);
