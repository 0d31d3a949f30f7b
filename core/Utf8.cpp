/*
 * Converts between UTF-8 bytes and wide text, and writes wide lines to the standard streams.
 * Decoding rejects the whole input at the first bad sequence, while encoding replaces what it
 * cannot represent and goes on. Output runs from the two line writers through writeLine and
 * toUtf8StdString to appendUtf8, which lets narrowAsciiRun take the leading ASCII and encodes the
 * rest unit by unit.
 */
#include "core/Utf8.h"

#include <cstdio>
#include <cwchar>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/Exception.h"
#include "core/StandardOutput.h"
#include "core/Utf16.h"

// With a null out this only counts, so a caller can measure first and decode second. A 0 byte is
// decoded like any other character and no terminator is added. After a -1, out may already hold
// the characters before the bad sequence.
int64_t decodeUtf8(const char *bytes, size_t count, wchar_t *out)
{
    if (bytes == nullptr)
        return count == 0 ? 0 : -1;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *end = p + count;
    int64_t produced = 0;
    while (p < end) {
        unsigned b = *p;
        if (b < 0x80) {
            if (out)
                out[produced] = static_cast<wchar_t>(b);
            ++produced;
            ++p;
            continue;
        }
        size_t extra;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        uint32_t cp;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;  // overlong
            else if (b == 0xED)
                hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;  // overlong
            else if (b == 0xF4)
                hi = 0x8F;  // above U+10FFFF
        } else {
            return -1;
        }
        // The bytes left include the lead byte. For E2 82 at the end, 2 are left and extra is 2,
        // so the third byte is missing; this test also keeps the reads below inside the input.
        if (static_cast<size_t>(end - p) <= extra)
            return -1;
        if (p[1] < lo || p[1] > hi)
            return -1;
        for (size_t i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return -1;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (out)
            out[produced] = static_cast<wchar_t>(cp);
        ++produced;
        p += extra + 1;
    }
    return produced;
}

size_t narrowAsciiRun(const wchar_t *text, size_t n, char *out, wchar_t lowest)
{
    size_t i = 0;
#ifdef __SSE2__
    // Eight characters at a time become their eight bytes; signed, so that a value past
    // 0x7FFFFFFF leaves the run.
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    // There is no "at least" compare for signed lanes here, so the bound is one lower: the default
    // lowest of 0 tests for greater than -1.
    const __m128i below = _mm_set1_epi32(static_cast<int32_t>(lowest) - 1);
    const __m128i fromNonAscii = _mm_set1_epi32(0x80);
    for (; i + 8 <= n; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 4));
        const __m128i ascii =
            _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(low, below), _mm_cmplt_epi32(low, fromNonAscii)),
                          _mm_and_si128(_mm_cmpgt_epi32(high, below), _mm_cmplt_epi32(high, fromNonAscii)));
        // The mask is full only when all eight characters pass. Otherwise nothing of this block is
        // stored, and the loop after it finds the exact end of the run.
        if (_mm_movemask_epi8(ascii) != 0xFFFF)
            break;
        // Both packs saturate, but values below 0x80 pass through them unchanged.
        const __m128i units = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(units, units));
    }
#endif
    for (; i < n && text[i] >= lowest && text[i] < 0x80; ++i)
        out[i] = static_cast<char>(text[i]);
    return i;
}

void appendUtf8(std::string &out, const wchar_t *text, size_t n)
{
    if (text == nullptr || n == 0)
        return;
    size_t start = out.size();
    // p is taken only after this resize, which may move the buffer. The unused tail is cut off at
    // the end: a surrogate pair reserves eight bytes and fills four.
    out.resize(start + 4 * n);  // four bytes per unit at most
    char *p = out.data() + start;
    size_t i = narrowAsciiRun(text, n, p);
    p += i;
    for (; i < n; ++i) {
        uint32_t cp = static_cast<uint32_t>(text[i]);
        if (cp < 0x80) {
            *p++ = static_cast<char>(cp);
            continue;
        }
        if (isSurrogate(cp)) {
            // Wide text may carry UTF-16 pairs (astral references, JSON escapes).
            size_t units;
            // units tells a pair from a lone surrogate: a pair consumes one more unit, a lone one
            // becomes U+FFFD.
            cp = codePointAt(text, n, i, units);
            if (units == 2)
                ++i;
            else
                cp = 0xFFFD;
        } else if (cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x800) {
            *p++ = static_cast<char>(0xC0 | (cp >> 6));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (cp >> 12));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (cp >> 18));
            *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

std::string toUtf8StdString(const wchar_t *text)
{
    std::string result;
    if (text == nullptr || text[0] == 0)
        return result;
    try {
        appendUtf8(result, text, std::wcslen(text));
    } catch (const Exception &) {
        return "*** Exception ***";
    }
    return result;
}

namespace {

void writeLine(FILE *stream, const wchar_t *text, bool flush)
{
    try {
        // The newline joins the text before the write, so both go out in one fwrite. A null text
        // gives an empty line.
        std::string line = toUtf8StdString(text);
        line += '\n';
        checkWrite(stream, std::fwrite(line.data(), 1, line.size(), stream) == line.size());
        if (flush)
            std::fflush(stream);
    } catch (...) {
        // Diagnostics output must never take the program down.
    }
}

}  // namespace

void writeLineToStdout(const wchar_t *text)
{
    writeLine(stdout, text, false);
}

void writeLineToStderr(const wchar_t *text)
{
    writeLine(stderr, text, true);
}
