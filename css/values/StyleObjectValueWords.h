#pragma once
// The words of value messages: the invalid-value sentence, the property wording, support links
// and the message category (StyleObjectValueWords.cpp).
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

// A row of the message tables as words, through the reporter (empty without one).
StrStore wording(const StyleObject &object, CheckMessage message, const CheckArgs &args, CheckParts parts = {});
// "shorthand ", "experimental shorthand ", "experimental " or null.
const wchar_t *getShorthandWording(const StyleObject &object, StylePropertyStore &database);
// "The value [\"v\" ]of the ... is missing.|is invalid (or misplaced).|is invalid." with
// the suggestions the database allows; answers the out flags.
int appendInvalidValueText(StyleObject &object, StrStore &message, StylePropertyStore *database, const wchar_t *value,
                           int flags);
// Quietly from the start, the other grammar on the value; when it takes it, "Should the
// property for this value be \"name\" instead?".
bool suggestOtherProperty(StyleObject &object, StrStore &message, StyleGrammarRef grammar, const wchar_t *name);
// While reference links are on: the support note of the feature, else the fixed link or
// support note of the declaration's property.
void appendSupportLink(StyleObject &object, StrStore &message, const wchar_t *feature);
// 16 for a style sheet's value; for an HTML attribute's, 70 while the run checks an
// attribute's CSS value, else 0.
int32_t getValueMessageCategory(const StyleObject &object);
// Message flags: 3, or 1 for an attribute value.
inline int getMessageFlags(const StyleObject &object)
{
    return isAttributeValue(object) ? 1 : 3;
}
// A replacement value was already suggested for the declaration.
inline bool hasValueSuggestion(const StyleObject &object)
{
    return (object.flags & StyleFlagA::keywordSuggested) != 0;
}
