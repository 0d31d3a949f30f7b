#pragma once
// The grammars of fill, fill-opacity, filter, the flexbox properties, field-sizing and
// dynamic-range-limit, and the fill-rule item of the shape functions. Each matcher follows the
// primitives' contract: on success the tokens stay consumed; on failure the cursor is back where
// it was. Messages only while reporting.
class StyleObject;

// Property grammars.
bool checkDynamicRangeLimit(StyleObject &object);
bool checkFill(StyleObject &object);
bool checkFillOpacity(StyleObject &object);
// Serves backdrop-filter too; only filter knows the old IE syntax.
bool checkFilter(StyleObject &object);
bool checkFlex(StyleObject &object);
bool checkFlexBasis(StyleObject &object);
bool checkFlexDirection(StyleObject &object);
bool checkFlexFlow(StyleObject &object);
bool checkFlexGrow(StyleObject &object);  // flex-shrink too
bool checkFlexWrap(StyleObject &object);

// nonzero | evenodd
bool matchFillRule(StyleObject &object);
