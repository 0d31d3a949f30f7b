#pragma once
// Language codes: the two-letter codes of ISO 639-1 and the full list the language-code check
// accepts (ISO 639-1, withdrawn two-letter codes and the three-letter codes of ISO 639-3).
#include <cstddef>
#include <cstdint>

#include "core/PackedTexts.h"

inline constexpr size_t twoLetterLanguageCodeCount = 184;
inline constexpr size_t languageCodeCount = 8100;

// Packed lists; both end with an empty word (vocab/LanguageCodeTables.cpp is generated).
extern const WordListView twoLetterLanguageCodes;
extern const WordListView languageCodes;

// One bit for each code of two or three letters a-z: a look-up folds ASCII case and tests a bit,
// with no index to build and no list to read (the full list's index took 1.7 M instructions and
// about 400 KB of heap and list pages at a page's first lang attribute).
struct LetterCodeBits {
    static constexpr size_t twoLetterSlots = 26 * 26;
    static constexpr size_t threeLetterSlots = 26 * 26 * 26;
    uint64_t two[(twoLetterSlots + 63) / 64] = {};
    uint64_t three[(threeLetterSlots + 63) / 64] = {};

    // Whether the first length characters are a code, ignoring ASCII case.
    bool contains(const wchar_t *text, size_t length) const
    {
        if (text == nullptr || length < 2 || length > 3)
            return false;
        size_t slot = 0;
        for (size_t i = 0; i < length; i++) {
            const wchar_t c = text[i] >= L'A' && text[i] <= L'Z' ? static_cast<wchar_t>(text[i] + 32) : text[i];
            if (c < L'a' || c > L'z')
                return false;
            slot = slot * 26 + static_cast<size_t>(c - L'a');
        }
        const uint64_t *bits = length == 2 ? two : three;
        return (bits[slot / 64] >> (slot % 64) & 1) != 0;
    }
};

// The bits of a list ending with an empty word; a word of any other shape does not compile.
template <const auto &List>
consteval LetterCodeBits letterCodeBitsOf()
{
    LetterCodeBits bits;
    for (size_t w = 0; *List[w] != 0; w++) {
        size_t length = 0, slot = 0;
        for (; List[w][length] != 0; length++) {
            const wchar_t c = List[w][length];
            if (c < L'a' || c > L'z' || length == 3)
                throw "a code is two or three letters a-z";
            slot = slot * 26 + static_cast<size_t>(c - L'a');
        }
        if (length < 2)
            throw "a code is two or three letters a-z";
        uint64_t *words = length == 2 ? bits.two : bits.three;
        words[slot / 64] |= uint64_t{1} << (slot % 64);
    }
    return bits;
}

extern const LetterCodeBits languageCodeBits;
extern const LetterCodeBits twoLetterLanguageCodeBits;

// The first length characters are a code of languageCodes, ignoring ASCII case.
bool isLanguageCode(const wchar_t *text, size_t length);
// The whole text is a code of twoLetterLanguageCodes, ignoring ASCII case.
bool isTwoLetterLanguageCode(const wchar_t *text);
