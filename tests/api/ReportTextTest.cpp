/*
 * Checks two helpers for report text: the conversion of 64-bit integers to decimal digits and the
 * replacement of terminal control characters. Numbers are compared with what swprintf writes;
 * lines are put into a FileStore, rewritten in place and read back by index.
 */
#include "api/ReportText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

#include "text/FileStore.h"

namespace {

// The digits are those of a formatted print, at both ends of either range.
TEST(ReportText, DecimalsAreThoseOfAFormattedPrint)
{
    // The lowest int64_t has no positive counterpart, so a conversion that simply negated it would
    // overflow. The pairs 9 and 10, 99 and 100 stand where the digit count changes.
    const int64_t signedValues[] = {0,
                                    7,
                                    -1,
                                    9,
                                    10,
                                    -10,
                                    99,
                                    100,
                                    4294967295,
                                    -2147483648,
                                    123456789012345,
                                    std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int64_t>::min()};
    for (int64_t value : signedValues) {
        wchar_t expected[64];
        std::swprintf(expected, 64, L"%lld", static_cast<long long>(value));
        wchar_t digits[kDecimalRoom];
        const size_t n = formatDecimal(digits, value);
        EXPECT_EQ(std::wstring(digits, n), expected);
        StrStore text(L"n=");
        appendDecimal(text, value);
        EXPECT_EQ(std::wstring(text.getString()), std::wstring(L"n=") + expected);
    }
    const uint64_t unsignedValues[] = {0, 1, 10, 4294967296, std::numeric_limits<uint64_t>::max()};
    for (uint64_t value : unsignedValues) {
        wchar_t expected[64];
        std::swprintf(expected, 64, L"%llu", static_cast<unsigned long long>(value));
        wchar_t digits[kDecimalRoom];
        EXPECT_EQ(std::wstring(digits, formatDecimal(digits, value)), expected);
    }
}

// A control character is found wherever it stands in a line: among the first characters, in
// the middle of a long line and among its last ones.
TEST(ReportText, TerminalControlsAreReplacedWhereverTheyStand)
{
    // Twenty characters; cut to 17, the control stands at index 17 with two characters after it.
    const std::wstring plain = L"0123456789abcdefghij";
    // Tab, DEL and the letters beyond ASCII stay, while 1b, 01, 85 and 9b each become one U+FFFD,
    // so a line keeps its length. The literal is split after \x01 because a hex escape takes in
    // the hex digits that follow, and "ab" would join it.
    struct Row {
        std::wstring line;
        std::wstring shown;
    } rows[] = {
        {plain, plain},
        {L"tab\tstays, DEL \x7f too, and \u00e9\u20ac", L"tab\tstays, DEL \x7f too, and \u00e9\u20ac"},
        {L"\x1b[31m red", L"\ufffd[31m red"},
        {plain + L"\x1b", plain + L"\ufffd"},
        {plain + L"\x9b" + plain, plain + L"\ufffd" + plain},
        {plain.substr(0, 17) + L"\x01" + L"ab", plain.substr(0, 17) + L"\ufffd" + L"ab"},
        {L"a\x85", L"a\ufffd"},
    };
    FileStore report;
    for (const Row &row : rows)
        report.addLineChars(row.line.data(), row.line.size(), 0);
    replaceTerminalControls(report);
    // Asserted first, because the loop below dereferences the line found at each index.
    ASSERT_EQ(report.getLineCount(), static_cast<int64_t>(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_EQ(std::wstring(report.getLine(static_cast<int64_t>(i))->getString()), rows[i].shown) << i;
}

}  // namespace
