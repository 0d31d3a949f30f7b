/*
 * Pins down how StrStore holds and edits wide text: what constructors and copies allocate, how
 * buffers grow and shrink, and how UTF-8 goes in and out. Capacity is counted in characters
 * including the terminator, so an exact fit for 3 characters is 4. Two empty states without a
 * buffer recur: a null pointer, and a readable empty text with capacity 0 that gets its buffer on
 * the first real write. getString() gives L"" for both, so the tests use getStringPtr() and
 * capacity() to tell them apart.
 */
#include "core/StrStore.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// append leaves a sufficient buffer as it is, so a capacity of length + 1 gives a string with no
// room left. Returning the string keeps that capacity, since a move hands over the buffer.
StrStore withCapacity(const wchar_t *text, size_t capacity)
{
    StrStore s(0, capacity);
    s.append(text);
    return s;
}

std::wstring repeat(wchar_t c, size_t n)
{
    return std::wstring(n, c);
}

}  // namespace

TEST(StrStoreTest, ConstructorsSetTheSpecifiedCapacity)
{
    StrStore byDefault;
    EXPECT_EQ(byDefault.capacity(), 0u);
    EXPECT_NE(byDefault.getStringPtr(), nullptr);
    EXPECT_STREQ(byDefault.getString(), L"");

    StrStore bare(0, 0, 0);
    EXPECT_EQ(bare.capacity(), 0u);
    EXPECT_EQ(bare.getStringPtr(), nullptr);
    EXPECT_STREQ(bare.getString(), L"");

    EXPECT_EQ(StrStore(0, size_t{7}).capacity(), 7u);
    EXPECT_EQ(StrStore(0, size_t{0}).getStringPtr(), nullptr);
    EXPECT_EQ(StrStore(size_t{0}, nullptr).capacity(), 1u);
    // A requested size below the need is raised to it: 4 characters and the terminator make 5.
    StrStore tooSmall(size_t{2}, L"abcd");
    EXPECT_STREQ(tooSmall.getString(), L"abcd");
    EXPECT_EQ(tooSmall.capacity(), 5u);

    // Short texts get 32 characters of room and longer ones length + 1, so 40 gives 41. allocExact
    // skips the minimum.
    EXPECT_EQ(StrStore(L"abc").capacity(), 32u);
    EXPECT_EQ(StrStore(repeat(L'x', 40).c_str()).capacity(), 41u);
    EXPECT_EQ(StrStore(L"abc", StrStore::allocExact).capacity(), 4u);

    const wchar_t *text = L"abcdef";
    // The end pointer is inclusive: text + 1 to text + 3 covers b, c and d. An end before the
    // start gives an empty string.
    StrStore range(text + 1, text + 3, StrStore::allocDefault);
    EXPECT_STREQ(range.getString(), L"bcd");
    EXPECT_EQ(range.capacity(), 32u);
    EXPECT_EQ(StrStore(text + 1, text + 3, StrStore::allocExact).capacity(), 4u);
    StrStore backwards(text + 1, text, StrStore::allocDefault);
    EXPECT_TRUE(backwards.isEmpty());
    EXPECT_EQ(backwards.capacity(), 0u);
    EXPECT_EQ(StrStore(text + 1, text, StrStore::allocExact).capacity(), 0u);
    EXPECT_EQ(StrStore(nullptr, text, StrStore::allocDefault).getStringPtr(), nullptr);
}

