#pragma once
// The transform grammars: transform (its functions checked by the function dispatcher),
// transform-origin (a grammar tree kept for the run), transform-style and translate.
class StyleObject;

// none | <transform-function>+; a comma between functions is passed over where lists are lenient
// (an SVG attribute value), else it ends the list.
bool checkTransform(StyleObject &object);
bool matchTransformList(StyleObject &object);
// One function notation named in the two-dimensional or the three-dimensional table.
bool matchTransformFunction(StyleObject &object);
// One, two or three components: an axis position, a horizontal then a vertical one with an
// optional <length>, or the two edge keywords in either order with an optional <length>.
bool checkTransformOrigin(StyleObject &object);
// none | <length-percentage> [ <length-percentage> <length>? ]?
bool checkTranslate(StyleObject &object);
