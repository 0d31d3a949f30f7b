#pragma once
// The little-endian words and UTF-16 texts of the binary records the configuration file is made
// of, read in one place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

inline uint32_t littleEndianWord(const unsigned char *b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The reads below when the stream's buffer does not hold the bytes asked for.
bool readRecordBytesSlowly(FILE *file, void *out, size_t size);

// The next size bytes of the stream's buffer, consumed, when it holds them all; else null and
// nothing is consumed. The configuration is read as some 100,000 small fields, where a call
// into the stream per field costs more than the copy; the buffer's bounds are the ones
// getc_unlocked reads itself. The stream belongs to one loading thread.
inline const unsigned char *takeBufferedRecordBytes(FILE *file, size_t size)
{
#ifdef __GLIBC__
    if (file->_IO_read_end - file->_IO_read_ptr >= static_cast<std::ptrdiff_t>(size)) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(file->_IO_read_ptr);
        file->_IO_read_ptr += size;
        return bytes;
    }
#else
    (void)file;
    (void)size;
#endif
    return nullptr;
}

// Reads exactly size bytes; false when the file ends first.
inline bool readRecordBytes(FILE *file, void *out, size_t size)
{
    if (const unsigned char *bytes = takeBufferedRecordBytes(file, size)) {
        std::memcpy(out, bytes, size);
        return true;
    }
    return readRecordBytesSlowly(file, out, size);
}

// False when the file ends first.
inline bool readRecordWord(FILE *file, uint32_t &out)
{
    unsigned char b[4];
    const unsigned char *bytes = takeBufferedRecordBytes(file, 4);
    if (bytes == nullptr) {
        if (!readRecordBytesSlowly(file, b, 4))
            return false;
        bytes = b;
    }
    out = littleEndianWord(bytes);
    return true;
}

inline bool readRecordWord(FILE *file, int32_t &out)
{
    uint32_t word = 0;
    if (!readRecordWord(file, word))
        return false;
    out = static_cast<int32_t>(word);
    return true;
}

// A text record's head: its kind word (1 or 2) when the record has one, else kind 2, then the
// count of UTF-16 units, at most 500,000 under limit. False when the file ends first or the
// head is refused.
inline bool readTextRecordHead(FILE *file, bool limit, bool kind, uint32_t &kindWord, uint32_t &count)
{
    if (file == nullptr)
        return false;
    kindWord = 2;
    if (kind && (!readRecordWord(file, kindWord) || (kindWord != 1 && kindWord != 2)))
        return false;
    count = 0;
    if (!readRecordWord(file, count))
        return false;
    return !limit || count <= 500000;
}

// Reads count UTF-16LE units and decodes them into out, which has room for count characters and
// the terminating zero: pairs become one character, lone surrogates U+FFFD. The number of
// characters, or -1 when the file ends first. Throws EOutOfMemoryError when no buffer is left.
int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out);
// The same, with the units read through a buffer the caller keeps across records.
int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out, std::vector<unsigned char> &units);
