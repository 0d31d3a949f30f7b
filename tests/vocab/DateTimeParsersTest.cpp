/*
 * Checks the parsers for dates, times, zones, durations and clock values, down to the exact
 * wording of their problems. A helper driven by tables serves most tests: each parser is wrapped
 * to take a text and a problem store, and runs once with the store and once without. Other tests
 * call the parsers directly to see what they write, which is the place where reading stopped and
 * the fields of a date-time value. Several parsers can fill the same value in turn, a time first
 * and then its zone.
 */
#include "vocab/DateTimeParsers.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "vocab/Durations.h"

namespace {

using Parser = std::function<bool(const wchar_t *, ErrorStore *)>;

struct Case {
    const wchar_t *text;
    const wchar_t *problem;  // null: valid
};

// Runs each case through the parser. A valid text must leave the store unset, and a bad one must
// give exactly the listed text, so a second problem reported along with the first fails the case
// too.
void expectCases(const char *name, const Parser &parse, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        ErrorStore problems;
        const bool valid = parse(c.text, &problems);
        StrStore text;
        problems.getText(text);
        // Null is one of the inputs, so the messages print a word in its place.
        const wchar_t *shown = c.text != nullptr ? c.text : L"(null)";
        if (c.problem == nullptr) {
            EXPECT_TRUE(valid) << name << ": " << shown << " gave " << text.getString();
            EXPECT_FALSE(problems.isSet()) << name << ": " << shown;
        } else {
            EXPECT_FALSE(valid) << name << ": " << shown;
            EXPECT_STREQ(text.getString(), c.problem) << name << ": " << shown;
        }
        // The answer is the same without a problem holder.
        EXPECT_EQ(parse(c.text, nullptr), valid) << name << ": " << shown;
    }
}

TEST(DateParsers, MonthsAndDates)
{
    // The year takes four digits or more, so 12345 passes and 999 fails, while the month takes
    // exactly two.
    expectCases("month",
                [](const wchar_t *t, ErrorStore *e) { return parseMonthString(t, e, nullptr, nullptr, nullptr); },
                {
                    {L"2024-02", nullptr},
                    {L"12345-12", nullptr},
                    {L"", L"month string is empty"},
                    {nullptr, L"month string is empty"},
                    {L"999-01", L"bad or missing year (must be 4 or more digits)"},
                    {L"0000-01", L"bad year (cannot be 0)"},
                    {L"2024/01", L"bad or missing month (missing hyphen after year)"},
                    {L"2024-1", L"bad or missing month (must be exactly 2 digits)"},
                    {L"2024-00", L"bad month (must be between 1 and 12 inclusive)"},
                    {L"2024-01x", L"bad or extra characters after the month string"},
                });
    // The null after the store says that nobody wants the rest of the text, so anything after the
    // date is a problem. The limit for the day depends on month and year: 2000 is divisible by 400
    // and has a 29 February, 1900 is not and stops at 28. Digits are counted as a run, so "013" is
    // no month of two digits.
    expectCases("date", [](const wchar_t *t, ErrorStore *e) { return parseDateString(t, e, nullptr, nullptr); },
                {
                    {L"2024-02-29", nullptr},
                    {L"2000-02-29", nullptr},
                    {L"12345-01-01", nullptr},
                    {L"2023-02-29", L"bad day (must be between 1 and 28 inclusive)"},
                    {L"1900-02-29", L"bad day (must be between 1 and 28 inclusive)"},
                    {L"2023-04-31", L"bad day (must be between 1 and 30 inclusive)"},
                    {L"2023-01-00", L"bad day (must be between 1 and 31 inclusive)"},
                    {L"0000-01-01", L"bad year (cannot be 0)"},
                    {L"999-01-01", L"bad or missing year (must be 4 or more digits)"},
                    {L"2023-1-05", L"bad or missing month (must be exactly 2 digits)"},
                    {L"2023-013", L"bad or missing month (must be exactly 2 digits)"},
                    {L"2023-13-01", L"bad month (must be between 1 and 12 inclusive)"},
                    {L"2023-05", L"bad day (missing hyphen after month)"},
                    {L"2023-05-1", L"bad day (must be exactly 2 digits)"},
                    {L"2023-05-011", L"bad day (must be exactly 2 digits)"},
                    {L"2023-05-01T", L"bad or extra characters after the date string"},
                    {L"", L"date string is empty"},
                });
    // Without a year 29 February has to pass, so the limit for month 2 is 29. Two hyphens or none
    // may lead, and one or three get the same message.
    expectCases("yearless",
                [](const wchar_t *t, ErrorStore *e) { return parseYearlessDateString(t, e, nullptr, nullptr); },
                {
                    {L"--02-29", nullptr},
                    {L"02-29", nullptr},
                    {L"-02-29", L"a yearless date string must begin with exactly 0 or 2 hyphen/minus characters"},
                    {L"---02-29", L"a yearless date string must begin with exactly 0 or 2 hyphen/minus characters"},
                    {L"--2-29", L"bad month (must be exactly 2 digits)"},
                    {L"--13-01", L"bad month (must be between 1 and 12 inclusive)"},
                    {L"--02", L"bad day (missing hyphen after month)"},
                    {L"--02-3", L"bad day (must be exactly 2 digits)"},
                    {L"--02-30", L"bad day (must be between 1 and 29 inclusive)"},
                    {L"--02-28 ", L"bad or extra characters after the yearless date string"},
                    {L"", L"yearless date string is empty"},
                });
    // The W must be a capital with a hyphen before it, and the week has two digits from 01 to 53.
    expectCases("week",
                [](const wchar_t *t, ErrorStore *e) { return parseWeekString(t, e, nullptr, nullptr, nullptr); },
                {
                    {L"2021-W53", nullptr},
                    {L"2021-W01", nullptr},
                    {L"2021-w05", L"bad week (missing 'W' before the week)"},
                    {L"2021-W00", L"bad week (must be between 1 and 53 inclusive)"},
                    {L"2021-W54", L"bad week (must be between 1 and 53 inclusive)"},
                    {L"2021-W5", L"bad week (must be exactly 2 digits)"},
                    {L"2021W05", L"bad week (missing hyphen after year)"},
                    {L"21-W05", L"bad year (must be 4 or more digits)"},
                    {L"0000-W05", L"bad year (cannot be 0)"},
                    {L"2021-W05-1", L"bad or extra characters after the week string"},
                    {L"", L"week string is empty"},
                });
}

