#pragma once
// The list-style grammars (list-style-type with the document's counter styles and its support
// notes, list-style-position, list-style-image and the shorthand), the image-orientation,
// image-rendering and image-resolution grammars with their deprecation, security and
// experimental-value notes, and initial-letter with its range errors. Matchers follow the
// primitives' contract; messages only while reporting.
#include <cstdint>

class StyleObject;

bool checkListStyle(StyleObject &object);
bool checkListStyleImage(StyleObject &object);
bool checkListStylePosition(StyleObject &object);
bool checkListStyleType(StyleObject &object);

bool checkImageOrientation(StyleObject &object);
bool checkImageRendering(StyleObject &object);
bool checkImageResolution(StyleObject &object);
bool checkInitialLetter(StyleObject &object);

// Bit of matchImageOrientation's out flags: an angle or "flip" was taken.
namespace ImageOrientationFlag {
enum : uint32_t { angleOrFlip = 0x1 };
}
// none | from-image | [ <angle> || flip ]; the security note on "none".
bool matchImageOrientation(StyleObject &object, uint32_t &flags);
