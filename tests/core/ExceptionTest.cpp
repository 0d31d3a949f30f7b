/*
 * Checks the text an exception carries as it passes up through rethrowing levels. A failed
 * reserve() is caught and rethrown by innerLevel() and then by outerLevel(), each adding its code
 * before the text so far.
 */
#include "core/Exception.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"

namespace {

void failingAllocation()
{
    StrStore s;
    // No allocator can meet a request this large, so reserve() has to throw.
    s.reserve(SIZE_MAX / 4);
}

void innerLevel()
{
    try {
        failingAllocation();
    } catch (const Exception &e) {
        rethrowWithCode(2011041183, e);
    }
}

void outerLevel()
{
    try {
        innerLevel();
    } catch (const Exception &e) {
        rethrowWithCode(20110411116, e);
    }
}

}  // namespace

TEST(ExceptionTest, RethrowPutsEachLevelsCodeInFront)
{
    try {
        innerLevel();
        // Reached when nothing was thrown, which would otherwise pass unnoticed.
        FAIL();
    } catch (const EOutOfMemoryError &) {
        // The derived handler must stand before the base one, or it would never be chosen.
        FAIL() << "the class of the caught exception must not survive";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"2011041183: *** Exception ***: StrStore::reserve()");
        EXPECT_STREQ(e.getName(), L"Exception");
    }
    try {
        outerLevel();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(),
                     L"20110411116: *** Exception ***: 2011041183: *** Exception ***: StrStore::reserve()");
    }
}

TEST(ExceptionTest, SubclassesReportTheBaseNameAndKeepTheirText)
{
    EOutOfMemoryError oom(L"StrStore::append()");
    const Exception &asBase = oom;
    EXPECT_STREQ(asBase.getName(), L"Exception");
    EXPECT_STREQ(asBase.getText(), L"StrStore::append()");
    StrStore s(L"ctx: ");
    s.appendException(oom);
    EXPECT_STREQ(s.getString(), L"ctx: *** Exception ***: StrStore::append()");
    EXPECT_STREQ(Exception(nullptr).getText(), L"");
}
