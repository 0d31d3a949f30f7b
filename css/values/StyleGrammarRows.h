#pragma once
// The grammars that are rows of data/css rather than code: a list of keywords, or one call of the
// value-type checker (keywords, a type mask and options). The property dispatch runs a record of
// either kind through the one matcher here; code that holds a grammar as a function reaches the
// same through the declaration's own property.
#include "css/db/StylePropertyDispatch.h"

class StyleObject;

// Whether the value's next token fits the record's grammar; false for a record of another kind.
bool matchGrammarRow(StyleObject &object, StyleDispatchKind kind, const StyleValueTypeArgs &arguments);
// The grammar row of the declaration's property id (a shared id's row is its owner's).
bool checkGrammarRow(StyleObject &object);
// The grammar row of the property id, where another grammar takes that property's value as a part.
bool matchPropertyGrammarRow(StyleObject &object, uint32_t propertyId);