TEST(StrStoreTest, CopiesKeepOrFitTheCapacity)
{
    // The reference copy weighs room against length: 100 for 10 characters is cut to 11, while 20
    // for the same text is kept.
    StrStore sparse = withCapacity(L"0123456789", 100);
    EXPECT_EQ(StrStore(sparse).capacity(), 11u);
    StrStore dense = withCapacity(L"0123456789", 20);
    EXPECT_EQ(StrStore(dense).capacity(), 20u);
    StrStore empty;
    EXPECT_EQ(StrStore(empty).getStringPtr(), nullptr);

    // Through a pointer the mode decides instead, and allocDefault keeps even the sparse 100.
    EXPECT_EQ(StrStore(&sparse, StrStore::allocDefault).capacity(), 100u);
    EXPECT_EQ(StrStore(&sparse, StrStore::allocExact).capacity(), 11u);
    EXPECT_EQ(StrStore(&sparse, 1u).capacity(), 11u);
    // The cast selects the overload, since a plain nullptr would fit the wide text constructor as
    // well.
    EXPECT_EQ(StrStore(static_cast<const StrStore *>(nullptr), StrStore::allocDefault).capacity(), 0u);
    EXPECT_EQ(StrStore(&empty, StrStore::allocExact).getStringPtr(), nullptr);

    // Fitted copies.
    StrStore fitted(static_cast<const StrStoreBase &>(sparse));
    EXPECT_EQ(fitted.capacity(), 11u);
    StrStore bare(0, 0, 0);
    EXPECT_EQ(StrStore(static_cast<const StrStoreBase &>(bare)).getStringPtr(), nullptr);
    // Copying a bare string through a pointer gives the readable empty state, whereas the base
    // reference above passes the null on.
    EXPECT_EQ(StrStore(&bare).capacity(), 0u);
    EXPECT_NE(StrStore(&bare).getStringPtr(), nullptr);
    EXPECT_EQ(StrStore(static_cast<const StrStore *>(nullptr)).getStringPtr(), nullptr);

    // A move takes the buffer with its spare room and leaves the source with a null pointer.
    StrStore moved(std::move(sparse));
    EXPECT_STREQ(moved.getString(), L"0123456789");
    EXPECT_EQ(moved.capacity(), 100u);
    EXPECT_EQ(sparse.getStringPtr(), nullptr);  // NOLINT(bugprone-use-after-move)
}

// An empty string that was never written holds no buffer of its own, yet reads as an empty one
// (not as a string without a buffer); its first write gets the room construction used to give.
TEST(StrStoreTest, EmptyStringsAllocateOnTheirFirstWrite)
{
    // Static storage lets the lambdas use these without a capture, and only lambdas without
    // captures convert to the plain function pointers in Case.
    static const wchar_t kFill = L'-';
    static const std::wstring kLong(40, L'x');
    struct Case {
        const char *what;
        void (*write)(StrStore &);
        const wchar_t *text;
        size_t capacity;
    };
    // Writes that store text or ask for room get at least 32, and the 40-character text needs 41.
    // Writes that leave the text empty without asking for room allocate nothing and expect 0. The
    // length given to setStringLength includes the terminator, so 3 yields two fill characters.
    const Case cases[] = {
        {"append", [](StrStore &s) { s.append(L"ab"); }, L"ab", 32},
        {"append counted", [](StrStore &s) { s.append(L"abc", 2); }, L"ab", 32},
        {"append char", [](StrStore &s) { s.appendChar(L'a'); }, L"a", 32},
        {"append UTF-8", [](StrStore &s) { s.appendA("\xC3\xA9"); }, L"\u00E9", 32},
        {"set", [](StrStore &s) { s = L"abc"; }, L"abc", 32},
        {"set counted", [](StrStore &s) { s.setStringN(L"abc", 2); }, L"ab", 32},
        {"set UTF-8", [](StrStore &s) { s.setStringA("xy"); }, L"xy", 32},
        {"set char", [](StrStore &s) { s.setChar(L'z'); }, L"z", 32},
        {"set long", [](StrStore &s) { s = kLong.c_str(); }, kLong.c_str(), 41},
        {"length", [](StrStore &s) { s.setStringLength(3, &kFill); }, L"--", 32},
        {"reserve", [](StrStore &s) { s.reserve(8); }, L"", 32},
        {"ensure", [](StrStore &s) { s.ensureBuffer(); }, L"", 32},
        {"prepend", [](StrStore &s) { s.prependText(L"p"); }, L"p", 33},
        {"set empty", [](StrStore &s) { s = L""; }, L"", 0},
        {"append empty", [](StrStore &s) { s.append(L""); }, L"", 0},
        {"clear", [](StrStore &s) { s.clear(); }, L"", 0},
        {"edit", [](StrStore &s) { s.toUpperCase().trim(); }, L"", 0},
    };
    StrStore (*const makers[])() = {
        [] { return StrStore(); },
        [] { return StrStore(L""); },
        [] { return StrStore(static_cast<const StrStore *>(nullptr), 0u); },
    };
    for (const Case &c : cases) {
        for (auto make : makers) {
            StrStore made = make();
            c.write(made);
            EXPECT_STREQ(made.getString(), std::wstring(c.text).c_str()) << c.what;
            EXPECT_NE(made.getStringPtr(), nullptr) << c.what;
            EXPECT_EQ(made.capacity(), c.capacity) << c.what;
            // With capacity 0 the string owns no memory, so nothing may be written through data().
            if (made.capacity() > 0) {
                made.data()[0] = L'q';  // the buffer is the string's own
                // The direct write leaves the length alone, so a string of length 0 still reports
                // L'\0' although q is in its buffer.
                EXPECT_EQ(made.firstChar(), made.isEmpty() ? L'\0' : L'q') << c.what;
            }
        }
    }

    // Giving the buffer away, copying and moving keep the empty text's reading.
    StrStore empty;
    EXPECT_EQ(empty.releaseBuffer(), nullptr);
    StrStore source;
    // The declarators are initialized from left to right, so both copies are made before the move
    // takes from source.
    StrStore copy(source), fitted(static_cast<const StrStoreBase &>(source)), moved(std::move(source));
    EXPECT_EQ(copy.getStringPtr(), nullptr);
    EXPECT_NE(fitted.getStringPtr(), nullptr);
    EXPECT_NE(moved.getStringPtr(), nullptr);
    StrStore target(L"abc");
    target = moved;
    EXPECT_TRUE(target.isEmpty());
    // freeBuffer() gives up the readable empty state as well, unlike clear() in the table.
    moved.freeBuffer();
    EXPECT_EQ(moved.getStringPtr(), nullptr);
    StrStore assigned;
    assigned = std::move(target);
    EXPECT_TRUE(assigned.isEmpty());
    // The 32 is the room target got for L"abc": assigning an empty text kept it and the move
    // passed it on.
    EXPECT_EQ(assigned.capacity(), 32u);
}

