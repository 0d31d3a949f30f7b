// The block skip of the parser's scans must find exactly what a plain loop finds: at every place
// of a block and of the tail, and never a character that only narrows to one of the set.
#include <gtest/gtest.h>

#include <string>

#include "css/syntax/StyleCharScan.h"

namespace {

size_t plainFind(const std::wstring &text, size_t from)
{
    while (from < text.size() && text[from] != L'{' && text[from] != L'"' && text[from] != L'\\')
        ++from;
    return from;
}

size_t blockFind(const std::wstring &text, size_t from)
{
    return findStyleChar<L'{', L'"', L'\\'>(text.data(), from, text.size());
}

TEST(StyleCharScan, FindsWhatAPlainLoopFinds)
{
    // Fillers that narrow to a character of the set, or to 0 or 255, are not it.
    const wchar_t fillers[] = {L'a', L'{' + 0x100, L'"' + 0x10000, static_cast<wchar_t>(-1), L'\xff',
                               0,    L'}',         L'\x10FFFF'};
    for (const wchar_t filler : fillers) {
        for (size_t length : {0, 1, 15, 16, 17, 33, 48}) {
            const std::wstring plain(length, filler);
            EXPECT_EQ(blockFind(plain, 0), length) << int(filler) << " " << length;
            for (size_t at = 0; at < length; ++at) {
                for (const wchar_t hit : {L'{', L'"', L'\\'}) {
                    std::wstring text = plain;
                    text[at] = hit;
                    for (size_t from : {size_t{0}, at / 2, at, at + 1}) {
                        if (from > length)
                            continue;
                        ASSERT_EQ(blockFind(text, from), plainFind(text, from))
                            << int(filler) << " " << length << " " << at << " " << from;
                    }
                }
            }
        }
    }
}

TEST(StyleCharScan, NeverLooksPastTheLimit)
{
    // A whole block of sixteen lies behind the limit, with the '{' in it.
    const std::wstring text = L"abcdefghijklmnopqrstuvwxyz{abcdefghijklmnopqrstuvwxyz";
    for (size_t limit : {size_t{0}, size_t{3}, size_t{16}, size_t{20}, size_t{26}})
        EXPECT_EQ(findStyleChar<L'{'>(text.data(), 0, limit), limit);
    EXPECT_EQ(findStyleChar<L'{'>(text.data(), 0, 27), 26u);
    EXPECT_EQ(findStyleChar<L'{'>(text.data(), 30, 26), 26u);  // a start behind the limit
}

bool isAsciiNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
}

TEST(StyleCharScan, NameSkipStopsAtTheFirstOtherCharacter)
{
    // The edges of each range, and characters that narrow to a name character, to 0 or to 255.
    const wchar_t names[] = {L'a', L'z', L'A', L'Z', L'0', L'9', L'-', L'_'};
    const wchar_t others[] = {L'`', L'{', L'@', L'[',         L'/',           L':', L' ',
                              0,    0xe9, 0xa0, L'a' + 0x100, L'-' + 0x10000, -1,   0x10FFFF};
    for (const wchar_t name : names) {
        for (size_t length : {0, 1, 15, 16, 17, 33, 48}) {
            const std::wstring run(length, name);
            EXPECT_EQ(skipAsciiNameChars(run.data(), 0, length), length) << int(name) << " " << length;
            for (size_t at = 0; at < length; ++at) {
                for (const wchar_t other : others) {
                    std::wstring text = run;
                    text[at] = other;
                    for (size_t from : {size_t{0}, at / 2, at, at + 1}) {
                        size_t expected = from;
                        while (expected < length && isAsciiNameChar(text[expected]))
                            ++expected;
                        ASSERT_EQ(skipAsciiNameChars(text.data(), from, length), expected)
                            << int(name) << " " << int(other) << " " << length << " " << at << " " << from;
                    }
                }
            }
        }
    }
    // Never past the limit, with name characters behind it.
    const std::wstring text = L"abcdefghijklmnopqrstuvwxyz-abcdefghijklmnopqrstuvwxyz";
    for (size_t limit : {size_t{0}, size_t{3}, size_t{16}, size_t{20}, size_t{26}})
        EXPECT_EQ(skipAsciiNameChars(text.data(), 0, limit), limit);
    EXPECT_EQ(skipAsciiNameChars(text.data(), 30, 26), 26u);
}

size_t plainBreaks(const std::wstring &text, size_t from, size_t limit)
{
    size_t count = 0;
    bool space = false;
    for (size_t i = from; i < limit; ++i) {
        const wchar_t c = text[i];
        const bool isSpace = c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
        if (c == L'(' || c == L',' || (isSpace && !space))
            ++count;
        space = isSpace;
    }
    return count;
}

TEST(StyleCharScan, BreakCountAgreesWithAPlainLoop)
{
    // Runs of spaces across a block's edge count once; a vertical tab and characters that only
    // narrow to a counted one are no breaks.
    const std::wstring texts[] = {
        L"",
        L"calc(1px + 2px)",
        L"rgb(0,0,0)   ,\t\n\r\f(",
        std::wstring(15, L'a') + L"  " + std::wstring(14, L'b') + L"\t\n" + std::wstring(15, L'c') + L" ",
        std::wstring(16, L' ') + std::wstring(16, L'\n') + L"x" + std::wstring(17, L',') + std::wstring(16, L'('),
        std::wstring(20, L'\v') + std::wstring(1, L'(' + 0x100) + std::wstring(1, L' ' + 0x10000) +
            std::wstring(1, static_cast<wchar_t>(-1)) + std::wstring(1, L'\xa0') + std::wstring(12, L',' + 0x100) +
            L" a ( b , c",
    };
    for (const std::wstring &text : texts)
        for (size_t from = 0; from <= text.size(); ++from)
            for (size_t limit : {from, from + 1, from + 16, from + 17, text.size()}) {
                if (limit > text.size())
                    continue;
                ASSERT_EQ(countStyleBreaks(text.data() + from, text.data() + limit), plainBreaks(text, from, limit))
                    << from << " " << limit << " of " << text.size();
            }
}

}  // namespace
