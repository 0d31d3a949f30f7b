#pragma once
// Character references and code points (engine/chars): what other areas call.
#include "engine/ValEngine.h"

// Resolves the character references of an attribute value; sets flag 0x1 when it held none.
uint64_t resolveAttributeValue(ValEngine &engine, const StrStoreEx &value, StrStore &resolved,
                               ValueLocationList &locations, uint32_t &resultFlags);
void resolveAttributeValueLenient(ValEngine &engine, const StrStoreEx &value, StrStoreEx &out);
// Entity names (entity flag 0x1: a name HTML5 added): 1 known, 2 known in another case
// (spelling set), 0 unknown.
int findEntityName(const ValEngine &engine, const wchar_t *name, StrStore *spelling, uint32_t *flags);
bool isQuotTypo(const ValEngine &engine, const wchar_t *name);
// Text after '&'. Flags: 0x1 128-159, 0x2 upper-case X, 0x4 hexadecimal, 0x8 a valid
// document character, 0x10 a control or noncharacter.
bool checkNumericReference(const ValEngine &engine, const wchar_t *text, uint32_t *flags, int64_t *codePoint);
bool findDecodableAmpersand(const ValEngine &engine, const wchar_t *text, const wchar_t **position);
// Modes: 0x2 answer the unresolved count, 0x10 the resolved count, 0x4 list the unresolved
// ones; 0x8, 0x40, 0x80 go to the single-reference decoder, 0x20 as its 0x1. Flag 0x1 out:
// the text held nothing to resolve.
int64_t resolveReferences(ValEngine &engine, const StrStore &text, StrStore &out, ValueLocationList *unresolved,
                          uint32_t *flags, uint32_t mode);
int64_t resolveReferencesEx(ValEngine &engine, const StrStoreEx &text, StrStoreEx &out, ValueLocationList *unresolved,
                            uint32_t mode);
int64_t resolveReferencesInPlace(ValEngine &engine, StrStore &text, uint32_t mode);
// Checks the reference at '&' and answers where scanning resumes.
// lineStart is the first character at hand, column lineColumn + 1 of its line.
const wchar_t *validateCharacterReference(ValEngine &engine, const wchar_t *lineStart, const wchar_t *ampersand,
                                          int64_t lineColumn = 0);
// True when the '&' starts no reference to check; resume is then where scanning goes on.
bool isBareAmpersand(const ValEngine &engine, const wchar_t *ampersand, const wchar_t **resume);
bool isKnownReference(const ValEngine &engine, const wchar_t *name);
int referenceStatus(const ValEngine &engine, const wchar_t *name, StrStore *value);
void reportInvalidReferenceInValue(ValEngine &engine, MessageClass &message, int32_t &msgId, const LocStore *location,
                                   const wchar_t *attribute, const StrStore *reference);
// The scans of the raw lines after the last token.
void checkHtml5CodePoints(ValEngine &engine);
void checkHighAscii(ValEngine &engine);
void checkCodePoints128To159(ValEngine &engine);
StrStore &appendWindows1252Advice(StrStore &text, int32_t code);
// The Unicode code point Windows-1252 gives 128-159, else -1.
int32_t windows1252CodePoint(int32_t code);
// entityflags as the run read it once.
uint32_t runEntityFlags(const ValEngine &engine);
