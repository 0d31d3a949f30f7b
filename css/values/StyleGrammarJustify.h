#pragma once
// The justify-* grammars with their overflow-position order rule and support notes, and the
// place-* shorthands that pair them with the align-* grammars. Each follows the primitives'
// contract: on success the tokens stay consumed; on failure the cursor is back where it was.
// Messages only while reporting.
class StyleObject;

// <overflow-position>? [ <self-position> | left | right ]; an overflow position alone, or one
// after the position, is reported.
bool matchJustifySelfPosition(StyleObject &object);

// ---- Property grammars ----
bool checkJustifyContent(StyleObject &object);
bool checkJustifyItems(StyleObject &object);
bool checkJustifySelf(StyleObject &object);
// The align-* value, then the justify-* value for what is left; place-content's single value
// must suit both grammars.
bool checkPlaceContent(StyleObject &object);
bool checkPlaceItems(StyleObject &object);
bool checkPlaceSelf(StyleObject &object);
