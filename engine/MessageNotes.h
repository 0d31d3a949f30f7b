#pragma once
// Reference sentences, WCAG and support notes, document refusal and the small services that
// message texts use (engine/ValEngineMessageNotes.cpp).
#include "engine/ValEngine.h"

// The job is a document nested in another one.
bool isNestedJob(const ValEngine &engine);
bool showMoreInfoLinks(const ValEngine &engine);
// WCAG 2 checking is on and its parsing criterion applies (not under WCAG 2.2).
bool isWcagParsingNoteWanted(const ValEngine &engine);
StrStore &appendMoreInfo(ValEngine &engine, StrStore &text, const wchar_t *link, int force = 0);
StrStore &appendMoreInfo2(ValEngine &engine, StrStore &text, const wchar_t *link1, const wchar_t *link2, int force = 0);
StrStore &appendVocabularyLink(ValEngine &engine, StrStore &text, const wchar_t *typeName, int force = 0);
StrStore &appendIfMoreInfo(ValEngine &engine, StrStore &text, const wchar_t *sentence);
void addWcagParsingNote(ValEngine &engine, const wchar_t *details, const LocStore *location);
void addWcagCssNote(ValEngine &engine, const MessageClass &message);
void noteMathmlUnitlessLength(ValEngine &engine, const TagDisAtt &attribute);
// Form bit 0x1: "<?=", otherwise "<?".
void notePhpShortTag(ValEngine &engine, uint32_t form);
// Form bit 0x1: the digits follow the decimal point.
void noteTooManyDigits(ValEngine &engine, int32_t limit, int64_t digits, int32_t msgId, const LocStore *location,
                       uint32_t form);
// The browser-support note for a feature (supportNote* kinds of vocab/SupportNotes.h), while
// reference links are shown.
StrStore &appendSupportNote(ValEngine &engine, StrStore &text, const wchar_t *featureName, uint32_t kind);
StrStore &appendCaniuseNote(ValEngine &engine, StrStore &text, const wchar_t *featureKey, uint32_t kind);
// True when it refused a document that looks like HTML but came with another media type.
bool abortForNonHtmlMediaType(ValEngine &engine, const StrStore &mediaType);
void abortWithError(ValEngine &engine, int32_t msgId, const StrStore &text, const LocStore *location);
// An internal failure of a checker: error 1025 with the id and text, and the run stops.
void addInternalError(ValEngine &engine, int32_t msgId, const StrStore &text, const LocStore *location);
int64_t linesChecked(const ValEngine &engine);
bool isHttpsPageTest(ValEngine &engine);
bool isMinimizedAttributeForm(const ValEngine &engine, const TagDisAtt &attribute);
// The current element is inside math or svg.
bool isInForeignContent(const ValEngine &engine);
// "(which was started in line N) " for the nearest open element of that name, else empty.
StrStore &appendStartedInLine(ValEngine &engine, StrStore &text, const wchar_t *elementName);
// "(with class=\"...\", id=\"...\") " for the node's attributes chosen by selection: 0x1
// class, 0x10 for, 0x2 id, 0x4 all three.
StrStore &describeElementAttributes(ValEngine &engine, StrStore &text, const ZrNodeClass *node, uint32_t selection);
int32_t derivedMessageId(int32_t msgId);
bool isOutputFlag0x800(const ValEngine &engine);
bool isNfcCheck(const ValEngine &engine);
bool isStrictAmpersand(const ValEngine &engine);
StrStore &appendMoreInfo_Str(ValEngine &engine, StrStore &text, const StrStore &link, int force = 0);
inline void noOperation(ValEngine &) {}
inline bool isFeatureNote2(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
inline bool isFeatureNote5(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
inline bool isFeatureNoteAsync(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
inline bool isFeatureNoteDecoding(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
inline bool isFeatureNoteSlot(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
inline bool isFeatureNoteInert(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
inline bool isCheckingSvgPresentationAttribute(const ValEngine &engine)
{
    return engine.run().svgPresentationChecks != 0;
}
inline bool isMivaDocument(const ValEngine &engine)
{
    return (engine.run().flags & ValEngine::runMivaScript) != 0;
}
inline bool alwaysFalseFeature(const ValEngine &)
{
    return false;
}
