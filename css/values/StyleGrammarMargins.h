#pragma once
// The margin grammars (the shorthand, the longhands, the logical shorthands and the old
// margin-after/-before), margin-trim and the SVG marker properties; the @page margin descriptors
// use the same callbacks. None gives a message of its own: negative values are allowed, and
// units and lists are the value-type checker's and the list matcher's to report.
class StyleObject;

// auto | <length-percentage>, of any sign.
bool matchMarginValue(StyleObject &object);
// 1 to 4 margin values.
bool checkMargin(StyleObject &object);
// 1 or 2 margin values: margin-block and margin-inline.
bool checkMarginBlock(StyleObject &object);
// A margin value or anchor-size(): margin-top, -right, -bottom and -left.
bool checkMarginBottom(StyleObject &object);
bool checkMarginAfter(StyleObject &object);
bool checkMarginBefore(StyleObject &object);
// none | [ block || inline ] | [ block-start || inline-start || block-end || inline-end ]
bool checkMarginTrim(StyleObject &object);
// none | <url>: marker, marker-start, marker-mid and marker-end.
bool checkMarker(StyleObject &object);
