#include "core/BinaryRecord.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntStore.h"

namespace {

void putWord(std::vector<unsigned char> &bytes, uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(w >> (8 * i)));
}

// A word, a UTF-16 text record with a pair, an integer-list record and a last word.
std::vector<unsigned char> sampleRecords()
{
    std::vector<unsigned char> bytes;
    putWord(bytes, 7);
    putWord(bytes, 2);
    putWord(bytes, 4);
    for (uint16_t unit : {uint16_t{L'a'}, uint16_t{0xD83D}, uint16_t{0xDE00}, uint16_t{L'z'}}) {
        bytes.push_back(static_cast<unsigned char>(unit));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    for (uint32_t w : {1u, 3u, 5u, static_cast<uint32_t>(-6), 7u})
        putWord(bytes, w);
    putWord(bytes, 0xFFFFFFFFu);
    return bytes;
}

// A temporary file holding the bytes, positioned at its start.
FILE *fileWith(const std::vector<unsigned char> &bytes)
{
    FILE *file = std::tmpfile();
    if (file != nullptr) {
        // An empty vector may hold no buffer at all, which fwrite must not be given.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    return file;
}

// Reads the sample's fields in order; false as soon as one read fails.
bool readSample(FILE *file, std::wstring &text, std::vector<int32_t> &list, uint32_t &last)
{
    uint32_t first = 0, kind = 0, count = 0;
    if (!readRecordWord(file, first) || first != 7)
        return false;
    if (!readTextRecordHead(file, true, true, kind, count) || kind != 2)
        return false;
    std::vector<wchar_t> out(count + 1);
    const int64_t read = readRecordUtf16(file, count, out.data());
    if (read < 0)
        return false;
    text.assign(out.data(), static_cast<size_t>(read));
    IntStore ints;
    if (!ints.load(file))
        return false;
    list.assign(ints.getData(), ints.getData() + ints.size());
    return readRecordWord(file, last);
}

}  // namespace

// The fields are taken from the stream's buffer when it holds them and read through the stream
// when it does not: every split of a field across the buffer's refills reads the same, and a
// file cut anywhere fails without reading past its end.
TEST(BinaryRecordTest, FieldsReadTheSameWhereverTheStreamBufferEnds)
{
    const std::vector<unsigned char> bytes = sampleRecords();
    for (size_t bufferSize : {size_t{0}, size_t{1}, size_t{3}, size_t{5}, size_t{6}, size_t{11}, size_t{4096}}) {
        SCOPED_TRACE(bufferSize);
        FILE *file = fileWith(bytes);
        ASSERT_NE(file, nullptr);
        std::vector<char> buffer(bufferSize + 1);
        std::setvbuf(file, bufferSize == 0 ? nullptr : buffer.data(), bufferSize == 0 ? _IONBF : _IOFBF, bufferSize);
        std::wstring text;
        std::vector<int32_t> list;
        uint32_t last = 0, beyond = 0;
        EXPECT_TRUE(readSample(file, text, list, last));
        EXPECT_EQ(text, (std::wstring{L'a', wchar_t(0x1F600), L'z'}));
        EXPECT_EQ(list, (std::vector<int32_t>{5, -6, 7}));
        EXPECT_EQ(last, 0xFFFFFFFFu);
        EXPECT_FALSE(readRecordWord(file, beyond));
        std::fclose(file);
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        FILE *file =
            fileWith(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        ASSERT_NE(file, nullptr);
        std::wstring text;
        std::vector<int32_t> list;
        uint32_t last = 0;
        EXPECT_FALSE(readSample(file, text, list, last)) << "cut at " << cut;
        std::fclose(file);
    }
}
