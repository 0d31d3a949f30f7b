#pragma once
// Services for the rules and checkers: the current tag, node and attribute, the style attribute,
// mode flags and the structure (engine/ValEngineServices.cpp, engine/ValEngineAccessors.cpp).
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"

// Checks the current tag's style attribute with the CSS checker, once per tag. Flag 0x4:
// only when option 1022 bit 0x10000 is on. 0 when the tag has no style attribute.
int setTagDisStyleSsg(ValEngine &engine, uint32_t flags);
// Whether the current tag's style attribute declares the property (parsed first when it
// was not yet); false without a style attribute or with CSS checking off.
bool styleAttributeHasProperty(ValEngine &engine, const wchar_t *name);
// Just after the last character of the CSS text the CSS checker parsed last; invalid when none.
LocStore cssEndLocation(const ValEngine &engine);
// The innermost open node; with flag 0x10 its last child.
ZrNodeClass *getStructureNode(const ValEngine &engine, uint32_t flags);
// Takes the record; a null one is ignored.
void addNestedDocument(ValEngine &engine, NestedDocument *record);
void setModeFlag0x10To(ValEngine &engine, bool on);
// -1 for a quoted or valid unquoted value (or with unquoted values allowed), else 302.
int32_t unquotedValueError(const ValEngine &engine, const TagDisAtt &attribute);
// XHTML, or a document that began with an XML declaration.
bool isXmlSyntax(const ValEngine &engine);
ZrNodeClass *currentNode(const ValEngine &engine);
ZrNodeClass *currentTagNode(const ValEngine &engine);
ZrNodeClass *currentNodeLastChild(const ValEngine &engine);
const StrStore *currentNodeName(const ValEngine &engine);
ZrNodeClass *reportNodeOrCurrent(const ValEngine &engine);
// The attribute entry the running attribute program is about; null outside one.
TagDisAtt *currentAttribute(const ValEngine &engine);
bool isInMath(const ValEngine &engine);
inline bool isXmlSyntax(const ValEngine &engine, int)
{
    return isXmlSyntax(engine);
}
inline int32_t getTagKind(const ValEngine &engine)
{
    return engine.rules().eventPhase;
}
inline void setModeFlags0x6(ValEngine &engine)
{
    engine.run().modeFlags |= 0x6;
}
inline void setModeFlags0x6To(ValEngine &engine, bool on)
{
    on ? engine.run().modeFlags |= 0x6 : engine.run().modeFlags &= ~uint32_t{0x2};
}
inline void setModeFlag0x8(ValEngine &engine)
{
    engine.run().modeFlags |= 0x8;
}
inline void setModeFlag0x8To(ValEngine &engine, bool on)
{
    on ? engine.run().modeFlags |= 0x8 : engine.run().modeFlags &= ~uint32_t{0x8};
}
inline void setModeFlag0x10(ValEngine &engine)
{
    setModeFlag0x10To(engine, true);
}
inline bool isModeFlag0x8(const ValEngine &engine)
{
    return (engine.run().modeFlags & 0x8) != 0;
}
inline bool isHtmlNotXmlSyntax(const ValEngine &engine)
{
    return isHtmlDocType(engine) && !isXmlSyntax(engine);
}
inline StructureStore *structureStore(const ValEngine &engine)
{
    return structure(engine);
}
