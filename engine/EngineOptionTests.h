#pragma once
// Option, document and run-state tests of a run, always on the run's own copy of the
// configuration, and the DOCTYPE flags and modes (engine/ValEngineOptionTests.cpp,
// engine/ValEngineDocType.cpp). Option tests read the configuration's word on every call;
// "gated" document tests answer false for an SVG or MathML document.
#include "engine/ValEngine.h"

// The external tools' options as run-state bits, and the response-header checks.
void applyRunOptions(ValEngine &engine);
void readContentTypeHeader(ValEngine &engine);
// Option tests read the run configuration's word on every call; "gated" document tests
// answer false for an SVG or MathML document.
bool isAccessibilityChecking(const ValEngine &engine);
int32_t accessibilityMessageFlag(const ValEngine &engine);  // 16 with accessibility checking, else 0
bool isAccessibilityWcag1Checking(const ValEngine &engine);
bool isWcag2AccessibilityChecking(const ValEngine &engine);
bool isAccessibilityWcag2Option512(const ValEngine &engine);
bool isAccessibilityWcag22Checking(const ValEngine &engine);
bool isValidatorFlags2Bit21(const ValEngine &engine);
bool isWcag1Priority1(const ValEngine &engine);
bool isWcag1Priority2(const ValEngine &engine);
bool isWcag1Priority3(const ValEngine &engine);
bool isValidatorFlags2Bit22(const ValEngine &engine);
bool isClfChecking(const ValEngine &engine);
bool isWcag2Checking(const ValEngine &engine);
bool isWcag2LevelA(const ValEngine &engine);
bool isWcag2LevelAA(const ValEngine &engine);
bool isWcag2LevelAAA(const ValEngine &engine);
bool isWcag2Option512(const ValEngine &engine);
bool isWcag22Checking(const ValEngine &engine);
bool isWcag2TextNotesAA(const ValEngine &engine);
bool isAngularJsChecking(const ValEngine &engine);
bool isCssChecking(const ValEngine &engine);
bool isHtmlStyleOption0x20000(const ValEngine &engine);
bool isSearchEngineChecking(const ValEngine &engine);
bool isMobileChecking(const ValEngine &engine);
bool isSecurityChecking(const ValEngine &engine);
bool isCommentOutput(const ValEngine &engine);
bool isWarningOutput(const ValEngine &engine);
bool isMessageOutput(const ValEngine &engine);
bool isJsonCheckerFlag1(const ValEngine &engine);
bool isServerSideCodeOption(const ValEngine &engine);
bool isValidatorFlag0x80000(const ValEngine &engine);
bool hasDocType(const ValEngine &engine);
bool hasNoDocType(const ValEngine &engine);
bool isHtmlDocType(const ValEngine &engine);
bool isHtml40DoctypeVariant(const ValEngine &engine);
bool isStrictHtml4(const ValEngine &engine);
// A DOCTYPE that names a transitional or frameset type.
bool isLooseDocType(const ValEngine &engine);
bool isHtml5DocTypeDecl(const ValEngine &engine);
bool isHtml5DocType(const ValEngine &engine);
bool isHtml5OrNoDocType(const ValEngine &engine);
bool isHtml4OrHigherAssumed(const ValEngine &engine);
bool isXhtml10DocType(const ValEngine &engine);
bool isXhtml11DocType(const ValEngine &engine);
bool isStrictXhtml10(const ValEngine &engine);
bool isDocTypeFlag0x1000000(const ValEngine &engine);
bool isEpubDocType(const ValEngine &engine);
bool isDocTypeFlag0x800(const ValEngine &engine);
bool isDocTypeFlags0x10014(const ValEngine &engine);
bool isAriaUsed(const ValEngine &engine);
bool isAria11Used(const ValEngine &engine);
bool isAria12Used(const ValEngine &engine);
bool isForeignDocument(const ValEngine &engine);
bool isSvgDocument(const ValEngine &engine);
bool isMathMlDocument(const ValEngine &engine);
bool hasXmlDeclaration(const ValEngine &engine);
// Computed on first use; setHttpsPage(-1) makes the next call compute it again.
bool isHttpsPage(ValEngine &engine);
void setHttpsPage(ValEngine &engine, int32_t answer);
bool isInSvg(const ValEngine &engine);
bool isRunFlag1(const ValEngine &engine);
bool isRunFlag0x400(const ValEngine &engine);
bool isWebApp(const ValEngine &engine);
// False once the message store reached a limit or the run was aborted.
bool canContinue(const ValEngine &engine);
bool isMessageCombining(const ValEngine &engine);
bool isRootJob(const ValEngine &engine);
bool isFullDocument(const ValEngine &engine);
bool isJobFlag0x200(const ValEngine &engine);
bool isDocFromDom(const ValEngine &engine);
bool isJobFlag0x40(const ValEngine &engine);
int64_t jobHandle(const ValEngine &engine);
bool isCurrentTagSelfClosed(const ValEngine &engine);
void setRunFlag0x80000(ValEngine &engine);
void markAriaUsed(ValEngine &engine);
void markAria11Used(ValEngine &engine);
void markAria12Used(ValEngine &engine);
void markDpubAriaUsed(ValEngine &engine);
// Without a DOCTYPE, takes the document as HTML5 (through setDocTypeFlags with its event);
// answers that call's answer, else 0.
int assumeHtml5DocType(ValEngine &engine);
// Stores the DOCTYPE flags and derives the XML, HTML5-rules and polyglot modes from them;
// with raise, a change runs "onDocTypeFlagsChange".
int setDocTypeFlags(ValEngine &engine, uint32_t flags, bool raise);
// The flags of a DOCTYPE declaration's text (without '<' and '>').
uint32_t docTypeFlagsOfText(const StrStore &text);
void setDocTypeFromText(ValEngine &engine, const StrStore &text);
// Server-code markers: false while no server code was collapsed in the document. Modes: 1
// contains, 2 begins with, 4 ends with, 8 equals.
bool hasServerCodeMarker(const ValEngine &engine, const StrStoreBase &text, int mode);
bool hasServerCodeMarkerWcs(const ValEngine &engine, const wchar_t *text, int mode);
// The id when the engine-wide message-id bit is on, else -1.
int32_t messageIdIfEnabled(int32_t messageId);
StrStore &appendVocabularyReference(ValEngine &engine, StrStore &text, const StrStore &term, uint32_t flags);
void setXmlMode(ValEngine &engine, uint8_t value);
inline bool isWcag2AaaOption512(const ValEngine &engine)
{
    return isWcag2Option512(engine) && isWcag2LevelAAA(engine);
}
// Features this engine always or never has.
inline bool isHtmxEnabled()
{
    return true;
}
inline bool alwaysTrue(const ValEngine &)
{
    return true;
}
inline bool returnTrue()
{
    return true;
}
inline bool returnFalse()
{
    return false;
}
inline bool isWindowsBuild()
{
    return false;
}
inline uint32_t getDocTypeFlags(const ValEngine &engine)
{
    return engine.docType().flags;
}
inline bool isNoDoctype(const ValEngine &engine)
{
    return hasNoDocType(engine);
}
inline bool isHtml52DocTypeDecl(const ValEngine &engine)
{
    return isHtml5DocTypeDecl(engine);
}
inline bool isHtml53DocType(const ValEngine &engine)
{
    return isHtml5DocType(engine);
}
inline bool isDocTypeFlag0x2(const ValEngine &engine)
{
    return (engine.docType().flags & 0x2) != 0;
}
inline bool isDocTypeFlag0x200(const ValEngine &engine)
{
    return (engine.docType().flags & 0x200) != 0;
}
inline bool isDocTypeFlag0x200000(const ValEngine &engine)
{
    return (engine.docType().flags & 0x200000) != 0;
}
inline bool isDocTypeFlag0x400000(const ValEngine &engine)
{
    return (engine.docType().flags & 0x400000) != 0;
}
inline bool isPolyglotMode(const ValEngine &engine)
{
    return engine.docType().polyglotMode != 0;
}
inline bool isXmlMode(const ValEngine &engine)
{
    return engine.docType().xmlMode != 0;
}
