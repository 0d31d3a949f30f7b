#pragma once
// HTML character references: name lookups, where a reference begins, decoding one or all of
// them, the advice for names new in HTML5, and measuring a reference for messages.
#include <cstddef>
#include <cstdint>

class StrStore;

// Options of decodeCharacterReference.
enum : uint32_t {
    referenceXmlNamesOnly = 0x01,
    referenceNbspAsSpace = 0x08,
    referenceRefuseInvalid = 0x40,  // numeric references to characters a document may not hold
    referenceRefuseUpperX = 0x80,
};

// Options of decodeCharacterReferences.
enum : uint32_t {
    referencesCountUnknown = 0x02,
    referencesNbspAsSpace = 0x08,
    referencesCountDecoded = 0x10,
    referencesXmlNamesOnly = 0x20,
};

// The replacement of a name (without '&' and ';'), case-sensitive; null when unknown.
const wchar_t *lookupNamedCharacterReference(const wchar_t *name);

// amp points at an '&'; true when it does not begin a reference (last then marks the end of
// what was looked at).
bool isLiteralAmpersand(const wchar_t *amp, const wchar_t **last);
bool findCharacterReferenceStart(const wchar_t *text, const wchar_t **where);

// Appends the decoded reference that follows an '&' to out. consumed counts from afterAmp
// through the ';'. status bit 1: a numeric reference refused under referenceRefuseInvalid.
bool decodeCharacterReference(StrStore &out, const wchar_t *afterAmp, size_t *consumed, uint32_t options,
                              int32_t *status);
bool lookupReferenceReplacement(const StrStore &name, const wchar_t **replacement, uint32_t options);
// Decodes every reference in place; returns a count as the options ask (see the enum above).
int64_t decodeCharacterReferences(StrStore &text, uint32_t options);
// out = every name whose replacement is the text, as a comma-separated list; returns the count.
int64_t setCharacterReferenceNames(StrStore &out, const wchar_t *replacement);

// True for a name HTML 4.01 did not have. Otherwise the name that matches ignoring case goes
// to caseInsensitiveMatch (null when none).
bool isHtml5OnlyEntityName(const wchar_t *name, const wchar_t **caseInsensitiveMatch);
// The advice to write a new name as numeric references; empty for other names.
StrStore &getEntityCompatibilityAdvice(StrStore &out, const StrStore &name);

// Options of getReferenceNameEnd: 1 start is at the name, not the '&'; 2 a numeric reference
// may begin with 'x', 'X' or a digit; 4 a loose run of '#', 'x', 'X' and hex digits.
void getReferenceNameEnd(const wchar_t *text, const size_t *start, size_t *end, int64_t *length, uint32_t options);

// Options: 1 "&amp;", 2 "&lt;", 4 "&gt;", 8 "&quot;", 0x10 create *target.
void unescapeBasicEntities(StrStore **target, const StrStore &source, uint32_t options);
