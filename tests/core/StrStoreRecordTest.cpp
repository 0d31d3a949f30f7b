/*
 * Builds small binary string records in memory, puts them in temporary files and reads them back
 * through load() of StrStore and StrStoreInline. A record is an optional kind word, a count word
 * and the payload, with the low byte first throughout; kind 2 holds 16-bit units and kind 1 holds
 * UTF-8 bytes. load() starts where the file stands, so some checks also look at how far it has
 * read.
 */
#include <cstdio>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/StrStore.h"
#include "core/StrStoreInline.h"

namespace {

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void putWord(std::vector<unsigned char> &bytes, uint32_t w)
{
    // Shifting gives the same bytes whatever the host's byte order: 500001 is 0x7A121 and becomes
    // 21 A1 07 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(w >> (8 * i)));
}

// A temporary file holding the bytes, positioned at its start.
File fileWith(const std::vector<unsigned char> &bytes)
{
    File f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    // The write leaves the position at the end, and C requires a repositioning call between
    // writing and reading one stream.
    std::rewind(f.get());
    return f;
}

std::vector<unsigned char> utf16Record(std::vector<uint16_t> units, bool withKind = true)
{
    std::vector<unsigned char> bytes;
    if (withKind)
        putWord(bytes, 2);
    // The count is in 16-bit units, so a surrogate pair counts as 2.
    putWord(bytes, static_cast<uint32_t>(units.size()));
    for (uint16_t u : units) {
        bytes.push_back(static_cast<unsigned char>(u));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return bytes;
}

std::vector<unsigned char> utf8Record(const std::string &text)
{
    std::vector<unsigned char> bytes;
    putWord(bytes, 1);
    // Here the count is in bytes: a two-byte character counts as 2.
    putWord(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

TEST(StrStoreRecordTest, Utf16FormDecodesPairsAndReplacesLoneSurrogates)
{
    // A high and a low half combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without
    // its partner becomes 0xFFFD and its neighbours survive.
    struct Case {
        std::vector<uint16_t> units;
        std::wstring expected;
    } cases[] = {
        {{0xD83D, 0xDE00}, std::wstring{wchar_t(0x1F600)}},
        {{0xDC00}, std::wstring{wchar_t(0xFFFD)}},
        {{L'a', 0xD800, L'b'}, std::wstring{L'a', wchar_t(0xFFFD), L'b'}},
        {{0xD800}, std::wstring{wchar_t(0xFFFD)}},
        {{L'x', 0xE9, 0xFFFF}, std::wstring{L'x', wchar_t(0xE9), wchar_t(0xFFFF)}},
    };
    for (const Case &c : cases) {
        File f = fileWith(utf16Record(c.units));
        StrStore s(L"old");
        ASSERT_TRUE(s.load(f.get(), true, true));
        EXPECT_EQ(std::wstring(s.getString()), c.expected);
        EXPECT_EQ(s.length(), c.expected.size());

        File g = fileWith(utf16Record(c.units));
        StrStoreInline in(L"old");
        ASSERT_TRUE(in.load(g.get(), true, true));
        EXPECT_EQ(std::wstring(in.getString()), c.expected);
    }

    // Without the kind word the UTF-16 form is read.
    File plain = fileWith(utf16Record({L'o', L'k'}, false));
    StrStore s(0, 0, 0);
    ASSERT_TRUE(s.load(plain.get(), true, false));
    EXPECT_STREQ(s.getString(), L"ok");
}

TEST(StrStoreRecordTest, EmptyRecordsAndTheLimit)
{
    File empty = fileWith(utf16Record({}));
    StrStore s(L"old");
    ASSERT_TRUE(s.load(empty.get(), true, true));
    // A zero count in the UTF-16 form drops the old buffer and leaves a null pointer.
    EXPECT_EQ(s.getStringPtr(), nullptr);

    std::vector<unsigned char> over;
    putWord(over, 2);
    putWord(over, 500001);
    // Without this payload byte, offset 8 would be the end of the file and could not show that
    // reading stopped there.
    over.push_back(0x41);
    File tooLong = fileWith(over);
    EXPECT_FALSE(s.load(tooLong.get(), true, true));
    EXPECT_EQ(std::ftell(tooLong.get()), 8);  // nothing read past the count

    std::vector<uint16_t> atLimit(500000, L'a');
    File limit = fileWith(utf16Record(atLimit));
    ASSERT_TRUE(s.load(limit.get(), true, true));
    EXPECT_EQ(s.length(), 500000u);

    std::vector<unsigned char> badKind;
    // An unknown kind is refused before the count is read, hence offset 4 below.
    putWord(badKind, 3);
    putWord(badKind, 0);
    File kind3 = fileWith(badKind);
    EXPECT_FALSE(s.load(kind3.get(), true, true));
    EXPECT_EQ(std::ftell(kind3.get()), 4);
}

TEST(StrStoreRecordTest, ShortReadsFail)
{
    std::vector<unsigned char> cut = utf16Record({L'a', L'b', L'c'});
    // The count still says 3 units, but the third has lost its high byte. After the failure the
    // old text is gone too.
    cut.pop_back();
    File f = fileWith(cut);
    StrStore s(L"old");
    EXPECT_FALSE(s.load(f.get(), true, true));
    EXPECT_TRUE(s.isEmpty());

    std::vector<unsigned char> noCount;
    putWord(noCount, 2);
    noCount.push_back(1);
    File g = fileWith(noCount);
    EXPECT_FALSE(s.load(g.get(), true, true));

    std::vector<unsigned char> cut8 = utf8Record("abc");
    cut8.pop_back();
    File h = fileWith(cut8);
    EXPECT_FALSE(s.load(h.get(), true, true));
}

TEST(StrStoreRecordTest, Utf8FormIsStrict)
{
    File f = fileWith(utf8Record("caf\xC3\xA9"));
    StrStore s(0, 0, 0);
    ASSERT_TRUE(s.load(f.get(), true, true));
    EXPECT_STREQ(s.getString(), L"caf\u00E9");

    File zero = fileWith(utf8Record(""));
    ASSERT_TRUE(s.load(zero.get(), true, true));
    EXPECT_TRUE(s.isEmpty());
    // Unlike a zero count in the UTF-16 form, this leaves a buffer behind.
    EXPECT_NE(s.getStringPtr(), nullptr);

    // Invalid bytes are not a format error: the record is read and the text is empty.
    File bad = fileWith(utf8Record("a\xFF"));
    EXPECT_TRUE(s.load(bad.get(), true, true));
    EXPECT_TRUE(s.isEmpty());

    // The small-buffer string reads the UTF-16 form only.
    File refused = fileWith(utf8Record("abc"));
    StrStoreInline in;
    EXPECT_FALSE(in.load(refused.get(), true, true));
}

TEST(StrStoreRecordTest, ConsecutiveRecordsReadInOrder)
{
    // The records take 10 and 11 bytes and differ in kind, so the second load works only if the
    // first stops exactly behind its last unit. The third load finds the end of the file and
    // fails.
    std::vector<unsigned char> bytes = utf16Record({L'a'});
    std::vector<unsigned char> second = utf8Record("\xE2\x82\xAC");
    bytes.insert(bytes.end(), second.begin(), second.end());
    File f = fileWith(bytes);
    StrStore first(0, 0, 0), next(0, 0, 0);
    ASSERT_TRUE(first.load(f.get(), true, true));
    ASSERT_TRUE(next.load(f.get(), true, true));
    EXPECT_STREQ(first.getString(), L"a");
    EXPECT_STREQ(next.getString(), L"\u20AC");
    EXPECT_FALSE(next.load(f.get(), true, true));
}
