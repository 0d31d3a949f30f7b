#pragma once
// The grammars of outline and its longhands (also inside @page), overflow and its longhands,
// overflow-clip-margin, overflow-wrap (and word-wrap), overlay and overscroll-behavior with its
// longhands. Beside matching they give the focus-outline note, the legacy -moz- and -ms- notes
// and compatibility notes, and leave the overflow markers (StyleFlagB) the property notes read.
class StyleObject;

bool checkOutline(StyleObject &object);
bool checkOutlineColor(StyleObject &object);
bool checkOutlineStyle(StyleObject &object);
bool checkOutlineWidth(StyleObject &object);
bool checkOverflow(StyleObject &object);
// overflow-block, overflow-inline, overflow-x and overflow-y.
bool checkOverflowBlock(StyleObject &object);
bool checkOverflowClipMargin(StyleObject &object);
// overflow-wrap and word-wrap.
bool checkOverflowWrap(StyleObject &object);
bool checkOverlay(StyleObject &object);
bool checkOverscrollBehavior(StyleObject &object);
// The four longhands of overscroll-behavior.
bool checkOverscrollBehaviorBlock(StyleObject &object);
