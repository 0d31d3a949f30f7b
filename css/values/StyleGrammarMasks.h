#pragma once
// The mask grammars: the mask shorthand (a comma-separated list of mask layers) and its layer
// longhands, with the non-standard mask-clip keywords and the -webkit- compositing operators;
// mask-border with its longhands (also the older mask-box-image-* ones) and mask-box-image; and
// the pieces they share (mask references, gradient functions, coordinate boxes). Matchers follow
// the primitives' contract; messages only while reporting.
class StyleObject;

// ---- Mask layers ----
bool checkMask(StyleObject &object);
bool checkMaskClip(StyleObject &object);
bool checkMaskComposite(StyleObject &object);
bool checkMaskImage(StyleObject &object);
bool checkMaskMode(StyleObject &object);
bool checkMaskOrigin(StyleObject &object);
bool checkMaskPosition(StyleObject &object);
bool checkMaskPositionX(StyleObject &object);
bool checkMaskPositionY(StyleObject &object);
bool checkMaskRepeat(StyleObject &object);
bool checkMaskSize(StyleObject &object);

// ---- Mask borders ----
bool checkMaskBorder(StyleObject &object);
bool checkMaskBorderMode(StyleObject &object);
// The longhands below serve their mask-box-image-* twins too.
bool checkMaskBorderOutset(StyleObject &object);
bool checkMaskBorderRepeat(StyleObject &object);
bool checkMaskBorderSlice(StyleObject &object);
bool checkMaskBorderSource(StyleObject &object);
bool checkMaskBorderWidth(StyleObject &object);
bool checkMaskBoxImage(StyleObject &object);

// ---- Shared matchers ----
// One <mask-layer>: up to seven parts in any order, each at most once.
bool matchMaskLayer(StyleObject &object);
// none | <url> | <image>
bool matchMaskReference(StyleObject &object);
// add | subtract | intersect | exclude; on a -webkit- declaration the -webkit- operators
// (clear, copy, source-over, ...) instead.
bool matchCompositingOperator(StyleObject &object);
// alpha | luminance | match-source
bool matchMaskingMode(StyleObject &object);
// view-box | fill-box | stroke-box | <visual-box> (the -webkit- words on such declarations).
bool matchCoordBox(StyleObject &object);
// <url> | a gradient function
bool matchMaskBoxImageSource(StyleObject &object);
