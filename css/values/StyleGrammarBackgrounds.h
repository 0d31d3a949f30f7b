#pragma once
// The background grammars: the shorthand's layers (an unordered group of seven components that
// reports duplicates and knows that only the last layer may hold a colour), the longhands,
// color and layer-background-color (the colour grammar that feeds the rule's contrast colours),
// and the building blocks other grammars reuse: <bg-size>, <bg-position> [ / <bg-size> ]? and
// the <blend-mode> keywords. Matchers follow the primitives' contract; messages only while
// reporting.
#include <cstdint>

class StyleObject;
struct StyleValueToken;

// Property grammars.
bool checkBackground(StyleObject &object);
bool checkBackgroundAttachment(StyleObject &object);
bool checkBackgroundBlendMode(StyleObject &object);
bool checkBackgroundClip(StyleObject &object);
// background-color, color and layer-background-color.
bool checkBackgroundColor(StyleObject &object);
// background-image and layer-background-image.
bool checkBackgroundImage(StyleObject &object);
bool checkBackgroundOrigin(StyleObject &object);
bool checkBackgroundPosition(StyleObject &object);
// background-position-x and background-position-y.
bool checkBackgroundPositionAxis(StyleObject &object);
bool checkBackgroundRepeat(StyleObject &object);
bool checkBackgroundSize(StyleObject &object);

// Building blocks.
bool matchAttachment(StyleObject &object);
// content-box | padding-box | border-box; for background-clip also text and border-area.
bool matchVisualBox(StyleObject &object);
bool matchBgImage(StyleObject &object);
// cover | contain | [ auto | <length-percentage [0,∞]> ]{1,2}
bool matchBgSize(StyleObject &object);
bool matchBgSizeItem(StyleObject &object);
// <bg-position> [ / <bg-size> ]?; a bad size after "/" is reported and the "/" taken.
bool matchBgPositionAndSize(StyleObject &object);
bool matchBlendModeKeyword(StyleObject &object);
// One item of background-position-x or -y (by the declaration's property id).
bool matchBgPositionAxis(StyleObject &object);
// One layer of the background shorthand.
bool matchBackgroundLayer(StyleObject &object);

// The accessibility note on a text clip, at the token (null: at the value).
void noteBackgroundClipText(StyleObject &object, const StyleValueToken *token);
// The note that the declaration's vendor-prefixed name is obsolete, under messageId; extra
// (may be null) is a sentence the note adds while reference links are on.
void noteObsoletePrefixedProperty(StyleObject &object, int32_t messageId, const wchar_t *extra);
