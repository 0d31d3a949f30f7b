#pragma once
// Copying document characters into located texts, one recorded place per run of characters.
#include <cstdint>

#include "core/LocStore.h"
#include "core/StrStoreEx.h"

// The place of the character p on a line whose first character is lineStart.
LocStore placeOnLine(int64_t line, const wchar_t *lineStart, const wchar_t *p, int64_t length = -1);

// Appends from..to (inclusive) of a document line, the first character at firstPlace. NUL
// characters become U+FFFD, so that the text keeps one character per source column.
void appendSourceRange(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &firstPlace);

// Appends src[first..last] with the places src records for them.
void appendLocatedRange(StrStoreEx &out, const StrStoreEx &src, int64_t first, int64_t last);

// Records the place of out's character at index, growing the place table by doubling.
void placeAt(StrStoreEx &out, const LocStore &place, int64_t index);

// Replaces out with a copy of src and its places.
void copyLocated(StrStoreEx &out, const StrStoreEx &src);

// Replaces out with text placed at 'place'.
void setLocatedText(StrStoreEx &out, const wchar_t *text, const LocStore &place);
