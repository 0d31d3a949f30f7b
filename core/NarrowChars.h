#pragma once
// Wide characters a byte each, for texts kept narrow where all their characters allow it.
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Writes the n characters into to, a byte each, and answers all their bits together: the bytes
// are the characters when that is below 0x100 (of no use otherwise). Inline: a message's text is
// packed through it, a call apiece costs on pages of many messages.
inline uint32_t narrowChars(const wchar_t *text, size_t n, unsigned char *to)
{
    uint32_t seen = 0;
    size_t i = 0;
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    // Eight characters a step, narrowed with saturation: a character past U+00FF shows in seen.
    __m128i bits = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 4));
        bits = _mm_or_si128(bits, _mm_or_si128(low, high));
        const __m128i words = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to + i), _mm_packus_epi16(words, words));
    }
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 8));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 4));
    seen = static_cast<uint32_t>(_mm_cvtsi128_si32(bits));
#endif
    for (; i < n; i++) {
        const auto c = static_cast<uint32_t>(text[i]);
        seen |= c;
        to[i] = static_cast<unsigned char>(c);
    }
    return seen;
}

// The n bytes as wide characters into to, sixteen a step: the way back of narrowChars.
inline void widenChars(const unsigned char *bytes, size_t n, wchar_t *to)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const __m128i low = _mm_unpacklo_epi8(b, zero);
        const __m128i high = _mm_unpackhi_epi8(b, zero);
        auto *out = reinterpret_cast<__m128i *>(to + i);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, zero));
    }
#endif
    for (; i < n; i++)
        to[i] = bytes[i];
}

// Whether every one of the n characters is below U+0100, so the text can be kept a byte each.
inline bool fitsBytes(const wchar_t *text, size_t n)
{
    uint32_t seen = 0;
    size_t i = 0;
#ifdef __SSE2__
    __m128i bits = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8)
        bits = _mm_or_si128(bits, _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 4))));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 8));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 4));
    seen = static_cast<uint32_t>(_mm_cvtsi128_si32(bits));
#endif
    for (; i < n; ++i)
        seen |= static_cast<uint32_t>(text[i]);
    return seen < 0x100;
}
