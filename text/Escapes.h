#pragma once
// Escaping and unescaping across the syntaxes a text passes through: JSON strings, CSS
// escapes, URL percent-encoding, CSV fields, and the form check of base64 data.
#include <cstddef>
#include <cstdint>

class ErrorStore;
class StrStore;
class StrStoreEx;

// Error bits of readJsonString.
enum : uint32_t {
    jsonStringUnterminated = 0x1,  // the end of the text or a control character came first
    jsonStringBadEscape = 0x2,
};

// Reads one JSON string literal after plain white space; end receives the position after the
// closing quote (or of the problem). Without option 1 and with out given, an unknown escape
// keeps its backslash instead of failing.
bool readJsonString(StrStore *out, const wchar_t *text, const wchar_t **end, uint32_t *errors, uint32_t options);

// The JSON report form: '\\', '"', '/' and the controls \b \f \n \r \t escaped.
StrStore &escapeJson(StrStore &text);
// Appends the n characters of text with the escapes of escapeJson; option 1 also writes every
// other control character (below 32, and 127 to 159, which readJsonString refuses raw) as
// \u00XX, so that the result is valid JSON that readJsonString reads back.
StrStore &appendJsonEscaped(StrStore &out, const wchar_t *text, size_t n, uint32_t options);

// at points at a backslash: the code point of the CSS escape there (no range check), and in
// after the position after what was taken.
uint32_t readCssEscape(const wchar_t *at, const wchar_t **after);
// The control character of a backslash escape letter shared by the escape forms: b, f, n, r and
// t; 0 for any other letter.
wchar_t controlEscapeValue(wchar_t letter);
// The same when at begins a valid escape (a backslash not followed by a line break or the end).
bool tryReadCssEscape(const wchar_t *at, const wchar_t **after, uint32_t *codePoint);

// Mode 0: \" \' \\ \a \b \f \n \r \t; mode 1: \' and \\ only.
StrStore &unescapeBackslashes(StrStore &text, int32_t mode);
StrStore &decodeCssEscapes(StrStore &text);

// Percent-encodes the UTF-8 form of the text; option 1 writes a space as "%20", not '+'.
StrStore &urlEncode(StrStore &out, const wchar_t *text, uint32_t options);
// Decodes the text's percent escapes in place. Options: 1 '+' stays, 2 return the count,
// 4 strict, 8 base64 bytes only, 0x10 with 8 also white space.
int64_t urlDecode(StrStore &text, uint32_t options);
// Decodes each run of percent escapes in place (option 1 of urlDecode); a located text keeps
// the places of the characters it keeps, and each decoded run takes its last escape's place.
void decodePercentEscapes(StrStoreEx &text);

// Length a multiple of 4, the base64 alphabet, at most two '=' at the end. Option 1 checks a
// copy without HTML white space. Problems are added to errors when given.
bool checkBase64(const StrStore &text, ErrorStore *errors, uint32_t options);

// The text to write inside a CSV field's quotes: the text itself, or out with every double
// quote doubled.
const StrStore *csvQuote(StrStore &out, const StrStore *text);
