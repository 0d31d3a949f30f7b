#pragma once
// Where a declaration's name and value stand in their located text, for its messages.
#include "core/LocStore.h"

class StyleObject;

// The value's place (the character after the name when the value is empty).
LocStore styleValuePlace(const StyleObject &declaration);
// The name's place, else the value's.
LocStore styleNamePlace(const StyleObject &declaration);
