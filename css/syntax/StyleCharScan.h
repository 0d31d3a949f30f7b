#pragma once
// Skipping the plain characters of a style text: the scans of the parser look at few characters
// (braces, quotes, a comment's slash, a backslash), and the many between them are passed sixteen
// at a time. A wide character is narrowed to a byte for the test (every one below 0 to 0, above
// 255 to 255), so the characters of the set are ASCII, not NUL, and only they are found.
#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The first place in [p, end) whose character is one of Set, else end.
template <wchar_t... Set>
const wchar_t *findStyleChar(const wchar_t *p, const wchar_t *end)
{
    static_assert(((Set > 0 && Set < 128) && ...), "ASCII characters only");
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    while (end - p >= 16) {
        const __m128i *v = reinterpret_cast<const __m128i *>(p);
        // Signed narrowing to 16 bits, then unsigned to 8: below 0 becomes 0, above 255 becomes 255.
        const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
        const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
        const __m128i bytes = _mm_packus_epi16(low, high);
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(Set))))), ...);
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && !((*p == Set) || ...))
        ++p;
    return p;
}

// The same on positions of a text.
template <wchar_t... Set>
size_t findStyleChar(const wchar_t *text, size_t p, size_t limit)
{
    return p >= limit ? limit : static_cast<size_t>(findStyleChar<Set...>(text + p, text + limit) - text);
}

// The first place in [p, end) whose character is not an ASCII letter, digit, '-' or '_', else
// end. Names and most tokens are runs of these, which no scan looks into: they are passed sixteen
// at a time. Every other character stops the skip, so that a scan still looks at it itself.
inline const wchar_t *skipAsciiNameChars(const wchar_t *p, const wchar_t *end)
{
#ifdef __SSE2__
    while (end - p >= 16) {
        const __m128i *v = reinterpret_cast<const __m128i *>(p);
        // Narrowed as findStyleChar narrows: a character that only narrows to a name character is
        // above 255 or below 0, and those narrow to 255 or 0, which are none.
        const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
        const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
        const __m128i bytes = _mm_packus_epi16(low, high);
        // Bytes from 128 on compare as negative: none of them falls in a range below.
        const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
        const __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const __m128i mark =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), mark));
        if (mask != 0xFFFF)
            return p + __builtin_ctz(~static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && ((*p >= L'a' && *p <= L'z') || (*p >= L'A' && *p <= L'Z') || (*p >= L'0' && *p <= L'9') ||
                       *p == L'-' || *p == L'_'))
        ++p;
    return p;
}

// The same on positions of a text.
inline size_t skipAsciiNameChars(const wchar_t *text, size_t p, size_t limit)
{
    return p >= limit ? limit : static_cast<size_t>(skipAsciiNameChars(text + p, text + limit) - text);
}

// The bits set in each byte: the population count instruction is not assumed.
inline constexpr struct StyleByteBits {
    unsigned char of[256];
} styleByteBits = [] {
    StyleByteBits counts{};
    for (unsigned i = 1; i < 256; ++i)
        counts.of[i] = static_cast<unsigned char>(counts.of[i >> 1] + (i & 1));
    return counts;
}();

// How many "(" and "," stand in [p, end), and how many runs of spaces (space, tab, line feed,
// carriage return, form feed) begin there, p's own run included. Counted sixteen at a time,
// narrowed as findStyleChar narrows.
inline size_t countStyleBreaks(const wchar_t *p, const wchar_t *end)
{
    size_t count = 0;
    bool space = false;
#ifdef __SSE2__
    // No character is both a mark and a space: one count serves both.
    const auto bitsSet = [](unsigned mask) {
        return static_cast<size_t>(styleByteBits.of[mask & 0xffu] + styleByteBits.of[(mask >> 8) & 0xffu]);
    };
    // The "(" and "," marks and the space marks of the sixteen characters at q, as bits.
    const auto marksAt = [](const wchar_t *q, unsigned &spaceMask) {
        const __m128i *v = reinterpret_cast<const __m128i *>(q);
        const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
        const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
        const __m128i bytes = _mm_packus_epi16(low, high);
        const __m128i marks =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('(')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
        // Tab, line feed, form feed and carriage return are 9, 10, 12 and 13.
        const __m128i controls =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(8)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(14)));
        const __m128i spaces = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(11)), controls),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
        spaceMask = static_cast<unsigned>(_mm_movemask_epi8(spaces));
        return static_cast<unsigned>(_mm_movemask_epi8(marks));
    };
    if (end - p >= 16) {
        unsigned spaceMask = 0;
        while (end - p >= 16) {
            const unsigned marks = marksAt(p, spaceMask);
            const unsigned starts = spaceMask & ~((spaceMask << 1) | (space ? 1u : 0u));
            count += bitsSet(marks | starts);
            space = (spaceMask & 0x8000u) != 0;
            p += 16;
        }
        // The tail is the end of the last sixteen, whose first characters were counted already;
        // the one before the tail lies in the block, so it says whether a run begins.
        if (p < end) {
            const auto done = static_cast<unsigned>(16 - (end - p));
            const unsigned marks = marksAt(end - 16, spaceMask);
            const unsigned starts = spaceMask & ~(spaceMask << 1);
            count += bitsSet((marks | starts) >> done);
        }
        return count;
    }
#endif
    for (; p < end; ++p) {
        const wchar_t c = *p;
        const bool isSpace = c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
        if (c == L'(' || c == L',' || (isSpace && !space))
            ++count;
        space = isSpace;
    }
    return count;
}
