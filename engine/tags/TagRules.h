#pragma once
// The tag and attribute rules (engine/tags): what other areas and the rule built-ins call.
#include "engine/ValEngine.h"

// A colour of a pair: its role (1 foreground, 2 background, 3 scrollbar thumb, 4 scrollbar
// track) and its 0xRRGGBB value, negative when not set.
struct ColorArgument {
    int32_t role = 0;
    int32_t value = -1;
};

// Shortens framework-prefixed attribute names, keeping the written one.
void normaliseAttributeName(ValEngine &engine, TagDisAtt &entry);
void reportAttributeProblems(ValEngine &engine);
// Closes the current element. Flags: 1 caused by a start tag, 2 by an end tag, 4 the end of
// the document (no cause).
void impliedEndTag(ValEngine &engine, const StrStoreEx *cause, int flags);
// Flags: 0 caused by a start tag, 2 by an end tag, 4 by text, 8 the end of the document.
void impliedStartTag(ValEngine &engine, const wchar_t *name, const StrStoreEx *cause, int flags);
void impliedTagsForStartTag(ValEngine &engine);
void impliedTagsForEndTag(ValEngine &engine, const StrStoreEx &name);
// The end tag (cause) of the open element 'closing' closes the elements still open inside
// it: each is closed in turn, innermost first, and gets the end-of-element processing of
// an element closed by its own end tag, so that the checks of its end program see it.
// They stay unmarked as ended, so that the nesting report still names them. Answers false
// when a program changed the open elements, and the end tag must look for its element anew.
bool endElementsInside(ValEngine &engine, const ZrNodeClass *closing, const StrStoreEx &cause);
// Mode 1: the end tag is implied.
void validateEndTag(ValEngine &engine, int mode);
void runEndTagProgram(ValEngine &engine);
// An element's outline node keeps as its option 1 the id of its definition with an end-tag
// program (0 and up); without one, -2 minus the id of its first definition, so that its end
// tag finds its events without a look-up by name; -1 for neither.
inline int16_t endTagOption(int32_t endProgramId, int32_t firstId)
{
    if (endProgramId >= 0)
        return static_cast<int16_t>(endProgramId);
    return firstId >= 0 && firstId <= 32766 ? static_cast<int16_t>(-2 - firstId) : int16_t{-1};
}
inline int32_t endProgramDefinition(int32_t option)
{
    return option >= 0 ? option : -1;
}
inline int32_t eventDefinition(int32_t option)
{
    return option >= 0 ? option : option <= -2 ? -2 - option : -1;
}
// Keeps the last element of each name for the stray end-tag report.
void recordElementName(ValEngine &engine, ZrNodeClass *node);
void checkTagContents(ValEngine &engine, int check, int flags, int32_t msgId);
// Fills only the fields of the kind answered: 0 the run has no "_BatchWizard" array, 1 no
// value for the key, 2 text (not copied), 3 integer (low 32 bits), 4 number.
void lookupBatchValue(ValEngine &engine, ZEQBatchRecord &record, const wchar_t *key);
// Mode 0x1 an HTML attribute value, 0x2 a CSS value, 0x8 also deprecated system colours.
// Result bits: 0x1 a basic colour name, 0x2 another known one, 0x8 a newer colour or a
// newer system colour.
void noteColorName(ValEngine &engine, const wchar_t *name, const StrStoreEx *located, int64_t position,
                   int32_t *resultBits, int mode);
bool isKnownColorName(const wchar_t *name);
// Options bit 0x1: the pair is not text (only the 3:1 test applies).
void checkColorContrast(ValEngine &engine, const ColorArgument &first, const ColorArgument &second,
                        const LocStore *location, int64_t options);