TEST(DateParsers, LongYearsSaturateInsteadOfWrappingToZero)
{
    uint32_t year = 0, month = 0, week = 0;
    // 4294967296 is 2 to the power of 32. In 32 bits it would wrap to 0 and be refused as the year
    // 0, so it is held at the largest value instead.
    EXPECT_TRUE(parseMonthString(L"4294967296-01", nullptr, nullptr, &year, &month));
    EXPECT_EQ(year, UINT32_MAX);
    // The limit is on the value, not on the number of digits: the leading zeros still leave 12345.
    EXPECT_TRUE(parseWeekString(L"000000000000000000000000012345-W02", nullptr, nullptr, &year, &week));
    EXPECT_EQ(year, 12345u);
    EXPECT_TRUE(parseWeekString(L"99999999999999999999999999-W02", nullptr, nullptr, &year, &week));
    EXPECT_EQ(year, UINT32_MAX);
    // A long row of zeros is still the year 0 and is refused.
    EXPECT_FALSE(parseWeekString(L"0000000000000000000000000-W02", nullptr, nullptr, &year, &week));
}

TEST(DateParsers, TimesAndZones)
{
    // Hour and minute are required, and the seconds may be left out. The hour reads two digits: in
    // "123:00" it takes "12" and then misses the colon at the "3".
    expectCases("time", [](const wchar_t *t, ErrorStore *e) { return parseTimeString(t, e, nullptr, nullptr, 0); },
                {
                    {L"00:00", nullptr},
                    {L"23:59:59.999", nullptr},
                    {L"12:30:45.1", nullptr},
                    {L"24:00", L"bad hour (must be between 0 and 23 inclusive)"},
                    {L"1:00", L"missing valid two digit hour"},
                    {L"123:00", L"missing colon after hour"},
                    {L"12:5", L"missing valid two digit minute"},
                    {L"12:60", L"bad minute (must be between 0 and 59 inclusive)"},
                    {L"12:30:", L"missing valid two digit second"},
                    {L"12:30:60", L"bad second (must be between 0 and 59 inclusive)"},
                    {L"12:30:45.1234", L"bad fraction of a second (must be 1 to 3 digits)"},
                    {L"12:30:45.", L"bad fraction of a second (must be 1 to 3 digits)"},
                    {L"12:30:45.5x", L"bad or extra characters after the time string"},
                    {L"12:30x", L"bad or extra characters after the time string"},
                    {L"", L"time string is empty"},
                });
    // The last argument, 1, forbids the fraction, while whole seconds stay valid.
    expectCases("time without fraction",
                [](const wchar_t *t, ErrorStore *e) { return parseTimeString(t, e, nullptr, nullptr, 1); },
                {{L"12:30:45.5", L"fraction of a second not valid here"}, {L"12:30:45", nullptr}});
    // This parser takes the store as its third argument, not its second, so the wrapper has to
    // place it. The colon is optional, as +05:30 and -0800 show, but the minutes are not.
    expectCases("zone", [](const wchar_t *t, ErrorStore *e) { return parseTimeZoneOffset(t, nullptr, e, nullptr, 0); },
                {
                    {L"Z", nullptr},
                    {L"+05:30", nullptr},
                    {L"-0800", nullptr},
                    {L"z", L"bad time zone (must be 'Z' or start with '+' or '-')"},
                    {L"", L"bad time zone (must be 'Z' or start with '+' or '-')"},
                    {L"+5:30", L"time zone hour must be 2 digits"},
                    {L"+05", L"bad or missing time zone minute (missing colon after hour)"},
                    {L"+053", L"bad time zone format (must be HH:MM or HHMM)"},
                    {L"+05:3", L"bad time zone minute (must be exactly 2 digits)"},
                    {L"-24:00", L"bad time zone hour (must be between 0 and 23 inclusive)"},
                    {L"+05:60", L"bad time zone minute (must be between 0 and 59 inclusive)"},
                });
    // The zone parser has no trailing-text problem of its own.
    ErrorStore problems;
    // Trailing text makes the answer false while the store stays empty, so a caller that shows
    // problems has to supply a text of its own.
    EXPECT_FALSE(parseTimeZoneOffset(L"Zx", nullptr, &problems, nullptr, 0));
    EXPECT_FALSE(problems.isSet());
    // The flag lets a one-digit hour through, which the same text was refused for above.
    EXPECT_TRUE(parseTimeZoneOffset(L"+5:30", nullptr, nullptr, nullptr, zoneOneDigitHour));
}

