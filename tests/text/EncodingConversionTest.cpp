/*
 * Checks how bytes become text in a StrStore, and how EncodingSpec picks the character set. The
 * conversions share one contract: a result of zero or more is the length of the whole store
 * afterwards, -1 means ill-formed UTF-8, -2 means no usable converter, and both failures empty the
 * store. In the last argument, 1 asks UTF-8 input to be appended and 2 keeps a byte order mark.
 * Many checks reuse the store left by the call before, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"
#include "text/CodePages.h"
#include "text/TextEncoding.h"

namespace {

std::wstring textOf(const StrStore &s)
{
    return std::wstring(s.getString(), s.length());
}

TEST(SetFromUtf8, ByteOrderMarkIsSkippedUnlessKept)
{
    StrStore s;
    EXPECT_EQ(setFromUtf8(s, "\xEF\xBB\xBF\x41", 4, 0), 1);
    EXPECT_EQ(textOf(s), L"A");
    // Input that is only a mark is empty text, not an error.
    EXPECT_EQ(setFromUtf8(s, "\xEF\xBB\xBF", 3, 0), 0);
    EXPECT_EQ(textOf(s), L"");
    // The kept mark becomes the character U+FEFF and counts towards the length, hence 2.
    EXPECT_EQ(setFromUtf8(s, "\xEF\xBB\xBF\x41", 4, 2), 2);
    EXPECT_EQ(textOf(s), L"\uFEFFA");
    // The mark is skipped whatever the character set says.
    EXPECT_EQ(setFromCodePage(s, "\xEF\xBB\xBF\xE9", 4, 1252, 0), 1);
    EXPECT_EQ(textOf(s), L"\u00E9");
}

TEST(SetFromUtf8, IllFormedInputEmptiesEvenWhenAppending)
{
    StrStore s(L"keep");
    // 0xC3 opens a two-byte sequence and 0x28 cannot continue it. The earlier text is lost too, so
    // a caller that appends must not count on it after a failure.
    EXPECT_EQ(setFromUtf8(s, "\xC3\x28", 2, 1), -1);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.getStringPtr(), nullptr);
    s.setString(L"x");
    // These bytes spell 0xD800 (0xD << 12 | 0x20 << 6), a surrogate, which UTF-8 does not allow.
    EXPECT_EQ(setFromUtf8(s, "\xED\xA0\x80", 3, 0), -1);
    EXPECT_EQ(s.getStringPtr(), nullptr);
}

TEST(SetFromUtf8, AppendsAndReplaces)
{
    StrStore s(L"ab");
    // The result is the total length, not the part added: two characters kept, then c, then one
    // for the four-byte sequence.
    EXPECT_EQ(setFromUtf8(s, "c\xF0\x9F\x98\x80", 5, 1), 4);
    EXPECT_EQ(textOf(s), L"abc\U0001F600");
    EXPECT_EQ(setFromUtf8(s, "z", 1, 0), 1);
    EXPECT_EQ(textOf(s), L"z");
    // Nothing to convert: replacing empties, appending keeps.
    EXPECT_EQ(setFromUtf8(s, "q", 0, 1), 1);
    EXPECT_EQ(setFromUtf8(s, nullptr, 4, 0), 0);
    EXPECT_EQ(textOf(s), L"");
    // A large text that shrinks a lot keeps no huge spare buffer.
    std::string big(100000, 'a');
    EXPECT_EQ(setFromUtf8(s, big.data(), static_cast<int64_t>(big.size()), 0), 100000);
    std::string cjk;
    for (int i = 0; i < 30000; ++i)
        cjk += "\xE4\xB8\x80";
    EXPECT_EQ(setFromUtf8(s, cjk.data(), static_cast<int64_t>(cjk.size()), 0), 30000);
    // The 90000 input bytes give 30000 characters, so a buffer sized by bytes, or the one left
    // from the 100000-character text, would exceed this limit.
    EXPECT_LT(s.capacity(), 40000u);
}

TEST(SetFromCodePage, Utf16SkipsItsMarkAndKeepsAlignment)
{
    StrStore s;
    EXPECT_EQ(setFromCodePage(s, "\xFF\xFE\x41\x00\x42\x00", 6, 1200, 0), 2);
    EXPECT_EQ(textOf(s), L"AB");
    // After the mark come 0x0041 and the pair 0xD83D 0xDE00, which joins into one character, so
    // the result is 2.
    EXPECT_EQ(setFromCodePage(s, "\xFE\xFF\x00\x41\xD8\x3D\xDE\x00", 8, 1201, 0), 2);
    EXPECT_EQ(textOf(s), L"A\U0001F600");
    // A lone surrogate is dropped as one unit; the text after it stays intact.
    EXPECT_EQ(setFromCodePage(s, "\x41\x00\x00\xD8\x42\x00\x43\x00", 8, 1200, 0), 3);
    EXPECT_EQ(textOf(s), L"ABC");
    EXPECT_EQ(setFromCodePage(s, "\xDC\x00\x00\x41", 4, 1201, 0), 1);
    EXPECT_EQ(textOf(s), L"A");
}

TEST(SetFromCodePage, UnusableCharacterSets)
{
    StrStore s(L"x");
    for (int cp : {12000, 12001, 65000, 50221, 0, 4242}) {
        SCOPED_TRACE(cp);
        // Refilled each round, so that the null pointer below is the work of this call.
        s.setString(L"x");
        EXPECT_EQ(setFromCodePage(s, "abc", 3, cp, 0), -2);
        EXPECT_EQ(s.getStringPtr(), nullptr);
    }
    EncodingSpec unknown;
    // set takes a name it cannot resolve; the failure shows only on conversion.
    ASSERT_TRUE(unknown.set(-1, StrStore(L"x-no-such-charset")));
    s.setString(L"x");
    EXPECT_EQ(setFromEncoding(s, "abc", 3, unknown, 0), -2);
    EXPECT_EQ(s.getStringPtr(), nullptr);
    EXPECT_EQ(setFromEncoding(s, "abc", 3, EncodingSpec(), 0), -2);
}

TEST(SetFromCodePage, NamedSetsDropBytesThatDoNotConvert)
{
    StrStore s(L"old text that is longer");
    // 0x81 has no mapping in windows-1252; other sets always replace, never append.
    EXPECT_EQ(setFromCodePage(s, "a\x81\x80", 3, 1252, 1), 2);
    EXPECT_EQ(textOf(s), L"a\u20AC");
    // 0xFF is dropped alone and must not take the 0x41 after it along as a second byte.
    EXPECT_EQ(setFromCodePage(s, "\x82\xA0\xFF\x41", 4, 932, 0), 2);
    EXPECT_EQ(textOf(s), L"\u3042A");
    EncodingSpec ebcdic;
    ASSERT_TRUE(ebcdic.set(kNoCodePage, StrStore(L"EBCDIC-US")));
    EXPECT_EQ(setFromEncoding(s, "\xC8\x89", 2, ebcdic, 0), 2);
    EXPECT_EQ(textOf(s), L"Hi");
}

TEST(EncodingSpec, SettersKeepTheirInvariants)
{
    EncodingSpec enc;
    EXPECT_EQ(enc.codePage, -1);
    EXPECT_FALSE(enc.isSet());
    EXPECT_FALSE(enc.set(-99999, StrStore(L"")));
    EXPECT_EQ(enc.codePage, -1);
    // The out-of-range page is stored as -1, and the name alone is enough for set to succeed.
    EXPECT_TRUE(enc.set(-99999, StrStore(L"ANSI_X3.110-1983")));
    EXPECT_EQ(enc.codePage, -1);
    EXPECT_STREQ(enc.charsetName.getString(), L"ANSI_X3.110-1983");
    EXPECT_TRUE(enc.isSet());
    enc.setFlag();
    // Copy construction clears the flags while assignment carries them over, so passing a spec by
    // value loses its flag.
    EncodingSpec copy(enc);
    EXPECT_EQ(copy.flags, 0u);
    EXPECT_STREQ(copy.charsetName.getString(), L"ANSI_X3.110-1983");
    EncodingSpec assigned(5);
    assigned = enc;
    EXPECT_EQ(assigned.flags, 1u);
    // A new code page drops the name and the flags; the same one changes nothing.
    EXPECT_TRUE(enc.set(28591, StrStore(L"ISO-8859-1")));
    EXPECT_EQ(enc.codePage, 28591);
    EXPECT_TRUE(enc.charsetName.isEmpty());
    EXPECT_EQ(enc.flags, 0u);
    enc.setCharsetName(StrStore(L"n"));
    enc.setCodePage(28591);
    EXPECT_STREQ(enc.charsetName.getString(), L"n");
    // Page 0 counts as set, although converting with it gives -2; -1 is the unset value.
    EXPECT_TRUE(EncodingSpec(0).isSet());
    EXPECT_TRUE(EncodingSpec(0).isCodePage(0));
}

TEST(StrStoreEncoding, SmallMembers)
{
    StrStore text;
    EncodingSpec enc(1252);
    appendEncodingSpec(text, enc);
    EXPECT_STREQ(text.getString(), L"1252");
    enc.setCharsetName(StrStore(L"latin"));
    // The text is not cleared first, so the second result follows directly on the 1252 already
    // there.
    appendEncodingSpec(text, enc);
    EXPECT_STREQ(text.getString(), L"12521252 \"latin\"");
    StrStore byName;
    EncodingSpec named;
    named.set(-1, StrStore(L"koi8-ru"));
    appendEncodingSpec(byName, named);
    EXPECT_STREQ(byName.getString(), L"\"koi8-ru\"");

    EXPECT_TRUE(StrStore(L"abc~").isAscii());
    // Empty text answers false, so false does not prove that a non-ASCII character is present.
    EXPECT_FALSE(StrStore(L"").isAscii());
    EXPECT_FALSE(StrStore(L"ab\u00E9").isAscii());
    EXPECT_FALSE(StrStore(L"a\x80").isAscii());

    StrStore list;
    // Null and empty items add neither text nor separator, so the list does not begin with a
    // comma.
    list.appendWithComma(static_cast<const wchar_t *>(nullptr));
    list.appendWithComma(L"");
    list.appendWithComma(L"a");
    list.appendWithComma(L"b");
    EXPECT_STREQ(list.getString(), L"a, b");
}

}  // namespace
