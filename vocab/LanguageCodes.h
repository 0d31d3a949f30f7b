#pragma once
// Language codes: the two-letter codes of ISO 639-1 and the full list the language-code check
// accepts (ISO 639-1, withdrawn two-letter codes and the three-letter codes of ISO 639-3).
#include <cstddef>

#include "core/PackedTexts.h"

inline constexpr size_t twoLetterLanguageCodeCount = 184;
inline constexpr size_t languageCodeCount = 8100;

// Packed lists; both end with an empty word (vocab/LanguageCodeTables.cpp is generated).
extern const WordListView twoLetterLanguageCodes;
extern const WordListView languageCodes;

// The first length characters are a code of languageCodes, ignoring ASCII case.
bool isLanguageCode(const wchar_t *text, size_t length);
// The whole text is a code of twoLetterLanguageCodes, ignoring ASCII case.
bool isTwoLetterLanguageCode(const wchar_t *text);