TEST(DateParsers, DatesWithTimes)
{
    // A capital T or a space may separate date and time, and the zone is required. A bad date is
    // reported first: for 30 February the text names the day, although a good time and zone
    // follow.
    expectCases("global",
                [](const wchar_t *t, ErrorStore *e) { return parseGlobalDateAndTimeString(t, e, nullptr, 0); },
                {
                    {L"2023-05-01 10:00+0530", nullptr},
                    {L"2023-05-01T10:00:00.5-08:00", nullptr},
                    {L"2023-05-01T10:00Z", nullptr},
                    {L"2023-05-01T10:00", L"bad time zone (must be 'Z' or start with '+' or '-')"},
                    {L"2023-05-01t10:00Z", L"a lowercase 't' was found where a capital letter 'T' was expected"},
                    {L"2023-05-01", L"bad time (the time string must immediately follow the date and start with a "
                                    L"'T' or a space ' ')"},
                    {L"2023-05-01T10:00+5:30", L"time zone hour must be 2 digits"},
                    {L"2023-05-01T10:00Zx", L"bad or extra characters after the date and time string"},
                    {L"2023-02-30T10:00Z", L"bad day (must be between 1 and 28 inclusive)"},
                    {L"", L"date and time string is empty"},
                });
    // A date alone is enough. Anything behind it has to begin a time, so the "x" gives the text
    // about a bad time and not one about extra characters.
    expectCases("date or global",
                [](const wchar_t *t, ErrorStore *e) { return parseDateOrGlobalDateAndTime(t, e, nullptr); },
                {{L"2023-05-01", nullptr},
                 {L"2023-05-01T10:00Z", nullptr},
                 {L"2023-05-01x", L"bad time (the time string must immediately follow the date and start with a "
                                  L"'T' or a space ' ')"}});
    // A local time has no zone, so the Z counts as trailing text here.
    expectCases("local", [](const wchar_t *t, ErrorStore *e) { return parseLocalDateAndTimeString(t, e, nullptr); },
                {
                    {L"2023-05-01T10:00", nullptr},
                    {L"2023-05-01 10:00:30.25", nullptr},
                    {L"2023-05-01T10:00Z", L"bad or extra characters after the date and time string"},
                    {L"2023-05-01", L"bad time (the time string must immediately follow the date and start with a "
                                    L"'T' or a space ' ')"},
                    {L"", L"date and time string is empty"},
                });
    // Compared with the global form, only T separates the parts and a fraction is refused. In
    // return the zone may be missing, and its hour may have one digit, as in +5:30.
    expectCases("timestamp", [](const wchar_t *t, ErrorStore *e) { return parseDateOrTimestamp(t, e, nullptr); },
                {
                    {L"2023-05-01", nullptr},
                    {L"2023-05-01T10:00", nullptr},
                    {L"2023-05-01T10:00:00+5:30", nullptr},
                    {L"2023-05-01T10:00:00.5", L"fraction of a second not valid here"},
                    {L"2023-05-01 10:00", L"bad time (the time string must immediately follow the date and start "
                                          L"with a 'T')"},
                    {L"2023-05-01t10:00", L"a lowercase 't' was found where a capital letter 'T' was expected"},
                    {L"2023-05-01T10:00Zx", L"bad or extra characters after the date/timestamp"},
                    {L"", L"date/timestamp is empty"},
                });
}