TEST(StrStoreTest, AppendGrowsByTheLengthDependentSpare)
{
    // A string that starts without a buffer gets what it needs and no spare: 5 + 1.
    StrStore bare(0, 0, 0);
    bare.append(L"abcde");
    EXPECT_EQ(bare.capacity(), 6u);

    // A full string of 100 needs 100 + 1 + 1 = 102 and gets 64 spare, which makes 166. With one
    // character more the spare is 200: 101 + 2 + 200 = 303.
    StrStore hundred = withCapacity(repeat(L'a', 100).c_str(), 101);
    hundred.appendChar(L'b');
    EXPECT_EQ(hundred.capacity(), 166u);

    StrStore hundredOne = withCapacity(repeat(L'a', 101).c_str(), 102);
    hundredOne.appendChar(L'b');
    EXPECT_EQ(hundredOne.capacity(), 303u);

    // In the sums, 2 covers the added character and the terminator, and the last term is the
    // spare. Lengths 1000 and 1001 sit on either side of the step from 200 to 1000.
    struct Case {
        size_t length;
        size_t expected;
    } cases[] = {
        {1000, 1000 + 2 + 200}, {1001, 1001 + 2 + 1000}, {10001, 10001 + 2 + 10000}, {100001, 100001 + 2 + 100000}};
    for (const Case &c : cases) {
        StrStore s = withCapacity(repeat(L'a', c.length).c_str(), c.length + 1);
        s.append(L"b", 1);
        EXPECT_EQ(s.capacity(), c.expected) << c.length;
        EXPECT_EQ(s.length(), c.length + 1);
    }
}

