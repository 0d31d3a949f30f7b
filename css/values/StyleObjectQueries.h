#pragma once
// What the declaration record answers from its public state: its contexts, its kind along the
// outer chain, the words of its messages and the run's reporting options (StyleObject.cpp).
#include "css/values/StyleObject.h"

// A record outside a sheet: the name and the value keep the places of their characters.
// Setting the name also computes the property id.
void setPropertyNameSpan(StyleObject &object, const StrStoreEx &name);
// "@", the enclosing at-rule's vendor prefix and the effective context's at-rule name
// ("@-webkit-keyframes"); empty for a context without a name.
StrStore &getContextAtRuleName(const StyleObject &object, StrStore &out);
// This or any outer object.
bool inFunctionNamed(const StyleObject &object, std::wstring_view name);
bool inContainerCondition(const StyleObject &object);
// This or any outer object holds a value from an HTML attribute.
bool inAttributeValue(const StyleObject &object);
StyleObject *getOutermost(StyleObject &object);
// -1 when there is no such note.
int32_t pendingNoteNumber(const StyleObject &object, size_t index);
// "descriptors" or "properties".
const wchar_t *getNodeKindPlural(const StyleObject &object);
// "descriptor value", "declaration value", "media feature value", "attribute value",
// "value", "keyframe selector" or "property value".
const wchar_t *getValueKindText(const StyleObject &object);
// "pseudo-class", "pseudo-element", "function", a syntactic context, the context text set,
// else the value-kind word.
const wchar_t *getContextText(const StyleObject &object);
StyleObject::ListCategory getListCategory(const StyleObject &object);
void ungetTwoTokens(StyleObject &object);
// The function's name (before "("), empty for other tokens.
std::wstring_view functionName(const StyleObject &object, const StyleValueToken &token);
bool tokenHasLocation(const StyleObject &object, const StyleValueToken &token);
// An owned, located copy.
CssString tokenString(const StyleObject &object, const StyleValueToken &token);
bool referenceLinks(const StyleObject &object);
bool compatibilityNotes(const StyleObject &object);
// While reference links are on: the browser-support sentence for the feature, or (feature
// null or empty) for the declaration's own name ("name()" for function arguments).
void appendSupportLinkFor(const StyleObject &object, StrStore &text, const wchar_t *feature);
bool svgAttributeValue(const StyleObject &object);
inline void setInnerContextId(StyleObject &object, StyleDeclContext id)
{
    object.secondContext = id;
}
inline void setContextPrefixKind(StyleObject &object, uint8_t kind)
{
    object.atRulePrefixKind = kind;
}
inline uint8_t getContextId(const StyleObject &object)
{
    return static_cast<uint8_t>(object.context);
}
inline StyleDeclContext effectiveContext(const StyleObject &object)
{
    return object.secondContext != StyleDeclContext::none ? object.secondContext : object.context;
}
inline uint8_t getEffectiveContextId(const StyleObject &object)
{
    return object.secondContext != StyleDeclContext::none ? static_cast<uint8_t>(object.secondContext)
                                                          : getContextId(object);
}
inline bool isContextId(const StyleObject &object, uint8_t id)
{
    return getContextId(object) == id;
}
inline bool isEffectiveContextId(const StyleObject &object, uint8_t id)
{
    return getEffectiveContextId(object) == id;
}
inline bool isFeatureValuesBlock(const StyleObject &object)
{
    return getContextId(object) >= 11 && getContextId(object) <= 17;
}
inline bool isFontFaceContext(const StyleObject &object)
{
    return getContextId(object) == 19;
}
inline bool isPageContext(const StyleObject &object)
{
    return getContextId(object) == 28 || (getContextId(object) >= 30 && getContextId(object) <= 45);
}
inline bool isPseudoClassArgs(const StyleObject &object)
{
    return (object.flags & StyleFlagA::pseudoClassArgs) == StyleFlagA::pseudoClassArgs;
}
inline bool isPseudoElementArgs(const StyleObject &object)
{
    return (object.flags & StyleFlagA::pseudoElementArgs) == StyleFlagA::pseudoElementArgs;
}
inline bool isMediaQueryList(const StyleObject &object)
{
    return (object.flags & StyleFlagA::mediaQueryList) != 0;
}

