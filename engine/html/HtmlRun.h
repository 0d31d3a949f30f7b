#pragma once
// The HTML run (engine/html): scanner, tag parser, run driver, character data, declarations and
// processing instructions; what other areas call.
#include "engine/ValEngine.h"

void validateJavaScriptDocument(ValEngine &engine);
// The next token in the current tag; false at the end of the document.
bool getNextToken(ValEngine &engine);
// Quote recovery: what follows a position inside an open quoted string. 'out' receives
// where the questioned value starts.
bool isAttributeAhead(const ValEngine &engine, const wchar_t *from, const wchar_t *lineEnd, const wchar_t **out);
bool isQuoteRecoveryAllowed(const ValEngine &engine);
// 'second' gets bit 0x1 when the questioned value starts at a doubled quotation mark.
bool isTagEndAhead(const ValEngine &engine, const wchar_t *greaterThan, const wchar_t **out, uint32_t *second);
bool isServerCodeStart(const ValEngine &engine, const wchar_t *lessThan);
// The same test over a located text (the tag parser's source).
bool isAttributeAheadInText(const ValEngine &engine, const StrStoreEx &text, int64_t from);
bool isConfiguredAttributeName(const ValEngine &engine, const wchar_t *name, size_t length);
bool isConfiguredElementName(const ValEngine &engine, const wchar_t *name, size_t length);
// Contexts: 0 start tag, 1 end tag, 2 XML declaration. Mode 0x1 reports and runs the
// element rules; 0x2 is silent. Null when the tag had too many attributes.
TagDis *parseTag(ValEngine &engine, int context, int mode);
// Completes a message about a named character reference in a polyglot document.
void polyglotReferenceNote(ValEngine &engine, StrStore &value, const wchar_t *reference);
// 0, or -2 when a handler found a stored error of the result.
int validateHtml(ValEngine &engine);
void readHtmlRunOptions(ValEngine &engine);
// Adds to a document counter of the result.
void addDocumentCounter(ValEngine &engine, int index, int32_t amount = 1);
StructureStore *structure(const ValEngine &engine);
void processText(ValEngine &engine);
bool processIgnoredToken(ValEngine &engine);
void impliedBodyAtEnd(ValEngine &engine);
void checkUnclosedElements(ValEngine &engine);
// 1 when the token was rewritten into a tag and must be processed again.
int processDeclaration(ValEngine &engine);
// 1 the ignore start comment, 2 its end comment (both rewritten into tags), else 0.
int convertIgnoreComment(ValEngine &engine);
// Outline items of start tags, written or implied, less the server-side tags.
int64_t countDocumentElements(const ValEngine &engine);
void processXmlDeclaration(ValEngine &engine);
void processXmlPi(ValEngine &engine);
void notePhp(ValEngine &engine, const wchar_t *afterQuestionMark, const wchar_t *lineEnd);
// The once-per-run PHP note.
int phpNote(ValEngine &engine);
void javaScriptNote(ValEngine &engine);
bool hasUpperCaseOutsideServerCode(ValEngine &engine, const StrStoreBase &text);
