#pragma once
// The border grammars: the border shorthand and the side shorthands (an unordered group that
// reports a component given twice, with the notes that border resets border-image and that a
// border without a line style draws nothing), the one-to-four and one-to-two value shorthands,
// the corner radii (with the legacy outline-radius family), border-spacing, and border-image
// with its longhands. Matchers follow the primitives' contract; messages only while reporting.
class StyleObject;

bool checkBorder(StyleObject &object);
// border-top, -right, -bottom, -left, -before, -after, -start, -end.
bool checkBorderSide(StyleObject &object);
// border-block, border-inline and their -start and -end.
bool checkBorderLogicalSide(StyleObject &object);
bool checkBorderColor(StyleObject &object);
bool checkBorderStyle(StyleObject &object);
bool checkBorderWidth(StyleObject &object);
bool checkBorderLogicalColor(StyleObject &object);
bool checkBorderLogicalStyle(StyleObject &object);
bool checkBorderLogicalWidth(StyleObject &object);
// One corner: one or two radii (exactly one for -moz-outline-radius-*).
bool checkBorderCornerRadius(StyleObject &object);
// border-radius and outline-radius: 1 to 4 radii, then "/" and 1 to 4 more.
bool checkBorderRadius(StyleObject &object);
bool checkBorderSpacing(StyleObject &object);
bool checkBorderImage(StyleObject &object);
bool checkBorderImageSource(StyleObject &object);
bool checkBorderImageSlice(StyleObject &object);
bool checkBorderImageWidth(StyleObject &object);
bool checkBorderImageOutset(StyleObject &object);
bool checkBorderImageRepeat(StyleObject &object);

// <'border-image-slice'> [ / <'border-image-width'> | / <'border-image-width'>? / <'border-image-outset'> ]?
bool matchBorderImageSliceWidthOutset(StyleObject &object);
// <number [0,∞]> | <percentage [0,∞]>
bool matchBorderImageSliceItem(StyleObject &object);
// The note that -moz-outline-radius and its corners are obsolete, at the declaration.
void noteMozOutlineRadius(StyleObject &object);
