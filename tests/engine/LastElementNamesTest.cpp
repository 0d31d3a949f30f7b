// The last element of each name, as written and in lower case, over blocks of key text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tags/LastElementNames.h"

namespace {

// Stand-ins for elements: the tables keep the pointers and never read through them.
ZrNodeClass *element(uintptr_t n)
{
    return reinterpret_cast<ZrNodeClass *>(n * 16);
}

void record(LastElementNames &names, const std::wstring &name, ZrNodeClass *node)
{
    names.node(names.entryOf(name)) = node;
}

TEST(LastElementNames, ExactTableTellsSpellingsApartAndFoldedTableJoinsThem)
{
    LastElementNames exact(false), folded(true);
    struct Case {
        const wchar_t *name;
        uintptr_t node;
    };
    for (const Case &c : {Case{L"DIV", 1}, Case{L"div", 2}, Case{L"Div", 3}, Case{L"p", 4}, Case{L"\u00C9m", 5}}) {
        record(exact, c.name, element(c.node));
        record(folded, c.name, element(c.node));
    }
    EXPECT_EQ(exact.find(L"DIV"), element(1));
    EXPECT_EQ(exact.find(L"div"), element(2));
    EXPECT_EQ(exact.find(L"dIV"), nullptr);
    EXPECT_EQ(folded.find(L"dIV"), element(3));
    EXPECT_EQ(folded.find(L"P"), element(4));
    // Only ASCII letters fold: an upper-case letter beyond them is another name.
    EXPECT_EQ(folded.find(L"\u00C9M"), element(5));
    EXPECT_EQ(folded.find(L"\u00E9m"), nullptr);
    EXPECT_EQ(exact.key(exact.entryOf(L"Div")), L"Div");
    EXPECT_EQ(folded.key(folded.entryOf(L"Div")), L"div");
}

// Many names, one longer than a block and one empty: every key stays where it was put while
// later blocks are added, and an entry keeps its number.
TEST(LastElementNames, KeysSurviveNewBlocksAndClearForgetsThem)
{
    LastElementNames names(true);
    std::vector<std::wstring> written;
    for (int i = 0; i < 400; i++)
        written.push_back(L"x-" + std::wstring(static_cast<size_t>(i % 37), L'A') + std::to_wstring(i));
    written.push_back(std::wstring(1000, L'Q'));
    written.push_back(L"");
    std::vector<uint32_t> entries;
    for (size_t i = 0; i < written.size(); i++) {
        entries.push_back(names.entryOf(written[i]));
        names.node(entries.back()) = element(i + 1);
    }
    for (size_t i = 0; i < written.size(); i++) {
        std::wstring lower = written[i];
        for (wchar_t &c : lower)
            c = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
        EXPECT_EQ(names.find(written[i]), element(i + 1)) << i;
        EXPECT_EQ(names.key(entries[i]), lower) << i;
        EXPECT_EQ(names.entryOf(lower), entries[i]) << i;
    }
    names.clear();
    EXPECT_EQ(names.find(written[0]), nullptr);
    EXPECT_EQ(names.find(L""), nullptr);
    record(names, L"ABC", element(7));
    EXPECT_EQ(names.find(L"abc"), element(7));
}

}  // namespace
