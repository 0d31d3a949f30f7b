/*
 * Puts one unusual unit at every position of short letter runs and checks that neither appendUtf8
 * nor narrowAsciiRun depends on where it stands. The first test takes the same text appended piece
 * by piece as its reference, so it proves that both routes agree, not that the bytes themselves
 * are right. The second compares the run length and the output buffer with values worked out from
 * the position.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bytes of the pieces appended one by one: pieces shorter than eight characters.
std::string piecewise(const std::vector<std::wstring> &pieces, const std::string &before)
{
    std::string out = before;
    for (const std::wstring &piece : pieces)
        appendUtf8(out, piece.data(), piece.size());
    return out;
}

}  // namespace

TEST(Utf8, AnyCharacterGivesTheSameBytesWhereverItStandsInAnAsciiRun)
{
    // The values lie around the borders of the encoding, such as 0x7F and 0x80, or outside valid
    // characters. The surrogate pair stays one piece, because appending its halves separately
    // would present two lone surrogates.
    const std::wstring odd[] = {
        std::wstring(1, wchar_t(0x7F)),
        std::wstring(1, wchar_t(0x80)),
        std::wstring(1, wchar_t(0xE9)),
        std::wstring(1, wchar_t(0x20AC)),
        std::wstring(1, wchar_t(0x1F600)),
        std::wstring(1, wchar_t(0xD800)),
        std::wstring(1, wchar_t(0xDE00)),
        std::wstring(1, wchar_t(0x110000)),
        std::wstring(1, wchar_t(-1)),
        std::wstring(1, wchar_t(0)),
        std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)},
    };
    for (const std::wstring &character : odd) {
        // Lengths up to 19 cover two full blocks of eight and a remainder of three.
        for (size_t length = 0; length <= 19; length++) {
            for (size_t at = 0; at <= length; at++) {
                std::vector<std::wstring> pieces;
                std::wstring text;
                for (size_t i = 0; i < length; i++) {
                    if (i == at) {
                        pieces.push_back(character);
                        text += character;
                    }
                    const std::wstring letter(1, wchar_t(L'a' + i % 26));
                    pieces.push_back(letter);
                    text += letter;
                }
                // The inner loop ends before this position, so a character after the last letter
                // is added here.
                if (at == length) {
                    pieces.push_back(character);
                    text += character;
                }
                // Starting from three existing bytes shows that the call appends and leaves
                // earlier output alone.
                std::string out = "x\xC3\xA9";
                appendUtf8(out, text.data(), text.size());
                EXPECT_EQ(out, piecewise(pieces, "x\xC3\xA9")) << std::hex << unsigned(character[0]) << " " << at;
            }
        }
    }
}

// The run stops at the first unit below its lowest or past ASCII, wherever it stands in the
// blocks of eight, and writes only the units before it.
TEST(Utf8, AnAsciiRunStopsAtItsFirstOtherUnit)
{
    struct Case {
        wchar_t unit;
        wchar_t lowest;
        bool inRun;
    } cases[] = {
        {L'\x1', 0x20, false}, {L'\t', 0x20, false},  {L' ', 0x20, true},  {L'\x7F', 0x20, true},
        {L'\x1', 0, true},     {wchar_t(0), 0, true}, {L'\x80', 0, false}, {wchar_t(-1), 0, false},
    };
    for (const Case &c : cases) {
        for (size_t length = 1; length <= 19; length++) {
            for (size_t at = 0; at < length; at++) {
                std::wstring text(length, L'q');
                text[at] = c.unit;
                // The filler reveals any write beyond the reported run.
                std::string out(length, '#');
                const size_t run = narrowAsciiRun(text.data(), text.size(), out.data(), c.lowest);
                // A tab at position 9 of 12 with lowest 0x20 gives 9, while a space there gives
                // 12.
                ASSERT_EQ(run, c.inRun ? length : at) << std::hex << unsigned(c.unit) << " " << at;
                EXPECT_EQ(out.substr(0, run), std::string(text.begin(), text.begin() + run));
                EXPECT_EQ(out.substr(run), std::string(length - run, '#'));
            }
        }
    }
}
