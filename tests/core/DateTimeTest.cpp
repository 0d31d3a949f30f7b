/*
 * Checks date and time formatting by pattern, the limit on the result's length, the clock behind
 * the current time and the month lengths. The functions ending in At take a fixed std::tm, so
 * their results don't depend on when the tests run. The others read a clock that setDateTimeClock
 * replaces, and tests that do so must take it away again with nullptr.
 */
#include "core/DateTime.h"

#include "core/StrStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes calendar numbers and stores them as std::tm wants them: 2026 becomes 126 and March becomes
// 2. The -1 leaves it to mktime to work out daylight saving time.
std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    std::time_t secs = std::mktime(&t);  // also fills in the weekday
    (void)secs;
    return t;
}

TEST(FormatDate, Patterns)
{
    const std::tm when = at(2026, 3, 7, 9, 5, 3);  // a Saturday
    struct Case {
        const wchar_t *pattern;
        const wchar_t *expected;
    };
    // A run longer than a known field is split from the left: "ddddd" is the day name followed by
    // the day number, and "yyyyy" is 2026 followed by 26. "yyy" has no meaning of its own and is
    // copied, "gg" gives nothing, and an unclosed quote makes the rest literal.
    const Case cases[] = {
        {L"yyyy'-'MM'-'dd", L"2026-03-07"},
        {L"d.M.yy", L"7.3.26"},
        {L"y", L"26"},
        {L"yyy", L"yyy"},
        {L"ddd, dd MMM yyyy", L"Sat, 07 Mar 2026"},
        {L"dddd d MMMM", L"Saturday 7 March"},
        {L"ddddd", L"Saturday7"},
        {L"MMMMM", L"March3"},
        {L"yyyyy", L"202626"},
        {L"gg", L""},
        {L"g", L"g"},
        {L"ggg", L"g"},
        {L"'d'd''", L"d7"},
        {L"'unclosed d", L"unclosed d"},
        {L"", L""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDateAt(when, c.pattern), c.expected) << (const wchar_t *)c.pattern;
    EXPECT_EQ(formatDateAt(when, nullptr), L"2026-03-07");
    // One y drops the leading zero that yy keeps, so 2005 gives 5 and 05.
    EXPECT_EQ(formatDateAt(at(2005, 1, 1, 0, 0, 0), L"y/yy"), L"5/05");
    EXPECT_EQ(formatDateAt(at(987, 12, 31, 0, 0, 0), L"yyyy MMM"), L"0987 Dec");
}

TEST(FormatTime, Patterns)
{
    struct Case {
        int hour, minute;
        const wchar_t *pattern;
        const wchar_t *expected;
    };
    // clang-format off
    const Case cases[] = {
        {9, 5, L"HH':'mm':'ss", L"09:05:03"},
        {9, 5, L"h:mm tt", L"9:05 AM"},
        {9, 5, L"H 't'", L"9 t"},
        {9, 5, L"H:m:s", L"9:5:3"},
        {9, 5, L"HHH", L"099"},
        {0, 30, L"h tt", L"0 AM"},
        {12, 15, L"h tt t", L"12 PM P"},
        {13, 0, L"hh", L"01"},
        {23, 59, L"hh:mm t", L"11:59 P"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // "HHH" splits into HH and H, giving 09 and 9. The 12-hour form only subtracts 12 after
        // noon, so midnight is 0 AM and not 12 AM.
        EXPECT_EQ(formatTimeAt(at(2026, 3, 7, c.hour, c.minute, 3), c.pattern), c.expected)
            << (const wchar_t *)c.pattern;
    }
    EXPECT_EQ(formatTimeAt(at(2026, 3, 7, 9, 5, 3), nullptr), L"09:05:03");
}

TEST(FormatDateTime, CutsAt255Characters)
{
    const std::tm when = at(2026, 3, 7, 9, 5, 3);
    std::wstring literal(300, L'x');
    EXPECT_EQ(formatDateAt(when, literal.c_str()), std::wstring(255, L'x'));
    EXPECT_EQ(formatTimeAt(when, literal.c_str()), std::wstring(255, L'x'));
    std::wstring names;
    for (int i = 0; i < 40; ++i)
        names += L"dddd";
    // Forty names of eight letters would make 320 characters. The cut falls inside the 32nd name,
    // after 248 + 7, so names are not kept whole.
    EXPECT_EQ(formatDateAt(when, names.c_str()).size(), 255u);
}

TEST(DateTimeText, DefaultsAndPatterns)
{
    const std::tm when = at(2026, 3, 7, 9, 5, 3);
    EXPECT_EQ(dateTimeTextAt(when, nullptr, nullptr), L"2026-03-07 09:05:03");
    // Here an empty pattern means the default, unlike in formatDateAt, where it gives an empty
    // text.
    EXPECT_EQ(dateTimeTextAt(when, L"", L""), L"2026-03-07 09:05:03");
    EXPECT_EQ(dateTimeTextAt(when, L"d.M.", L"h tt"), L"7.3. 9 AM");
}

TEST(LocalNow, UsesTheInjectedClock)
{
    // Static, so that the lambda can use it without a capture; only a lambda without captures
    // converts to a plain function pointer.
    static std::time_t fixed;
    std::tm want = at(2026, 3, 7, 9, 5, 3);
    fixed = std::mktime(&want);
    setDateTimeClock([] { return fixed; });
    std::tm got{};
    localNow(got);
    setDateTimeClock(nullptr);
    EXPECT_EQ(got.tm_year, 126);
    EXPECT_EQ(got.tm_mon, 2);
    EXPECT_EQ(got.tm_mday, 7);
    EXPECT_EQ(got.tm_hour, 9);
    EXPECT_EQ(got.tm_wday, 6);
}

// A clock that steps one second on every read.
std::time_t tickingStart;
// Counts the readings as well as moving the clock: the first returns tickingStart itself, the next
// one second more.
int tickingReads;
std::time_t tickingClock()
{
    return tickingStart + tickingReads++;
}

class ClockTest : public ::testing::Test {
protected:
    // Works on a copy because mktime may rewrite the fields it is given.
    void startAt(const std::tm &when)
    {
        std::tm copy = when;
        tickingStart = std::mktime(&copy);
        tickingReads = 0;
        setDateTimeClock(tickingClock);
    }
    void TearDown() override { setDateTimeClock(nullptr); }
};

TEST_F(ClockTest, StrStoreForms)
{
    startAt(at(2026, 3, 7, 9, 5, 3));
    StrStore out(L"old");
    EXPECT_STREQ(formatDate(out, nullptr).data(), L"2026-03-07");
    // The seconds run 03, 04, 05 over the three calls, which shows that each call reads the clock
    // once.
    EXPECT_STREQ(formatTime(out, L"h:mm:ss tt").data(), L"9:05:04 AM");
    dateTimeText(out, nullptr, L"");
    EXPECT_STREQ(out.data(), L"2026-03-07 09:05:05");
}

// Date and time come from one reading: a second that crosses midnight must not pair
// yesterday's date with today's time.
TEST_F(ClockTest, DateTimeTextReadsTheClockOnce)
{
    startAt(at(2026, 3, 7, 23, 59, 59));
    StrStore out;
    dateTimeText(out, nullptr, nullptr);
    // A second reading would fall on 2026-03-08 00:00:00 and could mix the two days.
    EXPECT_STREQ(out.data(), L"2026-03-07 23:59:59");
    EXPECT_EQ(tickingReads, 1);
}

TEST(DaysInMonth, LeapYearsAndOddMonths)
{
    struct Case {
        uint64_t year, month;
        int days;
    };
    // 1900 is divisible by 100 but not by 400 and has no leap day, while 2000 and 0 have one.
    // Months outside 1 to 12 give 31.
    const Case cases[] = {
        {2000, 2, 29}, {2024, 2, 29},  {1900, 2, 28}, {2023, 2, 28},  {0, 2, 29},     {2023, 4, 30}, {2023, 6, 30},
        {2023, 9, 30}, {2023, 11, 30}, {2023, 1, 31}, {2023, 12, 31}, {2023, 13, 31}, {2023, 0, 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

}  // namespace
