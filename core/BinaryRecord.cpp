#include "core/BinaryRecord.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "core/Exception.h"
#include "core/Utf16.h"

namespace {

int64_t decodeRecordUnits(FILE *file, uint32_t count, wchar_t *out, unsigned char *units)
{
    if (!readRecordBytes(file, units, count * size_t{2})) return -1;
    const size_t written = decodeUtf16Le(units, count, out);
    out[written] = 0;
    return static_cast<int64_t>(written);
}

}  // namespace

bool readRecordBytes(FILE *file, void *out, size_t size)
{
    constexpr size_t kShortRead = 64;
#ifdef __GLIBC__
    // The buffer's bounds are the ones getc_unlocked reads itself.
    if (file->_IO_read_end - file->_IO_read_ptr >= static_cast<std::ptrdiff_t>(size)) {
        std::memcpy(out, file->_IO_read_ptr, size);
        file->_IO_read_ptr += size;
        return true;
    }
#endif
    if (size > kShortRead) return std::fread(out, 1, size, file) == size;
    auto *bytes = static_cast<unsigned char *>(out);
    for (size_t k = 0; k < size; ++k) {
        const int c = getc_unlocked(file);
        if (c == EOF) return false;
        bytes[k] = static_cast<unsigned char>(c);
    }
    return true;
}

bool readRecordWord(FILE *file, uint32_t &out)
{
    unsigned char b[4];
    if (!readRecordBytes(file, b, 4)) return false;
    out = littleEndianWord(b);
    return true;
}

bool readRecordWord(FILE *file, int32_t &out)
{
    uint32_t word = 0;
    if (!readRecordWord(file, word)) return false;
    out = static_cast<int32_t>(word);
    return true;
}

bool readTextRecordHead(FILE *file, bool limit, bool kind, uint32_t &kindWord, uint32_t &count)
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

int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out)
{
    std::unique_ptr<unsigned char[]> units(new (std::nothrow) unsigned char[count * size_t{2}]);
    if (!units) throw EOutOfMemoryError(L"readRecordUtf16(): no buffer for the units");
    return decodeRecordUnits(file, count, out, units.get());
}

int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out, std::vector<unsigned char> &units)
{
    if (units.size() < count * size_t{2})
        units.resize(count * size_t{2});
    return decodeRecordUnits(file, count, out, units.data());
}