TEST(StrStoreTest, AppendIgnoresEmptyInputAndHandlesItsOwnBuffer)
{
    StrStore s(L"abcd");
    s.append(static_cast<const wchar_t *>(nullptr));
    s.append(L"");
    // The text begins with a NUL, so nothing is added although the count is 3.
    s.append(L"\0xy", 3);
    s.appendChar(0);
    EXPECT_STREQ(s.getString(), L"abcd");

    s.append(s.getString(), 2);
    EXPECT_STREQ(s.getString(), L"abcdab");

    // The exact buffer forces growth while the source is the string itself, so the old characters
    // must stay readable until they are copied.
    StrStore twice(L"xyz", StrStore::allocExact);
    twice.append(twice);
    EXPECT_STREQ(twice.getString(), L"xyzxyz");
    // Copying can overwrite the terminator of its own source, so the end has to be found before
    // the copy starts.
    twice.append(twice.getString());
    EXPECT_STREQ(twice.getString(), L"xyzxyzxyzxyz");

    StrStore zeros(L"a");
    const wchar_t tail[] = {L'b', 0, 0};
    // The trailing NULs are not counted: one character is added, so the length is 2 and not 4.
    zeros.append(tail, 3, true);
    EXPECT_EQ(zeros.length(), 2u);
    zeros.appendRange(tail, tail + 2);
    EXPECT_STREQ(zeros.getString(), L"abb");
    zeros.prependText(L"<<");
    // A NUL counted by the earlier appends would hide these marks from the string comparison
    // below.
    zeros.appendCharRepeated(L'!', 2);
    zeros.appendCharRepeated(L'?', 0);
    EXPECT_STREQ(zeros.getString(), L"<<abb!!");
}

// Another string is appended whole, whether it fits the buffer or not, even when it begins with
// a NUL character; a C string or a range that begins with one appends nothing.
TEST(StrStoreTest, AppendingAStringTakesItsWholeLengthWhateverTheCapacity)
{
    StrStore nuls;
    nuls.setStringN(L"\0b\0", 3);
    // Capacity 3 is already full with L"ab" and forces growth, while 64 leaves room to append in
    // place.
    for (size_t capacity : {size_t{3}, size_t{64}}) {
        StrStore s = withCapacity(L"ab", capacity);
        s.append(nuls);
        // The comparison uses the explicit length because a C string comparison would stop at the
        // first NUL.
        EXPECT_EQ(std::wstring(s.getString(), s.length()), std::wstring(L"ab\0b\0", 5)) << capacity;
        s.append(nuls.getString());
        s.appendRange(nuls.getString(), nuls.getString() + 2);
        EXPECT_EQ(s.length(), 5u) << capacity;
    }
}

TEST(StrStoreTest, NumberAppendsUseThePointAndFixedFormats)
{
    StrStore s(0, 0, 0);
    s.appendInt(-5).appendChar(L' ').appendUInt(7).appendChar(L' ').appendLong(-1234567890123L);
    s.appendChar(L' ').appendULong(18446744073709551615UL).appendChar(L' ').appendDouble(2.345);
    // appendHex4 pads 0xab to 00AB, and appendPercentHex uses the low byte, so 0x1e2f gives %2F.
    s.appendChar(L' ').appendHex4(0xab).appendPercentHex(0x1e2f).appendChar(L' ');
    // 0.25 lies exactly between two one-decimal results and rounds to the even 0.2. A null format
    // adds nothing.
    s.appendFormat(42, L"[%05lu]").appendFormatDouble(L"<%.1f>", 0.25).appendFormatDouble(nullptr, 1);
    EXPECT_STREQ(s.getString(), L"-5 7 -1234567890123 18446744073709551615 2.35 00AB%2F [00042]<0.2>");

    // The constructor prints six decimals where appendDouble gave two. That makes 1e40 a text of
    // 41 digits, a point and 6 decimals, 48 characters in all.
    EXPECT_STREQ(StrStore(1.5).getString(), L"1.500000");
    EXPECT_EQ(StrStore(1.5).capacity(), 32u);
    EXPECT_STREQ(StrStore(int32_t{-7}).getString(), L"-7");
    EXPECT_STREQ(StrStore(int64_t{1} << 40).getString(), L"1099511627776");
    // Too long for the 32-character room, yet produced whole.
    EXPECT_EQ(StrStore(1e40).length(), 48u);

    StrStore n;
    EXPECT_STREQ(n.setInt(12).getString(), L"12");
    EXPECT_STREQ(n.setLong(-9).getString(), L"-9");
}

