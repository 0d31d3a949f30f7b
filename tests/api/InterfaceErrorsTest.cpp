/*
 * Checks that the error reporters write one line to stderr and hand their first argument straight
 * back as the result. One test walks the built-in reason codes, the other passes the caller's own
 * text. Both capture stderr around the calls and compare the whole output.
 */
#include "api/InterfaceErrors.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(InterfaceErrors, EachReasonHasItsLine)
{
    // Reasons 0 and 7 lie outside 1 to 6, so their line names ZEQError() instead of the function
    // passed in.
    struct Case {
        int32_t reason;
        const char *line;
    } cases[] = {
        {1, "Error in ZEQGetFlag(): bad handle\n"},
        {2, "Error in ZEQGetFlag(): setPointer() failed\n"},
        {3, "Error in ZEQGetFlag(): bad value identifier parameter passed to function\n"},
        {4, "Error in ZEQGetFlag(): bad flag for value identifier parameter passed to function\n"},
        {5, "Error in ZEQGetFlag(): value pointer is nullptr\n"},
        {6, "Error in ZEQGetFlag(): could not allocate needed memory\n"},
        {0, "Error in ZEQError(): internal error in ZEQError(); an error generated another error\n"},
        {7, "Error in ZEQError(): internal error in ZEQError(); an error generated another error\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        CaptureStderr();
        EXPECT_EQ(ZEQError(-9, L"ZEQGetFlag", c.reason), -9);
        EXPECT_EQ(GetCapturedStderr(), c.line);
    }
}

TEST(InterfaceErrors, OwnTextsAreWrittenAsUtf8)
{
    CaptureStderr();
    // U+00E9 must come out as the two bytes C3 A9, and U+2013 as the three bytes E2 80 93.
    EXPECT_EQ(ZEQReportError(-4, L"ZEQRunJob", L"caf\u00e9 \u2013 failed"), -4);
    EXPECT_EQ(ZEQReportError(0, L"ZEQRunJob", StrStore(L"x")), 0);
    EXPECT_EQ(GetCapturedStderr(), "Error in ZEQRunJob(): caf\xc3\xa9 \xe2\x80\x93 failed\nError in ZEQRunJob(): x\n");
}

}  // namespace
