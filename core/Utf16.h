#pragma once
// UTF-16 surrogates in wide text. Wide text is 32-bit, but it may still hold a character as two
// UTF-16 units (astral character references, JSON escapes, UTF-16 records): these helpers read
// such a pair as one code point, in one place.
#include <cstddef>
#include <cstdint>

inline bool isSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}
inline bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
inline uint32_t combineSurrogates(uint32_t high, uint32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The code point that starts at text[i] of a text of n units: a high surrogate followed by a
// low one is read as their pair. Sets units to 1 or 2. A lone surrogate comes back as it is.
inline uint32_t codePointAt(const wchar_t *text, size_t n, size_t i, size_t &units)
{
    const uint32_t c = static_cast<uint32_t>(text[i]);
    if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(static_cast<uint32_t>(text[i + 1]))) {
        units = 2;
        return combineSurrogates(c, static_cast<uint32_t>(text[i + 1]));
    }
    units = 1;
    return c;
}

// Decodes count little-endian UTF-16 units: pairs become one code point, any other surrogate
// U+FFFD. out has room for count characters; returns the number written.
size_t decodeUtf16Le(const unsigned char *bytes, size_t count, wchar_t *out);
