#pragma once
// The little-endian words and UTF-16 texts of the binary records the configuration file is made
// of, read in one place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

inline uint32_t littleEndianWord(const unsigned char *b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// Reads exactly size bytes; false when the file ends first. The configuration is read as many
// tiny records, where a full fread costs far more than the copy, so short reads take the bytes
// straight from the stream's buffer. The stream belongs to one loading thread.
bool readRecordBytes(FILE *file, void *out, size_t size);

// False when the file ends first.
bool readRecordWord(FILE *file, uint32_t &out);
bool readRecordWord(FILE *file, int32_t &out);

// A text record's head: its kind word (1 or 2) when the record has one, else kind 2, then the
// count of UTF-16 units, at most 500,000 under limit. False when the file ends first or the
// head is refused.
bool readTextRecordHead(FILE *file, bool limit, bool kind, uint32_t &kindWord, uint32_t &count);

// Reads count UTF-16LE units and decodes them into out, which has room for count characters and
// the terminating zero: pairs become one character, lone surrogates U+FFFD. The number of
// characters, or -1 when the file ends first. Throws EOutOfMemoryError when no buffer is left.
int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out);
// The same, with the units read through a buffer the caller keeps across records.
int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out, std::vector<unsigned char> &units);
