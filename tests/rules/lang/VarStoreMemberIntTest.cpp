// Reading one integer member of a keyed array, as checkers read "checkmsgtype".
#include <gtest/gtest.h>

#include "rules/lang/VarStore.h"

namespace {

TEST(VarStoreMemberInt, KeyedMembersOnlyWithTheExactKey)
{
    VarStore details;
    details.setArrayElementInt(16, L"checkmsgtype", 12);
    details.getArrayElementByName(L"checkmsgtext", 12)->setWcs(L"a problem");
    int32_t kind = -5;
    EXPECT_TRUE(details.getMemberInt(&kind, L"checkmsgtype", 0));
    EXPECT_EQ(kind, 16);
    kind = -5;
    EXPECT_TRUE(details.getMemberInt(&kind, L"checkmsgtypeXX", 12));  // the length given counts
    EXPECT_EQ(kind, 16);
    kind = -5;
    EXPECT_FALSE(details.getMemberInt(&kind, L"CheckMsgType", 0));
    EXPECT_FALSE(details.getMemberInt(&kind, L"checkmsg", 0));
    EXPECT_EQ(kind, -5);
    // A text member reads as its number.
    details.getArrayElementByName(L"n", 1)->setWcs(L"42");
    EXPECT_TRUE(details.getMemberInt(&kind, L"n", 0));
    EXPECT_EQ(kind, 42);

    VarStore text;
    text.setWcs(L"checkmsgtype");
    EXPECT_FALSE(text.getMemberInt(&kind, L"checkmsgtype", 0));
    VarStore undefined;
    EXPECT_FALSE(undefined.getMemberInt(&kind, L"checkmsgtype", 0));
    EXPECT_EQ(kind, 42);
}

}  // namespace
