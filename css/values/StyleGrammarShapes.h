#pragma once
// The shape, shadow and paint grammars: shape-image-threshold, shape-inside, shape-margin,
// shape-outside, shape-subtract, stroke, stroke-color and stroke-dasharray, and the pieces other
// grammars share: one <shadow> (box-shadow's item), the basic-shape function, <shape-box>,
// <geometry-box> and <paint> (fill's too). Matchers follow the primitives' contract; messages
// only while reporting.
class StyleObject;

// ---- Property grammars ----
bool checkShapeImageThreshold(StyleObject &object);
bool checkShapeInside(StyleObject &object);
bool checkShapeMargin(StyleObject &object);
bool checkShapeOutside(StyleObject &object);
bool checkShapeSubtract(StyleObject &object);
bool checkStroke(StyleObject &object);
bool checkStrokeColor(StyleObject &object);
bool checkStrokeDasharray(StyleObject &object);

// ---- Shared matchers ----
// A function notation whose name (any case) is one of the names (ended by a null), checked by its
// argument grammar and taken whatever that says.
bool matchFunctionNamedIn(StyleObject &object, const wchar_t *const *names);
// A function notation inset(), circle(), ellipse(), polygon(), path(), rect(), xywh() or shape()
// (any case), checked by its argument grammar and taken whatever that says.
bool matchBasicShape(StyleObject &object);
// margin-box | <visual-box>; a -webkit- declaration also takes border, padding and content.
bool matchShapeBox(StyleObject &object);
// fill-box | stroke-box | view-box | <shape-box>
bool matchGeometryBox(StyleObject &object);
// One <shadow>: inset && <length>{2} [<length [0,∞]> <length>?]? && <color>?, any order. The two
// lengths are required; a shadow that starts with var() or env() is taken as having them.
bool matchShadow(StyleObject &object);
// <length>{2} [<length [0,∞]> <length>?]?
bool matchShadowLengths(StyleObject &object);
// none | context-fill | context-stroke | <color> | <url> [ none | <color> ]?
bool matchPaint(StyleObject &object);
// <url> | a basic-shape function
bool matchShapeSubtractItem(StyleObject &object);
