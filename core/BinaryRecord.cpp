#include "core/BinaryRecord.h"

#include <memory>
#include <new>

#include "core/Exception.h"
#include "core/Utf16.h"

bool readRecordWord(FILE *file, uint32_t &out)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4) return false;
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

int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out)
{
    std::unique_ptr<unsigned char[]> units(new (std::nothrow) unsigned char[count * size_t{2}]);
    if (!units) throw EOutOfMemoryError(L"readRecordUtf16(): no buffer for the units");
    if (std::fread(units.get(), 2, count, file) != count) return -1;
    const size_t written = decodeUtf16Le(units.get(), count, out);
    out[written] = 0;
    return static_cast<int64_t>(written);
}
