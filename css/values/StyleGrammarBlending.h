#pragma once
// The grammars of mix-blend-mode, nbsp-mode, object-fit, object-position and object-view-box,
// offset and its longhands, opacity, and order with its legacy names box-ordinal-group and
// flex-order, and the compatibility note on the plus blend modes that background-blend-mode's
// items share.
class StyleObject;
struct StyleValueToken;

bool checkMixBlendMode(StyleObject &object);
bool checkObjectPosition(StyleObject &object);
// none | <basic-shape-rect>
bool checkObjectViewBox(StyleObject &object);
bool checkOffset(StyleObject &object);
bool checkOffsetAnchor(StyleObject &object);
bool checkOffsetPath(StyleObject &object);
bool checkOffsetPosition(StyleObject &object);
bool checkOffsetRotate(StyleObject &object);
bool checkOpacity(StyleObject &object);
// order, box-ordinal-group and flex-order: an <integer>; order alone gets the navigation note.
bool checkBoxOrdinalGroup(StyleObject &object);

// plus-darker (always) or plus-lighter (with compatibility notes) at the token: once per
// document for each property, under the id of mix-blend-mode or of background-blend-mode.
void noteBlendModePlus(StyleObject &object, const StyleValueToken &token);