TEST(StrStoreTest, SettingShortTextsGivesVeryLargeBuffersBack)
{
    // Setting 3 characters cuts a buffer of 4096 to 1024, while the 2000 below is not large enough
    // to be cut.
    StrStore big(0, size_t{4096});
    big.setString(L"abc");
    EXPECT_EQ(big.capacity(), 1024u);
    EXPECT_STREQ(big.getString(), L"abc");

    StrStore middle(0, size_t{2000});
    middle.setString(L"abc");
    EXPECT_EQ(middle.capacity(), 2000u);

    // At 127 characters, 128 with the terminator, the large buffer stays.
    StrStore kept(0, size_t{4096});
    kept.setString(repeat(L'q', 127).c_str());
    EXPECT_EQ(kept.capacity(), 4096u);

    StrStore growing(L"ab");
    // A length of -1 means up to the terminator. Setting allocates exactly, 50 + 1 = 51, without
    // the spare that append adds.
    growing.setStringAndStringLength(repeat(L'z', 50).c_str(), -1);
    EXPECT_EQ(growing.capacity(), 51u);
    growing.setStringAndStringLength(L"hello", 2);
    EXPECT_STREQ(growing.getString(), L"he");
    // A null text empties the string but keeps its room.
    growing.setStringAndStringLength(nullptr, 0);
    EXPECT_TRUE(growing.isEmpty());
    EXPECT_EQ(growing.capacity(), 51u);
    growing.setString(L"abc");
    // A text from the own buffer goes through an exact temporary.
    growing.setStringAndStringLength(growing.getString() + 1, -1);
    EXPECT_STREQ(growing.getString(), L"bc");
    EXPECT_EQ(growing.capacity(), 3u);

    StrStore n(0, 0, 0);
    // A string built without a buffer gets an exact one here, 3 + 1, and not the 32 that a
    // default-constructed string gets on its first write.
    n.setStringN(L"abcdef", 3);
    EXPECT_STREQ(n.getString(), L"abc");
    EXPECT_EQ(n.capacity(), 4u);
}

TEST(StrStoreTest, AssignmentReusesTheBuffer)
{
    StrStore target(0, size_t{64});
    StrStore source(L"text");
    // Room for 64 is enough for 4 characters, so the buffer stays. Assigning a null pointer keeps
    // it too, while the capacity of 2 further down has to grow to 4 + 1.
    target = source;
    EXPECT_STREQ(target.getString(), L"text");
    EXPECT_EQ(target.capacity(), 64u);
    target = target;
    EXPECT_STREQ(target.getString(), L"text");
    target.assign(static_cast<const StrStore *>(nullptr));
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(target.capacity(), 64u);

    StrStore small(0, size_t{2});
    small = source;
    EXPECT_EQ(small.capacity(), 5u);

    StrStore moved(0, 0, 0);
    moved = std::move(small);
    EXPECT_STREQ(moved.getString(), L"text");
    EXPECT_EQ(small.capacity(), 0u);  // NOLINT(bugprone-use-after-move)

    StrStore c(0, 0, 0);
    c.setChar(L'x');
    EXPECT_STREQ(c.getString(), L"x");
    c.setChar(L'y');
    EXPECT_STREQ(c.getString(), L"y");
}

TEST(StrStoreTest, CapacityMembers)
{
    StrStore s(L"abc");
    // The count includes the terminator, so 1 and 0 both mean an empty text, and 40 below leaves
    // 39 fill characters.
    s.setStringLength(1, nullptr);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_NE(s.getStringPtr(), nullptr);
    s.setStringLength(0, nullptr);
    EXPECT_TRUE(s.isEmpty());
    const wchar_t fill = L'-';
    s.setStringLength(40, &fill);
    EXPECT_EQ(s.length(), 39u);
    EXPECT_EQ(s.capacity(), 40u);
    EXPECT_EQ(s.lastChar(), L'-');

    StrStore big(0, size_t{3000});
    big.append(L"abc");
    // A request of 128 leaves the buffer alone, while 100 cuts it to 1024 and the text is lost
    // with it.
    big.unAllocate(128);
    EXPECT_EQ(big.capacity(), 3000u);
    big.unAllocate(100);
    EXPECT_EQ(big.capacity(), 1024u);
    EXPECT_TRUE(big.isEmpty());

    StrStore shrink(L"abc");
    shrink.shrinkToFit();
    EXPECT_EQ(shrink.capacity(), 4u);
    // Once the text is cleared there is nothing to fit, so shrinking gives the buffer up and
    // ensureBuffer() starts again at 32.
    shrink.clear();
    shrink.shrinkToFit();
    EXPECT_EQ(shrink.getStringPtr(), nullptr);
    shrink.ensureBuffer();
    EXPECT_EQ(shrink.capacity(), 32u);
    shrink.clearAndReserve(100);
    EXPECT_EQ(shrink.capacity(), 100u);
    shrink.reserve(50);
    EXPECT_EQ(shrink.capacity(), 100u);
    shrink.freeBuffer();
    EXPECT_EQ(shrink.capacity(), 0u);

    wchar_t *raw = nullptr;
    StrStore written(0, size_t{8});
    raw = written.data();
    raw[0] = L'h';
    raw[1] = L'i';
    raw[2] = 0;
    // Writing through data() bypasses the stored length, so it has to be recounted up to the
    // terminator at index 2.
    written.recomputeLength();
    EXPECT_EQ(written.length(), 2u);
}

