#pragma once
// Where a declaration's name and value, and a selector's tokens, stand in their located text, for
// their messages.
#include "core/LocStore.h"

class CssString;
class StyleObject;

// The value's place (the character after the name when the value is empty).
LocStore styleValuePlace(const StyleObject &declaration);
// The name's place, else the value's.
LocStore styleNamePlace(const StyleObject &declaration);
// A selector token's place widened to the left over the colons before it.
LocStore widenedLocation(const CssString *token, int64_t colons);
// The place, or none when it is not valid: the form the message calls take.
inline const LocStore *placeOrNone(const LocStore &where)
{
    return where.isValid() ? &where : nullptr;
}