// The flag words and the kind of value the record holds.
inline bool isAttributeValue(const StyleObject &object)
{
    return (object.flags & StyleFlagA::attributeValue) != 0;
}
inline bool isFunctionArgs(const StyleObject &object)
{
    return (object.flags & StyleFlagA::functionArgs) != 0;
}
inline bool isSupportsCondition(const StyleObject &object)
{
    return (object.flags & StyleFlagA::supportsCondition) != 0;
}
inline bool isContainerCondition(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::containerCondition) != 0;
}
inline bool isPreludeValue(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::preludeValue) != 0;
}
inline bool isKeyframeSelector(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::keyframeSelector) != 0;
}
inline bool isMediaFeature(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::mediaFeature) != 0;
}
inline bool isLayerNameList(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::layerNameList) != 0;
}
inline bool isTimelineName(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::timelineName) != 0;
}
inline bool isPlainDeclaration(const StyleObject &object)
{
    return !isFunctionArgs(object) && !isAttributeValue(object);
}
inline uint32_t getFlagsA(const StyleObject &object)
{
    return object.flags;
}
inline void setFlagsA(StyleObject &object, uint32_t bits)
{
    object.flags |= bits;
}
inline bool isValid(const StyleObject &object)
{
    return (object.flags & StyleFlagA::valid) != 0;
}
inline void setValid(StyleObject &object)
{
    object.flags |= StyleFlagA::valid;
}
inline void clearValid(StyleObject &object)
{
    object.flags &= ~StyleFlagA::valid;
}
inline bool isVarUsed(const StyleObject &object)
{
    return (object.flags & StyleFlagA::varUsed) != 0;
}
inline void setVarUsed(StyleObject &object)
{
    object.flags |= StyleFlagA::varUsed;
}
inline void setFlag0x1000(StyleObject &object)
{
    object.flags |= StyleFlagA::proprietaryValue;
}
inline bool isProprietaryValue(const StyleObject &object)
{
    return (object.flags & StyleFlagA::proprietaryValue) != 0;
}
inline bool isPlainValue(const StyleObject &object)
{
    return (object.flags & (StyleFlagA::nameHack | StyleFlagA::proprietaryValue)) == 0;
}
inline bool usesAbsoluteUnit(const StyleObject &object)
{
    return (object.flags & StyleFlagA::absoluteUnit) != 0;
}
inline void setCustomPropertyValue(StyleObject &object)
{
    object.flags |= StyleFlagA::customPropertyValue;
}
inline bool isCustomPropertyValue(const StyleObject &object)
{
    return (object.flags & StyleFlagA::customPropertyValue) != 0;
}
inline void setFunctionArgs(StyleObject &object)
{
    object.flags |= StyleFlagA::functionArgs;
}
inline void setLengthTried(StyleObject &object)
{
    object.flags |= StyleFlagA::lengthTried;
}
inline bool isLengthTried(const StyleObject &object)
{
    return (object.flags & StyleFlagA::lengthTried) != 0;
}
inline bool isCallerReporting(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::callerReports) != 0;
}
inline void setCallerReporting(StyleObject &object)
{
    object.setFlagsB(StyleFlagB::callerReports);
}
inline bool hasMissingComma(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::missingComma) != 0;
}
inline void setFromSyntaxBuiltin(StyleObject &object)
{
    object.setFlagsB(StyleFlagB::fromSyntaxBuiltin);
}
inline bool isFromSyntaxBuiltin(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::fromSyntaxBuiltin) != 0;
}
inline bool usesViewportUnit(const StyleObject &object)
{
    return (object.getFlagsB() & StyleFlagB::viewportUnit) != 0;
}