TEST(DateParsers, RestPointersChainTheParsersAndFillTheValue)
{
    const wchar_t *rest = nullptr;
    DateTimeValue value;
    // With a pointer for the rest, trailing text is no fault: reading stops behind the day, and
    // the pointer shows where another parser can go on.
    ASSERT_TRUE(parseDateString(L"2023-05-01junk", nullptr, &rest, &value));
    EXPECT_STREQ(rest, L"junk");
    EXPECT_EQ(value.year, 2023u);
    EXPECT_EQ(value.month, 5u);
    EXPECT_EQ(value.day, 1u);

    DateTimeValue full;
    // Digits after the point keep their place, so .05 is 0.05 and not 0.5. The sign of the zone
    // goes to both of its parts, so the offset is -8 x 60 - 30 = -510 minutes.
    ASSERT_TRUE(parseGlobalDateAndTimeString(L"2023-05-01T10:20:30.05-08:30", nullptr, &full, 0));
    EXPECT_EQ(full.hour, 10u);
    EXPECT_EQ(full.minute, 20u);
    EXPECT_EQ(full.second, 30u);
    EXPECT_DOUBLE_EQ(full.secondFraction, 0.05);
    EXPECT_EQ(full.zoneHours, -8);
    EXPECT_EQ(full.zoneMinutes, -30);

    // A failed yearless date stores nothing.
    DateTimeValue yearless;
    // The month 02 is read before the day 30 fails, so the parser has to hold the month back until
    // the day has passed.
    EXPECT_FALSE(parseYearlessDateString(L"--02-30", nullptr, nullptr, &yearless));
    EXPECT_EQ(yearless.month, 0u);
    EXPECT_TRUE(parseYearlessDateString(L"--02-29", nullptr, nullptr, &yearless));
    EXPECT_EQ(yearless.day, 29u);
}

