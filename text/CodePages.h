#pragma once
// The program's vocabulary of character sets: names, Windows-style code page numbers and the
// converter names handed to Boost.Locale; byte-order marks; spelling proposals for names.
#include <cstddef>
#include <cstdint>

class StrStore;

struct CodePageRow {
    const wchar_t *name;  // null ends the table
    int32_t codePage;
    const char *converterName;  // null when the set has no converter
};

// A known name without a code page of its own; kept as a charset name.
inline constexpr int32_t kNoCodePage = -99999;

inline constexpr size_t codePageRowCount = 57;
// Lookups scan from the top; the first row of a code page gives its display name.
extern const CodePageRow codePageTable[codePageRowCount + 1];

// The code page of the first row whose name equals name ignoring ASCII case; -1 for a null or
// empty name or no match.
int32_t codePageFromCharsetName(const wchar_t *name);
// The converter name of the first row with that code page, or null.
const char *converterNameFromCodePage(int32_t codePage);
// The name of the first row with that code page, or null.
const wchar_t *charsetNameFromCodePage(int32_t codePage);

// UTF-8, UTF-16 and UTF-32 in either byte order, and UTF-7.
bool isUnicodeCodePage(int32_t codePage);

bool hasUtf8Bom(const void *bytes, uint64_t length);
bool hasUtf16LeBom(const void *bytes, uint64_t length);
bool hasUtf16BeBom(const void *bytes, uint64_t length);
// 3 for 65001 with EF BB BF, 2 for 1201 with FE FF or 1200 with FF FE, else 0.
int getByteOrderMarkLength(int32_t codePage, const void *bytes, uint64_t length);

// Proposes the correct spelling of a mistyped charset name ("iso8859-1" -> "ISO-8859-1",
// "Shift-JIS" -> "Shift_JIS"); false when there is no proposal.
bool normalizeCharsetName(StrStore &out, const wchar_t *name);
