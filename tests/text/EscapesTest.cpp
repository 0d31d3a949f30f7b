/*
 * Pins down the escaping and unescaping of JSON, backslash, CSS and percent forms, the Base64
 * check and CSV quoting. Tables of cases go through one routine at a time, and the text, return
 * value and end position are compared. Some routines rewrite their StrStore in place, so those
 * loops build a fresh store for each case. Others write to an output the caller passes in, and
 * there the returned pointer or reference matters as well as the text.
 */
#include "text/Escapes.h"

#include <string>

#include <gtest/gtest.h>

#include "core/ErrorStore.h"
#include "core/StrStore.h"

namespace {

// Takes the stored length instead of stopping at the first NUL, so a wrong length shows up in a
// comparison.
std::wstring textOf(const StrStore &s)
{
    return std::wstring(s.getString(), s.length());
}

}  // namespace

TEST(EscapesTest, JsonOutput)
{
    StrStore s(L"a\tb\\c\"/\n\x01");
    escapeJson(s);
    EXPECT_EQ(textOf(s), L"a\\tb\\\\c\\\"\\/\\n\x01");
    // The control character \x01 does not count as something to escape, so this text must keep its
    // very buffer, which the pointer comparison proves.
    StrStore untouched(L"plain \x01");
    const wchar_t *buffer = untouched.getString();
    escapeJson(untouched);
    EXPECT_EQ(untouched.getString(), buffer);

    StrStore quoted(L"x=");
    // Appends after the text already there and adds the enclosing quotes. Unlike escapeJson it
    // leaves the slash alone.
    quoted.appendJsonQuoted(L"a\t\"/\\");
    EXPECT_EQ(textOf(quoted), L"x=\"a\\t\\\"/\\\\\"");
    StrStore empty;
    empty.appendJsonQuoted(nullptr);
    EXPECT_EQ(textOf(empty), L"\"\"");
}

