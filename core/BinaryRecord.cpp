/*
 * Reads record bytes and UTF-16 texts when the inline reads of the header can't serve them from
 * the stream's buffer. Both text readers first try to decode straight from that buffer and
 * otherwise collect the units in memory of their own. Either way decodeInto finishes the text.
 */
#include "core/BinaryRecord.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "core/Exception.h"
#include "core/TextRows.h"
#include "core/Utf16.h"

namespace {

// Surrogate pairs shrink to one character, so at most count characters are written, and the zero
// needs one place more.
int64_t decodeInto(const unsigned char *bytes, uint32_t count, wchar_t *out)
{
    const size_t written = decodeUtf16Le(bytes, count, out);
    out[written] = 0;
    return static_cast<int64_t>(written);
}

}  // namespace

bool readRecordBytesSlowly(FILE *file, void *out, size_t size)
{
    constexpr size_t kShortRead = 64;
    // Larger reads go to fread in one call; up to 64 bytes are fetched singly without locking the
    // stream, which must therefore belong to one thread.
    if (size > kShortRead)
        return std::fread(out, 1, size, file) == size;
    auto *bytes = static_cast<unsigned char *>(out);
    for (size_t k = 0; k < size; ++k) {
        const int c = getc_unlocked(file);
        if (c == EOF)
            return false;
        bytes[k] = static_cast<unsigned char>(c);
    }
    return true;
}

// Units the stream holds already are decoded where they are.
int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out)
{
    if (const unsigned char *bytes = takeBufferedRecordBytes(file, count * size_t{2}))
        return decodeInto(bytes, count, out);
    std::unique_ptr<unsigned char[]> units(new (std::nothrow) unsigned char[count * size_t{2}]);
    if (!units)
        throw EOutOfMemoryError(textRow(TextRow::coreRecordNoBuffer));
    if (!readRecordBytesSlowly(file, units.get(), count * size_t{2}))
        return -1;
    return decodeInto(units.get(), count, out);
}

int64_t readRecordUtf16(FILE *file, uint32_t count, wchar_t *out, std::vector<unsigned char> &units)
{
    if (const unsigned char *bytes = takeBufferedRecordBytes(file, count * size_t{2}))
        return decodeInto(bytes, count, out);
    // The buffer only grows, so later records reuse its room.
    if (units.size() < count * size_t{2})
        units.resize(count * size_t{2});
    if (!readRecordBytesSlowly(file, units.data(), count * size_t{2}))
        return -1;
    return decodeInto(units.data(), count, out);
}
