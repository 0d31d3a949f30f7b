#pragma once
// Which code points may appear in a document, surrogates, noncharacters and UTF-16 decoding.
#include <cstdint>

#include "core/Utf16.h"

class StrStore;

// 1 where a code point below 2048 is valid in a document.
extern uint8_t validCharacterFlags[2048];
// 1 for U+0000-U+001F and U+007F-U+009F except U+0009, U+000A and U+000C.
extern uint8_t controlCharacterFlags[160];

// Fills the two flag tables; repeated calls give the same content. It also runs once before
// main, so a check made before start-up finishes still answers correctly.
void initCharacterTables();

// The sorted valid ranges decide; answers equal a scan from the start.
bool isInValidRanges(uint32_t codePoint);
inline bool isValidCharacter(uint32_t codePoint)
{
    return codePoint < 2048 ? validCharacterFlags[codePoint] != 0 : isInValidRanges(codePoint);
}
// Surrogates count as valid, noncharacters of the BMP do not.
bool isValidCharacterEx(int32_t codePoint);
// U+FDD0-U+FDEF and the last two code points of each of the 17 planes.
inline bool isNoncharacter(uint32_t codePoint)
{
    return (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || ((codePoint & 0xFFFE) == 0xFFFE && codePoint <= 0x10FFFF);
}
inline bool isControlOrNonchar(uint32_t c)
{
    return c < 160 ? controlCharacterFlags[c] != 0 : isNoncharacter(c);
}

// Pairs become one code point, any other surrogate U+FFFD; dest holds count code points.
// Returns the number written.
uint64_t decodeUtf16ToUtf32(const uint16_t *units, uint64_t count, uint32_t *dest);

// Replaces every invalid character by '?'; the number replaced goes to count when given.
void replaceInvalidCharacters(StrStore &text, uint64_t *count);

// No normalisation test is made: every text counts as NFC.
bool isNormalizedNfc(const wchar_t *text, int length);
