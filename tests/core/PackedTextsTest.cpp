/*
 * Packs lists of wide strings into one character array at compile time and reads them back through
 * light views. A view finds words by position or by row and column, so empty words must keep their
 * places.
 */
#include "core/PackedTexts.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

constexpr const wchar_t *const kWords[] = {L"alpha", L"", L"b", L"gamma", L""};
constexpr auto kPackedWords = packTexts<kWords>();
constexpr WordListView kWordView = kPackedWords.words();

constexpr const wchar_t *const kRows[][2] = {{L"one", L"1"}, {L"", nullptr}, {L"three", L"3 3"}};
constexpr auto kPackedRows = packTexts<kRows>();
constexpr TextTableView<2> kRowView = kPackedRows.table<2>();

TEST(PackedTexts, WordListKeepsEveryWordInPlaceAndEndsWithTheEmptyOne)
{
    static_assert(kWordView.size() == 4);
    // Each word takes its length plus a terminator: 6 + 1 + 2 + 6 + 1 = 16 characters.
    static_assert(sizeof kPackedWords.text / sizeof(wchar_t) == (5 + 1) + (0 + 1) + (1 + 1) + (5 + 1) + (0 + 1));
    const wchar_t *const expected[] = {L"alpha", L"", L"b", L"gamma", L""};
    // Runs one past size() on purpose, to read the closing empty word that the size leaves out.
    for (size_t i = 0; i <= kWordView.size(); ++i)
        EXPECT_STREQ(kWordView[i], expected[i]) << i;
    // An empty word inside the list is a word of its own, not the end.
    EXPECT_NE(kWordView[1], kWordView[4]);
}

TEST(PackedTexts, TableReadsRowsByColumnAndPacksNullAsEmpty)
{
    // The empty first cell of the middle row does not end the table.
    static_assert(kRowView.size() == 3);
    struct Case {
        size_t row;
        size_t column;
        const wchar_t *text;
    };
    const Case cases[] = {{0, 0, L"one"}, {0, 1, L"1"}, {1, 0, L""}, {1, 1, L""}, {2, 0, L"three"}, {2, 1, L"3 3"}};
    for (const Case &c : cases)
        EXPECT_STREQ(kRowView.at(c.row, c.column), c.text) << c.row << " " << c.column;
}

}  // namespace
