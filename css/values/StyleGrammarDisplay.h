#pragma once
// The grammars of cursor, cursor-visibility, direction and display, and of float, the region
// flows and the footnote properties, with their compatibility, deprecation and accessibility
// notes. Each follows the primitives' contract: on success the tokens stay consumed; on failure
// the cursor is back where it was. Messages only while reporting.
class StyleObject;

bool checkCursor(StyleObject &object);
bool checkDirection(StyleObject &object);
bool checkDisplay(StyleObject &object);
bool checkFloat(StyleObject &object);
// flow-from and flow-into: [ none | <ident> ]#
bool checkFlowList(StyleObject &object);
