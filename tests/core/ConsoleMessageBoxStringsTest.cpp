/*
 * Checks that consoleMessageBoxStr joins its label and text, both given as StrStore, into one line
 * for standard output, or for standard error under kBoxError.
 */
#include "core/ConsoleMessageBox.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"

namespace {

TEST(ConsoleMessageBoxStrings, BothTextsAsStrings)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(consoleMessageBoxStr(nullptr, StrStore(L"Main text."), L"T", 0, StrStore(L"Error!"), nullptr), 1);
    EXPECT_EQ(consoleMessageBoxStr(nullptr, StrStore(L"Main text."), L"T", kBoxError, StrStore(L"Error!"), nullptr), 1);
    // With both texts empty nothing is printed, not even the ERROR: prefix.
    EXPECT_EQ(consoleMessageBoxStr(nullptr, StrStore(L""), L"T", kBoxError, StrStore(L""), nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error! Main text.\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Error! Main text.\n");
}

}  // namespace
