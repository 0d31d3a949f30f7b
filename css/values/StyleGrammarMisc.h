#pragma once
// The grammars from backdrop-filter to clip-rule that are no backgrounds or borders, the four
// "-qor-" pseudo-properties through which attribute values are checked as CSS, and the small
// keyword and component matchers other grammars share (axis, caps and box keywords, the image
// of cross-fade()). The basic-shape, box and paint matchers belong to the shape family, whose
// header comes along for their callers.
#include "css/values/StyleGrammarShapes.h"

class StyleObject;

// ---- Property grammars ----
bool checkBackdropFilter(StyleObject &object);
bool checkBaselineShift(StyleObject &object);
bool checkBookmarkLevel(StyleObject &object);
bool checkBoxReflect(StyleObject &object);
bool checkBoxShadow(StyleObject &object);
bool checkCaptionSide(StyleObject &object);
bool checkCaret(StyleObject &object);
bool checkCaretAnimation(StyleObject &object);
bool checkCaretShape(StyleObject &object);
bool checkClear(StyleObject &object);
bool checkClip(StyleObject &object);
bool checkClipPath(StyleObject &object);

// ---- The pseudo-properties of attribute values ----
// One <length-percentage> token, or a math function of that type.
bool checkQorLengthPercentage(StyleObject &object);
// <number>s separated by commas or spaces.
bool checkQorSvgNumberList(StyleObject &object);
// <length-percentage> or <number> items separated by commas or spaces.
bool checkQorSvgXList(StyleObject &object);
// An SVG paint.
bool checkQorSvgPaint(StyleObject &object);

// ---- Shared matchers ----
bool matchAxisKeyword(StyleObject &object);  // block | inline | x | y
bool matchCapsKeyword(StyleObject &object);  // small-caps | all-small-caps | petite-caps | ...
// <cf-image> = [ <image> | <color> ] && <percentage [0,100]>?; a percentage out of range is
// reported and taken while reporting, and fails quietly.
bool matchCrossFadeImage(StyleObject &object);
bool matchVisualBoxKeyword(StyleObject &object);  // content-box | padding-box | border-box
// view-box; with -webkit- on mask-origin also border | content | padding; else <shape-box>.
bool matchMaskClipBox(StyleObject &object);
// border-box | padding-box | content-box, and the -webkit- forms of mask-clip and mask-origin.
bool matchMaskBoxLegacy(StyleObject &object);
// <length-percentage> | <number>
bool matchLengthPercentageOrNumber(StyleObject &object);
