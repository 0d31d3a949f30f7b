/*
 * Checks how an address and a check code become a readable message: the address is quoted, the
 * text for the code follows, and further problems are appended to what the store already holds.
 */
#include "rules/lang/EmailProblems.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"
#include "rules/lang/VarStore.h"

namespace {

TEST(EmailProblems, TextsFollowTheQuotedAddressJoinedWithCommas)
{
    VarStore details;
    // The first message replaces this number; only a store that already holds a string is extended
    // with ", ".
    details.setInt(static_cast<int64_t>(7));  // not a string yet
    int32_t isError = -1;
    describeEmailCheckResult(details, StrStore(L" a@b.com"), -14, &isError);
    EXPECT_EQ(isError, 0);
    EXPECT_STREQ(details.getText(), L"\" a@b.com\" starts with whitespace (space or tab)");
    describeEmailCheckResult(details, StrStore(L"@b.com"), -3, &isError);
    EXPECT_EQ(isError, 1);
    EXPECT_STREQ(details.getText(), L"\" a@b.com\" starts with whitespace (space or tab), \"@b.com\" starts with '@'");

    VarStore quiet;
    describeEmailCheckResult(quiet, StrStore(L"a@b.com"), 0, &isError);
    EXPECT_EQ(isError, 1);  // a code without text counts as an error
    EXPECT_TRUE(quiet.isUndefined());
    // The error flag is optional, and the text is written without it.
    describeEmailCheckResult(quiet, StrStore(L"x"), -42, nullptr);
    EXPECT_STREQ(quiet.getText(), L"\"x\" contains bad syntax");

    VarStore own;
    appendEmailProblem(own, StrStore(L"a"), L"is odd");
    EXPECT_STREQ(own.getText(), L"\"a\" is odd");
}

}  // namespace
