// Narrow bytes converted into a text by character set.
#include <boost/locale/encoding.hpp>

#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/StrStore.h"
#include "core/Utf16.h"
#include "core/Utf8.h"
#include "text/CodePages.h"
#include "text/LargeBuffers.h"
#include "text/TextEncoding.h"

namespace {

constexpr int flagAppend = 1;
constexpr int flagKeepUtf8Bom = 2;

// Byte -> code point for a stateless single-byte set; -1 where the converter drops the byte.
using ByteTable = std::array<int32_t, 256>;

// Code pages whose converters map every byte on its own to at most one code point. Windows-1258
// is left out: its converter composes a letter with a following combining mark.
bool isSingleByteCodePage(int32_t codePage)
{
    switch (codePage) {
    case 874:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 20127:
    case 20866:
    case 21866: return true;
    default: return codePage >= 28591 && codePage <= 28605;
    }
}

// The converter's "skip" drops one byte of an unpaired surrogate, which shifts every later
// unit by a byte and garbles the rest of the document; here the unit is dropped instead.
size_t decodeUtf16(const unsigned char *p, size_t n, bool bigEndian, wchar_t *out)
{
    size_t units = n / 2, written = 0;
    auto unitAt = [&](size_t i) -> uint32_t {
        return bigEndian ? (uint32_t(p[2 * i]) << 8) | p[2 * i + 1] : (uint32_t(p[2 * i + 1]) << 8) | p[2 * i];
    };
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = unitAt(i);
        if (!isSurrogate(u)) {
            out[written++] = static_cast<wchar_t>(u);
        } else if (isHighSurrogate(u) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
            out[written++] = static_cast<wchar_t>(combineSurrogates(u, unitAt(i + 1)));
            ++i;
        }
    }
    return written;
}

// The characters n bytes of UTF-8 hold at most: every byte but a continuation byte starts one.
size_t utf8LeadBytes(const char *bytes, size_t n)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    size_t continuation = 0, i = 0;
    // Eight bytes at a time: a continuation byte has its top bit set and the next one clear.
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        const uint64_t marks = (word & ~(word << 1)) & 0x8080808080808080ull;
        continuation += static_cast<size_t>(((marks >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; i < n; ++i)
        continuation += (p[i] & 0xC0) == 0x80 ? 1 : 0;
    return n - continuation;
}

// Strict UTF-8 into out (room for n characters). ASCII runs, most of a document, are widened
// here; the runs between them go to the shared strict decoder. No multi-byte sequence holds an
// ASCII byte, so cutting at ASCII bytes never splits a well-formed sequence.
int64_t decodeUtf8Runs(const char *bytes, size_t n, wchar_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    size_t i = 0, written = 0;
    while (i < n) {
#ifdef __SSE2__
        // Sixteen ASCII bytes at a time, widened to four-byte characters.
        while (n - i >= 16) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            if (_mm_movemask_epi8(chunk) != 0)
                break;
            __m128i zero = _mm_setzero_si128();
            __m128i low = _mm_unpacklo_epi8(chunk, zero);
            __m128i high = _mm_unpackhi_epi8(chunk, zero);
            auto *dst = reinterpret_cast<__m128i *>(out + written);
            _mm_storeu_si128(dst, _mm_unpacklo_epi16(low, zero));
            _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(low, zero));
            _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(high, zero));
            _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(high, zero));
            written += 16;
            i += 16;
        }
#endif
        while (n - i >= 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                out[written + k] = static_cast<wchar_t>(p[i + k]);
            written += 8;
            i += 8;
        }
        while (i < n && p[i] < 0x80)
            out[written++] = static_cast<wchar_t>(p[i++]);
        size_t runStart = i;
        while (i < n && p[i] >= 0x80)
            ++i;
        if (i > runStart) {
            int64_t count = decodeUtf8(bytes + runStart, i - runStart, out + written);
            if (count < 0)
                return -1;
            written += static_cast<size_t>(count);
        }
    }
    return static_cast<int64_t>(written);
}

std::wstring convertNamed(const char *begin, const char *end, const char *converter)
{
    return boost::locale::conv::to_utf<wchar_t>(begin, end, converter, boost::locale::conv::skip);
}

// Fills table[first..first+count) from the converter, byte by byte where a block does not map
// one to one.
void fillByteTable(ByteTable &table, int first, int count, const char *converter)
{
    char block[128];
    for (int i = 0; i < count; ++i)
        block[i] = static_cast<char>(first + i);
    try {
        std::wstring all =
            boost::locale::conv::to_utf<wchar_t>(block, block + count, converter, boost::locale::conv::stop);
        if (all.size() == static_cast<size_t>(count)) {
            for (int i = 0; i < count; ++i)
                table[first + i] = static_cast<int32_t>(all[i]);
            return;
        }
    } catch (const boost::locale::conv::conversion_error &) {
        // Some byte has no mapping: fall through to single bytes.
    }
    for (int i = 0; i < count; ++i) {
        std::wstring one = convertNamed(block + i, block + i + 1, converter);
        table[first + i] = one.size() == 1 ? static_cast<int32_t>(one[0]) : -1;
    }
}

