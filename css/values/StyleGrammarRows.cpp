/*
 * Checks a property's value against a grammar held as data: a property id selects a dispatch
 * record, and the record's kind decides whether its keywords alone, or its keywords, type mask and
 * options together, are matched against the object's tokens.
 */
#include "css/values/StyleGrammarRows.h"

#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"

bool matchGrammarRow(StyleObject &object, StyleDispatchKind kind, const StyleValueTypeArgs &arguments)
{
    switch (kind) {
    case StyleDispatchKind::keywords: return matchKeywordTable(object, arguments.keywords);
    case StyleDispatchKind::valueTypes:
        return object.matchValueType(arguments.keywords, arguments.mask, arguments.options);
    default: return false;
    }
}

bool checkGrammarRow(StyleObject &object)
{
    const StyleDispatchRecord &record = styleDispatchRecord(object.getPropertyId());
    return matchGrammarRow(object, record.kind, record.types);
}

bool matchPropertyGrammarRow(StyleObject &object, uint32_t propertyId)
{
    const StyleDispatchRecord &record = styleDispatchRecord(propertyId);
    return matchGrammarRow(object, record.kind, record.types);
}
