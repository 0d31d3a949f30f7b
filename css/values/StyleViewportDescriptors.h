#pragma once
// The value grammars of the @viewport descriptors, by descriptor id (the property id of the same
// name). Each follows the primitives' contract; zero and negative values are reported by the
// value-type checker while the match stands.
#include <cstdint>

class StyleObject;

// auto | device-width | device-height | <length [>0]> | <percentage [>0]>
bool matchViewportLength(StyleObject &object);
// auto | <number [>0]> | <percentage [>0]>
bool matchViewportZoomValue(StyleObject &object);

bool checkViewportWidth(StyleObject &object);   // <viewport-length>{1,2}
bool checkViewportHeight(StyleObject &object);  // <viewport-length>{1,2}
bool checkViewportWidthSingle(StyleObject &object);
bool checkViewportHeightSingle(StyleObject &object);
bool checkViewportMinWidth(StyleObject &object);
bool checkViewportMaxWidth(StyleObject &object);
bool checkViewportMinHeight(StyleObject &object);
bool checkViewportMaxHeight(StyleObject &object);
bool checkViewportMinZoom(StyleObject &object);
bool checkViewportMaxZoom(StyleObject &object);
bool checkViewportZoom(StyleObject &object);  // zero taken
bool checkViewportUserZoom(StyleObject &object);
bool checkViewportOrientation(StyleObject &object);

// The grammar of a descriptor (null: none of these); with the declaration's auxiliary kind 5
// only width and height have one, each a single value.
bool (*viewportDescriptorGrammar(uint32_t descriptorId, uint8_t auxKind))(StyleObject &);