TEST(EscapesTest, ReadJsonString)
{
    struct Case {
        const wchar_t *text;
        // False passes a null output. That also changes the verdict on an unknown escape: \q is
        // kept as two characters with an output, but is an error without one.
        bool withOut;
        uint32_t options;
        bool result;
        std::wstring out;
        int endOffset;  // -1: null
        // 0x1 is expected where the string breaks off at a raw line break, at \x85 or at the end
        // of the text, 0x2 where an escape is bad. A missing opening quote gives false with no
        // error bit and a null end.
        uint32_t errors;
    };
    const Case cases[] = {
        {L"\"a\\u0041\" x", true, 0, true, L"aA", 9, 0},
        {L"  \"\\n\\/\\\"\"", true, 0, true, L"\n/\"", 10, 0},
        {L"\"\\uD83D\\uDE00\"", true, 0, true, L"\xD83D\xDE00", 14, 0},
        {L"\"a\nb\"", true, 0, false, L"a", 2, 0x1},
        {L"\"ab", true, 0, false, L"ab", 3, 0x1},
        {L"\"a\x85\"", true, 0, false, L"a", 2, 0x1},
        {L"\"\\q\"", true, 0, true, L"\\q", 4, 0},
        {L"\"\\q\"", true, 1, false, L"", 1, 0x2},
        {L"\"\\q\"", false, 0, false, L"", 1, 0x2},
        {L"\"\\u12\"", true, 0, false, L"", 1, 0x2},
        {L"x\"a\"", true, 0, false, L"", -1, 0},
    };
    for (const Case &c : cases) {
        // The starting values differ from the expected ones, so a result of empty text, a null end
        // or zero errors proves that the call wrote it.
        StrStore out(L"old");
        const wchar_t *end = c.text;
        uint32_t errors = 99;
        bool result = readJsonString(c.withOut ? &out : nullptr, c.text, &end, &errors, c.options);
        EXPECT_EQ(result, c.result) << c.text;
        if (c.withOut) {
            EXPECT_EQ(textOf(out), c.out) << c.text;
        }
        EXPECT_EQ(end, c.endOffset < 0 ? nullptr : c.text + c.endOffset) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
    EXPECT_FALSE(readJsonString(nullptr, nullptr, nullptr, nullptr, 0));
}

TEST(EscapesTest, Backslashes)
{
    struct Case {
        int32_t mode;
        const wchar_t *text;
        std::wstring out;
    };
    // clang-format off
    const Case cases[] = {
        {0, L"\\\\nx", L"\\nx"},
        {0, L"a\\tb\\\"c\\'d\\a", L"a\tb\"c'd\x07"},
        {0, L"\\q\\n", L"\\q\n"},
        {0, L"end\\", L"end\\"},
        {1, L"\\n\\'\\\\", L"\\n'\\"},
    };
    // clang-format on
    for (const Case &c : cases) {
        StrStore s(c.text);
        unescapeBackslashes(s, c.mode);
        EXPECT_EQ(textOf(s), c.out) << c.text;
    }
}

TEST(EscapesTest, CssEscapes)
{
    // The blank after the hex digits belongs to the escape: \41 fills offsets 0 to 2, the blank is
    // 3, and reading goes on at 4.
    const wchar_t *text = L"\\41 B";
    const wchar_t *after = nullptr;
    EXPECT_EQ(readCssEscape(text, &after), 0x41u);
    EXPECT_EQ(after, text + 4);
    // At most six hex digits are taken. Here they are 000004, which leaves the final 1 as ordinary
    // text at offset 7.
    const wchar_t *six = L"\\0000041";
    EXPECT_EQ(readCssEscape(six, &after), 0x4u);
    EXPECT_EQ(after, six + 7);
    const wchar_t *crlf = L"\\41\r\nx";
    readCssEscape(crlf, &after);
    EXPECT_EQ(after, crlf + 4);
    const wchar_t *lone = L"\\";
    EXPECT_EQ(readCssEscape(lone, &after), 0xFFFDu);
    EXPECT_EQ(after, lone + 1);
    // 0x110000 is one past the last Unicode code point and comes back unclamped, so range checking
    // is left to the caller.
    const wchar_t *big = L"\\110000";
    EXPECT_EQ(readCssEscape(big, nullptr), 0x110000u);
    const wchar_t *plain = L"\\:x";
    EXPECT_EQ(readCssEscape(plain, &after), uint32_t(L':'));
    EXPECT_EQ(after, plain + 2);

    uint32_t codePoint = 0;
    // A backslash before a line feed or at the end of the text is no escape here, although
    // readCssEscape answers the lone backslash with U+FFFD.
    EXPECT_FALSE(tryReadCssEscape(L"\\\n", &after, &codePoint));
    EXPECT_FALSE(tryReadCssEscape(L"\\", &after, &codePoint));
    EXPECT_TRUE(tryReadCssEscape(L"\\26 x", &after, &codePoint));
    EXPECT_EQ(codePoint, 0x26u);

    // \62 and its blank become b, \0 and its blank vanish, and the two backslashes that start no
    // escape stay.
    StrStore s(L"a\\62 c\\0 d\\\ne\\");
    decodeCssEscapes(s);
    EXPECT_EQ(textOf(s), L"abcd\\\ne\\");
}

TEST(EscapesTest, UrlDecode)
{
    struct Case {
        const wchar_t *text;
        // 0x01 keeps a plus sign as it is. 0x04 makes decoding all or nothing, so one bad escape
        // leaves the whole text unchanged. 0x10 separates the two QU%20JD cases: with it the blank
        // is decoded, without it the text is refused.
        uint32_t options;
        std::wstring out;
        // The meaning depends on the options. Without 0x04, 0 means decoded and 1 means nothing
        // was decoded. With 0x04, 1 means the text was accepted, even if it needed no decoding,
        // and 0 that it was refused. A successful decode with 0x02 gives 2.
        int64_t result;
    };
    const Case cases[] = {
        {L"a%20b+c", 0, L"a b c", 0},
        {L"a%20b+c", 0x01, L"a b+c", 0},
        {L"a%20b+c", 0x02, L"a b c", 2},
        {L"100%", 0, L"100%", 1},
        {L"plain", 0, L"plain", 1},
        {L"plain", 0x04, L"plain", 1},
        {L"%E2%82%AC", 0, L"\u20AC", 0},
        {L"%zz%41", 0, L"%zzA", 0},
        {L"%zz%41", 0x04, L"%zz%41", 0},
        {L"%00x%41", 0, L"%00xA", 0},
        {L"%41%42", 0x05, L"AB", 1},
        {L"\u65E5%41", 0x05, L"\u65E5%41", 0},
        {L"UUJD%3D%3D", 0x1D, L"UUJD==", 1},
        {L"QU%20JD", 0x1D, L"QU JD", 1},
        {L"QU%20JD", 0x0D, L"QU%20JD", 0},
        {L"QU%2AJD", 0x1D, L"QU%2AJD", 0},
        // Characters that need no decoding keep their meaning; a pair comes back as one code point.
        {L"caf\u00E9%20\u65E5\xD835\xDD04", 0, L"caf\u00E9 \u65E5\U0001D504", 0},
        // Decoded bytes that are not UTF-8 leave the text as it was.
        {L"%E9", 0, L"%E9", 1},
        {L"%E9", 0x04, L"%E9", 0},
        {L"%E9", 0x02, L"%E9", 0},
    };
    for (const Case &c : cases) {
        StrStore s(c.text);
        EXPECT_EQ(urlDecode(s, c.options), c.result) << c.text << " " << c.options;
        EXPECT_EQ(textOf(s), c.out) << c.text << " " << c.options;
    }
    // The bad ones are %4 followed by a percent sign, %zz, and the last percent sign with nothing
    // after it; %41 is good.
    EXPECT_EQ(StrStore(L"%4%zz%41%").countBadPercentEscapes(), 3);
}

TEST(EscapesTest, UrlEncode)
{
    // One output serves the whole test, so leftovers of an earlier call would show in the next
    // comparison.
    StrStore out;
    EXPECT_EQ(textOf(urlEncode(out, L"a b/\u00E9", 0)), L"a+b%2F%C3%A9");
    EXPECT_EQ(textOf(urlEncode(out, L"a b/\u00E9", 1)), L"a%20b%2F%C3%A9");
    EXPECT_EQ(textOf(urlEncode(out, L"-_.~Az09", 0)), L"-_.~Az09");
    // A lone surrogate is written as U+FFFD instead of failing.
    EXPECT_EQ(textOf(urlEncode(out, L"\xD800", 0)), L"%EF%BF%BD");
    // A surrogate pair is joined into one code point before encoding, giving four bytes and not
    // two groups of three.
    EXPECT_EQ(textOf(urlEncode(out, L"\xD835\xDD04", 0)), L"%F0%9D%94%84");
    EXPECT_TRUE(urlEncode(out, nullptr, 0).isEmpty());
    const StrStore source(L"x y");
    EXPECT_EQ(textOf(urlEncode(out, source.getString(), 1)), L"x%20y");
}

TEST(EscapesTest, Base64Form)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool valid;
        // Empty for a valid text. The length is judged without the whitespace when option 1 is
        // set, so "QU J" counts as 3.
        const wchar_t *problem;
    };
    const Case cases[] = {
        {L"QUJD", 0, true, L""},
        {L"", 0, true, L""},
        {L"QUJ", 0, false, L"base64 string length is 3 but it must be a multiple of 4"},
        {L"QQ==", 0, true, L""},
        {L"Q===", 0, false, L"invalid base64 string"},
        {L"QQ=A", 0, false, L"invalid base64 string"},
        {L"Q-_A", 0, false, L"invalid base64 string"},
        {L"QU JD", 1, true, L""},
        {L"QU J", 1, false, L"base64 string length (excluding whitespace) is 3 but it must be a multiple of 4"},
        {L"QU JD", 0, false, L"base64 string length is 5 but it must be a multiple of 4"},
    };
    for (const Case &c : cases) {
        ErrorStore errors;
        EXPECT_EQ(checkBase64(StrStore(c.text), &errors, c.options), c.valid) << c.text;
        StrStore problem;
        errors.getText(problem);
        EXPECT_EQ(textOf(problem), c.problem) << c.text;
        // The verdict must not depend on whether the caller wants the message.
        EXPECT_EQ(checkBase64(StrStore(c.text), nullptr, c.options), c.valid) << c.text;
    }
}

TEST(EscapesTest, CsvQuote)
{
    StrStore out;
    StrStore plain(L"abc");
    // Text without quotes is not copied: the input pointer itself comes back, so a caller has to
    // use the returned pointer and not read out.
    EXPECT_EQ(csvQuote(out, &plain), &plain);
    EXPECT_EQ(csvQuote(out, nullptr), nullptr);
    StrStore quoted(L"say \"hi\"");
    EXPECT_EQ(csvQuote(out, &quoted), &out);
    // Inner quotes are doubled, but the enclosing pair is left for the caller to add.
    EXPECT_EQ(textOf(out), L"say \"\"hi\"\"");
}
