// The flat name index against a plain map, through its growth, with repeated and empty names.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "rules/lang/FlatNameIndex.h"

namespace {

TEST(FlatNameIndex, AgreesWithAMapThroughGrowth)
{
    FlatNameIndex index;
    std::map<std::wstring, uint32_t> expected;
    std::deque<std::wstring> names;
    EXPECT_EQ(index.find(L"a"), -1);
    for (uint32_t i = 0; i < 600; i++) {
        // Every third name comes again later with another value: the first one stays.
        const std::wstring &name = names.emplace_back(L"n" + std::to_wstring(i % 3 == 2 ? i / 2 : i));
        index.add(name, i);
        expected.emplace(name, i);
        if (i % 97 == 0) {
            for (const auto &[known, value] : expected)
                ASSERT_EQ(index.find(known), static_cast<int64_t>(value)) << i;
        }
    }
    for (const auto &[known, value] : expected) {
        EXPECT_EQ(index.find(known), static_cast<int64_t>(value));
        EXPECT_EQ(index.find(known, FlatNameIndex::hashOf(known)), static_cast<int64_t>(value));
    }
    // Near-misses, asked with their own hash, as a caller that hashes once asks.
    for (const wchar_t *missing : {L"n", L"n6000", L"N1", L"n1 ", L""}) {
        EXPECT_EQ(index.find(missing), -1) << missing;
        EXPECT_EQ(index.find(missing, FlatNameIndex::hashOf(missing)), -1) << missing;
    }
    const std::wstring &empty = names.emplace_back();
    index.add(empty, 7);
    EXPECT_EQ(index.find(L""), 7);
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.find(L"n1"), -1);
}

}  // namespace
