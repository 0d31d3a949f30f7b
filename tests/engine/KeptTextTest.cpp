#include "core/KeptText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A text composed while others are (a message made from an event during another's making) has a
// buffer of its own, also past the kept ones; every one keeps what was written into it, and the
// rooms serve again once their holders are gone.
TEST(KeptText, NestedTextsKeepTheirOwnCharacters)
{
    for (int round = 0; round < 2; round++) {
        std::vector<std::unique_ptr<KeptText>> held;
        for (int i = 0; i < 7; i++) {
            held.push_back(std::make_unique<KeptText>());
            EXPECT_TRUE(held.back()->text.isEmpty());
            // A long text in the first room, which lets its room go at the end.
            held.back()->text.append(i == 0 ? std::wstring(5000, L'x').c_str() : L"text ");
            held.back()->text.appendInt(i);
        }
        for (int i = 0; i < 7; i++) {
            const std::wstring expected =
                (i == 0 ? std::wstring(5000, L'x') : std::wstring(L"text ")) + std::to_wstring(i);
            EXPECT_EQ(std::wstring(held[static_cast<size_t>(i)]->text.getString()), expected) << i;
        }
        while (!held.empty())
            held.pop_back();
    }
}

}  // namespace