void checkNameCase(ValEngine &engine);
// Mode 0 the tag name, 1 an attribute name.
void checkNamespacePrefix(ValEngine &engine, TagDisAtt &entry, int mode);
// In HTML syntax the current element is an SVG or MathML one: svg or math itself, or below one
// with no HTML integration point between; the HTML elements that break out of foreign content
// never are.
bool isForeignElementOfHtmlSyntax(ValEngine &engine);
// The current element is an SVG or MathML one: in XML syntax any element below svg or math
// with no foreignObject between, in HTML syntax as the parser puts it there.
bool isForeignElement(ValEngine &engine);
// The elements from 'from' up to, but not including, 'stop' were closed.
void forgetPrefixDeclarations(ValEngine &engine, const ZrNodeClass *from, const ZrNodeClass *stop);
// For the implicit roles of header and footer: an outline exists and no open element is
// sectioning content or has a landmark role.
bool isOutsideSectioningContent(const ValEngine &engine);
bool isElementOpen(const ValEngine &engine, const wchar_t *name);
// Lookup-mode bits: 0x2 empties the lists first, 0x1 reports a name without definition.
// -1 when the name has no definition at all, active or not.
int64_t findElementDefinitions(ValEngine &engine, PointerArrayManagerT<TagStore> &definitions,
                               PointerArrayManagerT<TagStore> *exact, const StrStoreEx &name, int lookupMode);
void collectPlacementLists(ValEngine &engine, const PointerArrayManagerT<TagStore> &definitions, IntStore &allowed,
                           IntStore &excluded, bool clearFirst);
// Keeps the last id of each name (text index -1) or program string (0 to 3), ignoring case.
void removeDuplicateEntryNames(CfgStore &cfg, int table, int textIndex, IntStore &ids);
// Mode 0 the first check, 1 again after a context was assumed.
void checkElementPlacement(ValEngine &engine, int mode);
void addElementToOutline(ValEngine &engine, bool implied);
void setAttributeCheckMode(ValEngine &engine);
// Gives the current element's own outline node the tag's attributes, once.
void copyAttributesToOutline(ValEngine &engine);
void reportElementCannotBeUsedHere(ValEngine &engine, int mode, bool excluded, const StrStore &selfNesting,
                                   const StrStore &excludingName);
void reportElementNotValidHere(ValEngine &engine);
// Mode bit 0x1 a CSS type selector, 0x2 an element of the document; flags bit 0 in and out:
// the message is to be issued.
void reportUnknownElement(ValEngine &engine, const StrStoreEx &name, int64_t &flags, int64_t msgId, int64_t type,
                          int mode);
// Issues a message the message event left to be issued, with its category.
int32_t issueEventMessage(ValEngine &engine, const ValEngine::MessageEvent &event, const StrStore &text,
                          const LocStore *location);
void applyEndTagSettings(ValEngine &engine);
void issueDefinitionMessages(ValEngine &engine, const PointerArrayManagerT<TagStore> &definitions);
void issueEntryMessages(ValEngine &engine, int table, int valueIndex, int stringIndex, const IntStore &ids,
                        IntStore *shown);
LocStore tagNameLocation(const ValEngine &engine);
// A warning by note number; answers the store's answer, 0 when nothing was stored.
int32_t printWarning(ValEngine &engine, uint32_t options, int32_t number, const LocStore *location,
                     const wchar_t *text1 = L"", const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0);
int32_t printNote(ValEngine &engine, uint32_t options, int32_t number, const LocStore *location,
                  const wchar_t *text1 = L"", const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0);
bool isDefinitionActive(ValEngine &engine, const TagStore &definition);
void reportUnknownAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
void reportInactiveAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
void raiseUnknownDataAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
// True when it reported the value.
bool reportInvalidAttributeValue(ValEngine &engine, TagDisAtt &entry, uint64_t index);
void reportAttributeValueNotes(ValEngine &engine, TagDisAtt &entry);
// The colour notes of noteColorName (mode 1) for an accepted colour name (tags/ValEngineColorNames.cpp).
void noteAttributeColorName(ValEngine &engine, const TagDisAtt &entry);
bool checkMediaQueryListValue(ValEngine &engine, const StrStoreEx &text);
void checkScriptSyntax(ValEngine &engine, ScriptScanner &scanner);
bool isLengthValue(const wchar_t *text);
bool isMultiLengthValue(const wchar_t *text);
bool isRelativeLength(const wchar_t *text);
// Flag 0x1 out: a number without unit.
bool isMathmlLength(const wchar_t *text, uint32_t *flags);
// A text checked as the value of a CSS property by the CSS checker.
bool checkStyleValueText(ValEngine &engine, const StrStoreEx &text, const wchar_t *property);
// 1 when the category is active; kind 2 ("(undefined)") warns with note 101 (mode 0) or 106
// (mode 1).
int checkCategoryActive(ValEngine &engine, int32_t category, const wchar_t *name, int mode);