// Built through the converter itself on first use, so results equal a whole-buffer conversion.
const ByteTable &singleByteTable(int32_t codePage, const char *converter)
{
    static std::mutex mutex;
    static std::map<int32_t, ByteTable> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = tables.find(codePage);
    if (found != tables.end())
        return found->second;
    ByteTable table;
    fillByteTable(table, 0, 128, converter);
    fillByteTable(table, 128, 128, converter);
    return tables.emplace(codePage, table).first->second;
}

// Runs a conversion step: 0, or -2 for a character set the converter does not know and -1 for
// any other failure.
template <typename Step>
int64_t guardConversion(Step step)
{
    try {
        step();
    } catch (const boost::locale::conv::invalid_charset_error &) {
        return -2;
    } catch (const std::exception &) {
        return -1;
    }
    return 0;
}

}  // namespace

int64_t setFromEncoding(StrStore &text, const char *bytes, int64_t length, const EncodingSpec &enc, int flags)
{
    if (bytes == nullptr || length <= 0) {
        if ((flags & flagAppend) == 0)
            text.clear();
        return static_cast<int64_t>(text.length());
    }
    if ((flags & flagKeepUtf8Bom) == 0 && hasUtf8Bom(bytes, static_cast<uint64_t>(length)))
        return setFromEncoding(text, bytes + 3, length - 3, enc, flags | flagKeepUtf8Bom);
    size_t n = static_cast<size_t>(length);

    if (enc.codePage == 65001) {
        size_t start = (flags & flagAppend) ? text.length() : 0;
        // Every byte gives at most one character.
        bool fresh = text.capacity() < start + n + 1;
        text.reserve(start + n + 1);
        wchar_t *string = text.data();
        if (fresh) {
            adviseHugePages(string + start, n * sizeof(wchar_t));
            // Only the room the characters will fill: a byte that is no continuation byte
            // starts one, so text of multi-byte letters does not fault in its spare room.
            populateForWrite(string + start, utf8LeadBytes(bytes, n) * sizeof(wchar_t));
        }
        int64_t count = decodeUtf8Runs(bytes, n, string + start);
        if (count < 0) {
            text.freeBuffer();
            return -1;
        }
        text.setWrittenLength(start + static_cast<size_t>(count));
        if (text.capacity() > 4096 && text.capacity() / 2 > text.length() + 1)
            text.shrinkToFit();
        return static_cast<int64_t>(text.length());
    }

    const char *converter = converterNameFromCodePage(enc.codePage);
    std::string named;
    if (converter == nullptr) {
        if (enc.charsetName.isEmpty()) {
            text.freeBuffer();
            return -2;
        }
        named = toUtf8StdString(enc.charsetName.getString());
        converter = named.c_str();
    }
    size_t skip = static_cast<size_t>(getByteOrderMarkLength(enc.codePage, bytes, n));
    const char *begin = bytes + skip;
    const char *end = bytes + n;

    if (enc.codePage == 1200 || enc.codePage == 1201) {
        text.reserve(static_cast<size_t>(end - begin) / 2 + 1);
        text.setWrittenLength(decodeUtf16(reinterpret_cast<const unsigned char *>(begin),
                                          static_cast<size_t>(end - begin), enc.codePage == 1201, text.data()));
        return static_cast<int64_t>(text.length());
    }

    if (isSingleByteCodePage(enc.codePage)) {
        const ByteTable *table = nullptr;
        if (const int64_t failed = guardConversion([&] { table = &singleByteTable(enc.codePage, converter); })) {
            text.freeBuffer();
            return failed;
        }
        bool fresh = text.capacity() < static_cast<size_t>(end - begin) + 1;
        text.reserve(static_cast<size_t>(end - begin) + 1);
        wchar_t *string = text.data();
        if (fresh)
            adviseHugePages(string, static_cast<size_t>(end - begin) * sizeof(wchar_t));
        size_t out = 0;
        // Branch-free: a dropped byte is written and then overwritten by the next one.
        const int32_t *map = table->data();
        for (const char *p = begin; p < end; ++p) {
            int32_t c = map[static_cast<unsigned char>(*p)];
            string[out] = static_cast<wchar_t>(c);
            out += c >= 0 ? 1 : 0;
        }
        text.setWrittenLength(out);
        return static_cast<int64_t>(out);
    }

    std::wstring converted;
    if (const int64_t failed = guardConversion([&] { converted = convertNamed(begin, end, converter); })) {
        text.freeBuffer();
        return failed;
    }
    text.setStdWString(converted);
    return static_cast<int64_t>(text.length());
}

int64_t setFromCodePage(StrStore &text, const char *bytes, int64_t length, int codePage, int flags)
{
    return setFromEncoding(text, bytes, length, EncodingSpec(codePage), flags);
}

int64_t setFromUtf8(StrStore &text, const char *bytes, int64_t length, int flags)
{
    return setFromEncoding(text, bytes, length, EncodingSpec(65001), flags);
}

StrStore &appendEncodingSpec(StrStore &out, const EncodingSpec &enc)
{
    if (enc.codePage >= 0)
        out.appendInt(enc.codePage);
    if (enc.charsetName.isNotEmpty()) {
        out.appendSpaceIfNeeded();
        out.appendChar(L'"');
        out.append(enc.charsetName);
        out.appendChar(L'"');
    }
    return out;
}
