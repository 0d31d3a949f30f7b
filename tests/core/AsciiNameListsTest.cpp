#include <gtest/gtest.h>

#include "core/AsciiNameLists.h"

TEST(AsciiNameLists, AListFindsWholeNamesIgnoringOnlyAsciiCase)
{
    const wchar_t *const names[] = {L"input", L"select", L"textarea", nullptr};
    const struct {
        const wchar_t *name;
        bool found;
    } cases[] = {
        {L"input", true},
        {L"INPUT", true},
        {L"TextArea", true},
        {L"inputs", false},
        {L"inpu", false},
        {L"", false},
        {nullptr, false},
        // Only A to Z fold: a capital I with a dot, which some locales lower to i, is another letter.
        {L"\x0130NPUT", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isInListAsciiNoCase(names, c.name), c.found) << (c.name != nullptr ? c.name : L"(null)");
    const wchar_t *const empty[] = {nullptr};
    EXPECT_FALSE(isInListAsciiNoCase(empty, L"input"));
    EXPECT_FALSE(isInListAsciiNoCase(nullptr, L"input"));
}
