#include "engine/ValEngine.h"
#include "engine/ValueLocation.h"

// Until the character-reference rules of attribute values exist, a value is taken as written:
// the resolved text is the value itself, and a value without '&' is marked as holding no
// reference.

uint64_t ValEngine::resolveAttributeValue(const StrStoreEx &value, StrStore &resolved, ValueLocationList &,
                                          uint32_t &resultFlags)
{
    resolved.setString(value.getString());
    if (!value.hasChar(L'&')) resultFlags |= 0x1;
    return 0;
}

void ValEngine::resolveAttributeValueLenient(const StrStoreEx &value, StrStoreEx &out)
{
    out = value;
}
