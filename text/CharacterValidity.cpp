#include "text/CharacterValidity.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/StrStore.h"
#include "core/Utf16.h"
#include "text/ValidCharacterRanges.h"

uint8_t validCharacterFlags[2048];
uint8_t controlCharacterFlags[160];

void initCharacterTables()
{
    std::memset(validCharacterFlags, 0, sizeof validCharacterFlags);
    for (const CharacterRange *r = validCharacterRanges; r->first != 0 && r->first < 2048; ++r) {
        for (uint32_t c = r->first; c <= r->last && c < 2048; ++c)
            validCharacterFlags[c] = 1;
    }
    std::memset(controlCharacterFlags, 0, sizeof controlCharacterFlags);
    for (uint32_t c = 0; c < 32; ++c)
        controlCharacterFlags[c] = 1;
    for (uint32_t c = 127; c < 160; ++c)
        controlCharacterFlags[c] = 1;
    controlCharacterFlags[9] = controlCharacterFlags[10] = controlCharacterFlags[12] = 0;
}

namespace {

// Checks made by static initialisers of other files must not see empty tables.
const bool tablesFilled = (initCharacterTables(), true);

}  // namespace

bool isInValidRanges(uint32_t codePoint)
{
    (void)tablesFilled;
    // The first range whose last value reaches the code point decides.
    size_t low = 0, high = validCharacterRangeCount;
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (validCharacterRanges[mid].last < codePoint)
            low = mid + 1;
        else
            high = mid;
    }
    return low < validCharacterRangeCount && codePoint >= validCharacterRanges[low].first;
}

bool isValidCharacterEx(int32_t codePoint)
{
    uint32_t c = static_cast<uint32_t>(codePoint);
    if (c <= 0xD7FF)
        return isValidCharacter(c);
    if (c <= 0xDFFF)
        return true;
    if ((c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF)
        return false;
    return isValidCharacter(c);
}

uint64_t decodeUtf16ToUtf32(const uint16_t *units, uint64_t count, uint32_t *dest)
{
    if (units == nullptr || dest == nullptr)
        return 0;
    uint64_t written = 0;
    for (uint64_t i = 0; i < count; ++i) {
        uint16_t u = units[i];
        if (!isSurrogate(u)) {
            dest[written++] = u;
        } else if (isHighSurrogate(u) && i + 1 < count && isLowSurrogate(units[i + 1])) {
            dest[written++] = combineSurrogates(u, units[i + 1]);
            ++i;
        } else {
            dest[written++] = 0xFFFD;
        }
    }
    return written;
}

namespace {

// How many leading characters of the first length are printable ASCII, which is always valid;
// counted four at a time.
size_t printableAsciiPrefix(const wchar_t *p, size_t length)
{
    size_t i = 0;
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    const __m128i belowSpace = _mm_set1_epi32(0x1F);
    const __m128i fromDelete = _mm_set1_epi32(0x7F);
    for (; i + 4 <= length; i += 4) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // Signed: a value past 0x7FFFFFFF is below the space and leaves the run.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi32(chars, belowSpace), _mm_cmplt_epi32(chars, fromDelete));
        if (_mm_movemask_epi8(printable) != 0xFFFF)
            break;
    }
#else
    (void)p;
    (void)length;
#endif
    return i;
}

// Messages quote whole lines: the printable ASCII run ahead is passed over at once.
uint64_t replaceInvalidOnce(wchar_t *p, size_t length)
{
    uint64_t replaced = 0;
    for (size_t i = printableAsciiPrefix(p, length); p[i] != 0; ++i) {
        uint32_t c = static_cast<uint32_t>(p[i]);
        if (c <= 0xD7FF && isValidCharacter(c))
            continue;
        bool valid = isValidCharacterEx(static_cast<int32_t>(c));
        if (valid && isHighSurrogate(c)) {
            if (isLowSurrogate(static_cast<uint32_t>(p[i + 1])))
                ++i;  // a pair stays
            else
                valid = false;
        } else if (valid && isLowSurrogate(c)) {
            valid = false;  // a paired low surrogate was stepped over above
        }
        if (!valid) {
            p[i] = L'?';
            ++replaced;
        }
    }
    return replaced;
}

}  // namespace

void replaceInvalidCharacters(StrStore &text, uint64_t *count)
{
    uint64_t total = 0;
    if (text.data() != nullptr) {
        uint64_t replaced;
        do {
            replaced = replaceInvalidOnce(text.data(), text.length());
            total += replaced;
        } while (replaced > 0);
    }
    if (count)
        *count = total;
}

bool isNormalizedNfc(const wchar_t *, int)
{
    return true;
}