TEST(StrStoreTest, FailedAllocationThrowsAndEmptiesTheString)
{
    StrStore s(L"abc");
    try {
        // No allocator can supply this size. The failed reserve loses the old text and buffer, and
        // the exception text names the method.
        s.reserve(SIZE_MAX / 2);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"StrStore::reserve()");
        EXPECT_STREQ(e.getName(), L"Exception");
    }
    EXPECT_EQ(s.capacity(), 0u);
    EXPECT_TRUE(s.isEmpty());

    // The set rule keeps the old text.
    StrStore kept(L"abc");
    EXPECT_THROW(kept.setStringLength(SIZE_MAX / 2, nullptr), EOutOfMemoryError);
    EXPECT_STREQ(kept.getString(), L"abc");
}

TEST(StrStoreTest, TruncateWithEllipsis)
{
    const wchar_t *text = L"abcdefghijklmno";  // 15 characters
    // The sign picks the side that is kept, and the size is the total including the dots: 10 is 7
    // characters and 3 dots. At 3 there is no room for both, so the dots are left out, and -3
    // gives the first characters as well.
    struct Case {
        int64_t limit;
        const wchar_t *expected;
    } cases[] = {{10, L"abcdefg..."}, {-10, L"...ijklmno"}, {3, L"abc"},  {-3, L"abc"},  {15, text}, {-15, text},
                 {99, text},          {-99, text},          {4, L"a..."}, {-4, L"...o"}, {0, L""}};
    for (const Case &c : cases) {
        StrStore s(text);
        s.truncateWithEllipsis(c.limit);
        EXPECT_STREQ(s.getString(), c.expected) << c.limit;
    }
}

TEST(StrStoreTest, Utf8InputIsStrict)
{
    StrStore s(0, 0, 0);
    // A byte order mark is kept as the character 0xFEFF and counted in the result. The literal is
    // split because A is a hex digit and would otherwise join the last escape.
    EXPECT_EQ(s.setStringA("\xEF\xBB\xBF"
                           "A"),
              2);
    EXPECT_EQ(s.length(), 2u);
    EXPECT_EQ(s.getString()[0], 0xFEFF);
    EXPECT_EQ(s.getString()[1], L'A');

    // These sit at the edges of the valid ranges: the lowest three-byte and four-byte values, the
    // neighbours of the surrogate block, and the highest code point.
    const char *valid[] = {"a\xC3\xA9",    "\xE0\xA0\x80",     "\xED\x9F\xBF",
                           "\xEE\x80\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"};
    const wchar_t expected[][3] = {{L'a', 0xE9, 0}, {0x800, 0}, {0xD7FF, 0}, {0xE000, 0}, {0x10000, 0}, {0x10FFFF, 0}};
    for (size_t i = 0; i < std::size(valid); ++i) {
        StrStore v(valid[i]);
        EXPECT_STREQ(v.getString(), expected[i]) << i;
        EXPECT_EQ(toUtf8StdString(v.getString()), valid[i]) << i;
    }

    // Covers stray bytes, cut sequences, forms longer than needed such as C0 80, a surrogate (ED
    // A0 80) and values above 0x10FFFF.
    const char *invalid[] = {"\xFF",
                             "\x80",
                             "a\xC3",
                             "\xC3\x28",
                             "\xC0\x80",
                             "\xC1\xBF",
                             "\xE0\x80\x80",
                             "\xED\xA0\x80",
                             "\xF0\x80\x80\x80",
                             "\xF4\x90\x80\x80",
                             "\xF5\x80\x80\x80",
                             "\xE2\x82"};
    for (const char *bytes : invalid) {
        StrStore v(L"old");
        EXPECT_EQ(v.setStringA(bytes), -1) << bytes;
        EXPECT_TRUE(v.isEmpty());
        EXPECT_EQ(v.getStringPtr(), nullptr);
    }

    StrStore appended(L"abc");
    // A failed append drops the text that was there before as well.
    appended.appendA("\xFF");
    EXPECT_TRUE(appended.isEmpty());
    EXPECT_EQ(appended.getStringPtr(), nullptr);

    StrStore kept(L"abc");
    kept.appendA(nullptr);
    kept.appendA("xyz", 0);
    // The count is in bytes: 3 takes the two-byte é and the t.
    kept.appendA("\xC3\xA9t\xC3\xA9", 3);
    EXPECT_STREQ(kept.getString(), L"abc\u00E9t");

    StrStore replaced(L"abc");
    // An empty UTF-8 text leaves a null pointer, where L"" set on a default string leaves a
    // readable one.
    replaced.setStringA("", -1);
    EXPECT_EQ(replaced.getStringPtr(), nullptr);
    replaced = "x\xE2\x82\xAC";
    EXPECT_STREQ(replaced.getString(), L"x\u20AC");
    EXPECT_EQ(replaced.setStdStringA(std::string("a\0b", 3)), 3);
    replaced.setStdWString(L"wide");
    EXPECT_STREQ(replaced.getString(), L"wide");
}