TEST(DateParsers, OrderingIgnoresZonesWhichCallersCompareFirst)
{
    // As moments, 10:00+05:00 is 05:00 UTC and comes before 09:00Z. The comparison says the
    // reverse because it looks at the clock fields alone, so its answer orders moments only when
    // hasSameZone is true.
    DateTimeValue ten, nine;
    ASSERT_TRUE(parseTimeString(L"10:00", nullptr, nullptr, &ten, 0));
    ASSERT_TRUE(parseTimeZoneOffset(L"+05:00", nullptr, nullptr, &ten, 0));
    ASSERT_TRUE(parseTimeString(L"09:00", nullptr, nullptr, &nine, 0));
    ASSERT_TRUE(parseTimeZoneOffset(L"Z", nullptr, nullptr, &nine, 0));
    EXPECT_TRUE(nine.isEarlierThan(ten));
    EXPECT_FALSE(ten.isEarlierThan(nine));
    // The order is strict: a value is not earlier than itself.
    EXPECT_FALSE(ten.isEarlierThan(ten));
    EXPECT_FALSE(ten.hasSameZone(nine));
    EXPECT_TRUE(ten.hasSameZone(ten));

    // The two values differ only in the fraction, so it has to take part in the comparison.
    DateTimeValue a, b;
    ASSERT_TRUE(parseLocalDateAndTimeString(L"2024-01-01T00:00:00.1", nullptr, &a));
    ASSERT_TRUE(parseLocalDateAndTimeString(L"2024-01-01T00:00:00.2", nullptr, &b));
    EXPECT_TRUE(a.isEarlierThan(b));
    // The clock time is later here but the date is earlier, and the date decides first.
    ASSERT_TRUE(parseLocalDateAndTimeString(L"2023-12-31T23:59", nullptr, &b));
    EXPECT_TRUE(b.isEarlierThan(a));
}

TEST(Durations, BothFormsAndTheirProblems)
{
    // Two forms are read: the P form, and numbers with unit letters, where spaces may stand
    // between the parts. Years and months must come to 0, so P0Y1D passes and P2M fails. An M
    // after the T, or after the days as in P1D5M, does not count as months. Units may repeat or
    // change order, as in "1s 1s" and PT1H1D, but only seconds may have a fraction. A small "p"
    // does not open the P form, so a number is expected in its place.
    expectCases("duration", parseDurationString,
                {
                    {L"P3DT4H59M", nullptr},
                    {L"PT0.5S", nullptr},
                    {L"P1W", nullptr},
                    {L"4h 18m 3.5s", nullptr},
                    {L" 2d 5 h ", nullptr},
                    {L".5s", nullptr},
                    {L"P0Y1D", nullptr},
                    {L"PT1M", nullptr},
                    {L"P1D5M", nullptr},
                    {L"1s 1s", nullptr},
                    {L"PT1H1D", nullptr},
                    {L"P1Y", L"months is not 0 (months are not valid here)"},
                    {L"P2M", L"months is not 0 (months are not valid here)"},
                    {L"P", L"component count is 0"},
                    {L"PT", L"component count is 0"},
                    {L"", L"duration string is empty"},
                    {L"   ", L"duration string is empty"},
                    {nullptr, L"duration string is empty"},
                    {L"5", L"missing required part after number"},
                    {L"5x", L"missing 'YyMmWwDdHhMmSs' character"},
                    {L"5 ", L"missing 'YyMmWwDdHhMmSs' character"},
                    {L"1.5h", L"missing required 'S' or 's' character"},
                    {L"1.5", L"missing required part after fraction"},
                    {L"5.s", L"missing number after '.'"},
                    {L"-5s", L"bad or missing number where number expected"},
                    {L"pT1H", L"bad or missing number where number expected"},
                });
}

TEST(Durations, ClockValues)
{
    // Three shapes pass: hours, minutes and seconds with colons, minutes and seconds with a colon,
    // and a number with h, min, s, ms or no unit. Hours may have more than two digits, as in
    // "123:00:00". Spaces around the value are skipped.
    for (const wchar_t *good : {L"02:30:03", L"50:00:10.25", L"00:10.5", L"5min", L"3.2h", L"45ms", L"12.467", L" 10s ",
                                L"123:00:00", L"7"}) {
        // A new parser for each text keeps what one value left behind away from the next.
        ClockValueParser parser;
        EXPECT_TRUE(parser.parseClockValue(StrStore(good))) << good;
    }
    // No space may stand before the unit, and "m" is no unit here. A number must begin with a
    // digit, so ".5s" fails although it passes as a duration above.
    for (const wchar_t *bad :
         {L"1:30", L"00:60", L"5m", L"5 s", L"5.", L"1:2:3:4", L"", L"   ", L":00:00", L".5s", L"00:10.", L"10:00:5"}) {
        ClockValueParser parser;
        EXPECT_FALSE(parser.parseClockValue(StrStore(bad))) << bad;
    }
}

}  // namespace
