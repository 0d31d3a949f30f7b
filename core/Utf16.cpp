/*
 * Turns raw UTF-16 bytes into wide text, building each unit from two bytes so that neither
 * alignment nor the machine's byte order matters.
 */
#include "core/Utf16.h"

size_t decodeUtf16Le(const unsigned char *bytes, size_t count, wchar_t *out)
{
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t u = bytes[2 * i] | (static_cast<uint32_t>(bytes[2 * i + 1]) << 8);
        if (isHighSurrogate(u) && i + 1 < count) {
            const uint32_t next = bytes[2 * i + 2] | (static_cast<uint32_t>(bytes[2 * i + 3]) << 8);
            if (isLowSurrogate(next)) {
                out[written++] = static_cast<wchar_t>(combineSurrogates(u, next));
                ++i;
                continue;
            }
        }
        // After a high surrogate without its low one only that unit is replaced; the next is
        // decoded on its own.
        out[written++] = isSurrogate(u) ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(u);
    }
    return written;
}