TEST(StrStoreTest, Utf8OutputCombinesPairsAndReplacesWhatHasNoForm)
{
    // D835 and DD04 combine to 0x10000 + (0x35 << 10) + 0x104 = 0x1D504. Halves in the wrong order
    // do not combine, so two replacements come out.
    struct Case {
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {L"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
        {std::wstring{wchar_t(0x1F600)}, "\xF0\x9F\x98\x80"},
        {std::wstring{wchar_t(0xD835), wchar_t(0xDD04)}, "\xF0\x9D\x94\x84"},  // a pair held as two units
        {std::wstring{L'x', wchar_t(0xD800), L'y'}, "x\xEF\xBF\xBDy"},
        {std::wstring{wchar_t(0xDC00), wchar_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::wstring{wchar_t(0xD800)}, "\xEF\xBF\xBD"},
        {std::wstring{wchar_t(0x110000), L'z'}, "\xEF\xBF\xBDz"},
        {std::wstring{wchar_t(-5)}, "\xEF\xBF\xBD"},
    };
    for (const Case &c : cases) {
        StrStore s(c.text.c_str());
        EXPECT_EQ(toUtf8StdString(s.getString()), c.utf8);
        std::string out;
        s.getStdStringA(out);
        EXPECT_EQ(out, c.utf8);
        std::unique_ptr<char[]> holder;
        EXPECT_STREQ(s.getStringA(holder), c.utf8.c_str());
    }
    EXPECT_EQ(toUtf8StdString(nullptr), "");
}

TEST(StrStoreTest, GetStringAReusesTheHoldersArray)
{
    StrStore s(L"caf\u00E9");
    std::unique_ptr<char[]> holder;
    const char *first = s.getStringA(holder);
    EXPECT_STREQ(first, "caf\xC3\xA9");
    // A second call with the same text reuses the array. The pointer belongs to the holder and is
    // good only while the holder keeps that array.
    EXPECT_EQ(s.getStringA(holder), first);
    s.setString(L"other");
    const char *second = s.getStringA(holder);
    EXPECT_STREQ(second, "other");
    EXPECT_EQ(holder.get(), second);

    StrStore empty(0, 0, 0);
    EXPECT_STREQ(empty.getStringA(holder), "");
    EXPECT_STREQ(holder.get(), "");
}

TEST(StrStoreTest, WriteLineHelpersWriteUtf8Lines)
{
    testing::internal::CaptureStderr();
    // The two escapes are separate wide characters that are joined on output. A null text writes
    // just the line end.
    writeLineToStderr(L"\u00E9rror \xD83D\xDE00");
    writeLineToStderr(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xC3\xA9rror \xF0\x9F\x98\x80\n\n");

    testing::internal::CaptureStdout();
    writeLineToStdout(L"out \xD800");
    // stdout is buffered, so the line has to be pushed out before the capture is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "out \xEF\xBF\xBD\n");
}
