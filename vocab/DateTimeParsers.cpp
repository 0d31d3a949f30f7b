/*
 * Checks date and time texts from left to right and optionally stores their fields in a
 * DateTimeValue. The larger syntaxes are built from the smaller ones: a date starts with
 * parseMonthString, and the combined forms chain parseDateString, parseTimeString and, where a
 * zone is allowed, parseTimeZoneOffset. The link between them is the rest pointer, which lets one
 * parser stop where its syntax ends so that the next can go on from there. The outermost parser
 * then tests that the text is used up. State is passed through the arguments only.
 */
#include "vocab/DateTimeParsers.h"

#include "core/DateTime.h"
#include "core/ErrorStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

// Returns false in every case, so that a parser can report and leave in a single return statement.
bool fail(ErrorStore *problems, const wchar_t *text)
{
    if (problems != nullptr)
        problems->addProblemText(text);
    return false;
}

bool isEmptyText(const wchar_t *text)
{
    return text == nullptr || *text == 0;
}

// Counts without moving the pointer, so callers can test the length of the whole run first. Asking
// for a length of exactly 2 refuses "123" as well as "1".
size_t digitRunLength(const wchar_t *p)
{
    size_t n = 0;
    while (isDigitChar(p[n]))
        ++n;
    return n;
}

// The value of n digits, saturating at the 32-bit maximum (a year of 4294967296 stays large).
uint32_t digitsValue(const wchar_t *p, size_t n)
{
    // The test after each digit keeps the 64-bit value in range: at most 4294967295 enters a step,
    // and ten times that plus 9 still fits. Saturation also means that a huge year never wraps to
    // 0, which readYear would refuse.
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) {
        value = value * 10 + static_cast<uint64_t>(p[i] - L'0');
        if (value > UINT32_MAX)
            return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

// Both characters must already be known to be digits. "07" gives 0 * 10 + 7 = 7.
uint32_t twoDigits(const wchar_t *p)
{
    return static_cast<uint32_t>((p[0] - L'0') * 10 + (p[1] - L'0'));
}

// The trailing text problem when the end test fails without a rest pointer.
bool finish(const wchar_t *pos, const wchar_t **rest, ErrorStore *problems, const wchar_t *trailingText)
{
    // With a rest pointer this succeeds whatever follows, so the trailing text is reported only
    // when the syntax had to fill the whole text.
    if (checkEndOrContinue(pos, rest))
        return true;
    return fail(problems, trailingText);
}

bool failDayRange(ErrorStore *problems, int days)
{
    // Leaves early because the message is only built to be reported. The number of days completes
    // the sentence begun by the text row.
    if (problems == nullptr)
        return false;
    StrStore text(textRow(TextRow::dateBadDayMustBetween1));
    text.appendInt(days);
    text.append(L" inclusive)");
    problems->addProblem(text);
    return false;
}

// After the date of a date and time: 'T' or a space. Returns 1 to go on, 0 for a date alone that
// ends the text (when allowed), -1 on failure.
int readDateTimeSeparator(const wchar_t *&p, ErrorStore *problems, bool dateAloneAllowed)
{
    // The cursor moves only here. For a date alone it stays on the final 0.
    if (*p == L'T' || *p == L' ') {
        ++p;
        return 1;
    }
    if (dateAloneAllowed && *p == 0)
        return 0;
    // A lower-case 't' gets its own message, since it is a near miss for the separator.
    fail(problems,
         *p == L't' ? textRow(TextRow::dateLowercaseTWasFoundWhere) : textRow(TextRow::dateBadTimeTimeStringMust));
    return -1;
}

}  // namespace

bool DateTimeValue::isEarlierThan(const DateTimeValue &other) const
{
    const uint32_t mine[] = {year, month, day, hour, minute, second};
    const uint32_t theirs[] = {other.year, other.month, other.day, other.hour, other.minute, other.second};
    // The fields run from the largest unit to the smallest, so the first difference decides. For
    // 2024-02-01 against 2024-01-31 the years tie and month 2 against 1 gives false, without
    // looking at the days. Equal values give false in both directions.
    for (int i = 0; i < 6; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i];
    }
    return secondFraction < other.secondFraction;
}

bool checkEndOrContinue(const wchar_t *pos, const wchar_t **rest)
{
    if (rest != nullptr) {
        *rest = pos;
        return true;
    }
    return *pos == 0;
}

namespace {

// The year of four or more digits that opens a month or week string, and the hyphen after it.
bool readYear(const wchar_t *&p, ErrorStore *problems, uint32_t *year, const wchar_t *tooShort, const wchar_t *noHyphen)
{
    // The whole run is the year, so "12024-05" has the year 12024; only fewer than four digits are
    // refused.
    const size_t n = digitRunLength(p);
    if (n < 4)
        return fail(problems, tooShort);
    const uint32_t y = digitsValue(p, n);
    if (y == 0)
        return fail(problems, textRow(TextRow::dateBadYearCannot0));
    if (year != nullptr)
        *year = y;
    p += n;
    if (*p != L'-')
        return fail(problems, noHyphen);
    ++p;
    return true;
}

// The hyphen after a month and the day's two digits.
bool readDay(const wchar_t *&p, ErrorStore *problems, uint32_t &day)
{
    if (*p != L'-')
        return fail(problems, textRow(TextRow::dateBadDayMissingHyphenAfter));
    ++p;
    if (digitRunLength(p) != 2)
        return fail(problems, textRow(TextRow::dateBadDayMustExactly2));
    day = twoDigits(p);
    p += 2;
    return true;
}

}  // namespace

bool parseMonthString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, uint32_t *year, uint32_t *month)
{
    // Each parser tests for an empty text itself so that the problem names its own syntax;
    // parseDateString would otherwise report an empty month string.
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateMonthStringEmpty));
    const wchar_t *p = text;
    if (!readYear(p, problems, year, textRow(TextRow::dateBadMissingYearMust4),
                  textRow(TextRow::dateBadMissingMonthMissingHyphen)))
        return false;
    if (digitRunLength(p) != 2)
        return fail(problems, textRow(TextRow::dateBadMissingMonthMustExactly));
    const uint32_t m = twoDigits(p);
    if (m < 1 || m > 12)
        return fail(problems, textRow(TextRow::dateBadMonthMustBetween1));
    if (month != nullptr)
        *month = m;
    // The two month digits are not yet skipped, hence p + 2. For "2024-02-10" with a rest pointer,
    // the position stored is that of the second hyphen.
    return finish(p + 2, rest, problems, textRow(TextRow::dateBadExtraCharactersAfterMonth));
}

bool parseDateString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateDateStringEmpty));
    // Kept in locals because the day check needs them even when value is null.
    uint32_t year = 0, month = 0;
    const wchar_t *p = text;
    // Passing &p as rest makes the month parser stop at the hyphen before the day instead of
    // reporting it as extra text.
    if (!parseMonthString(text, problems, &p, &year, &month))
        return false;
    if (value != nullptr) {
        value->year = year;
        value->month = month;
    }
    uint32_t day = 0;
    if (!readDay(p, problems, day))
        return false;
    if (value != nullptr)
        value->day = day;
    // The limit comes from the year and month just read: "2023-02-29" fails with a limit of 28,
    // while "2024-02-29" passes.
    const int days = daysInMonth(year, month);
    if (day < 1 || day > static_cast<uint32_t>(days))
        return failDayRange(problems, days);
    return finish(p, rest, problems, textRow(TextRow::dateBadExtraCharactersAfterDate));
}

bool parseYearlessDateString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateYearlessDateStringEmpty));
    const wchar_t *p = text;
    size_t hyphens = 0;
    // Counts all leading hyphens before judging them, so that one or three are refused as a wrong
    // beginning and not as a missing month.
    while (*p == L'-') {
        ++hyphens;
        ++p;
    }
    if (hyphens != 0 && hyphens != 2)
        return fail(problems, textRow(TextRow::dateYearlessDateStringMustBegin));
    if (digitRunLength(p) != 2)
        return fail(problems, textRow(TextRow::dateBadMonthMustExactly2));
    const uint32_t month = twoDigits(p);
    if (month < 1 || month > 12)
        return fail(problems, textRow(TextRow::dateBadMonthMustBetween1));
    p += 2;
    uint32_t day = 0;
    if (!readDay(p, problems, day))
        return false;
    // Year 0 counts as a leap year, so "--02-29" is valid.
    const int days = daysInMonth(0, month);
    if (day < 1 || day > static_cast<uint32_t>(days))
        return failDayRange(problems, days);
    // The end test comes before the fields are stored, so a failure leaves value untouched. The
    // year in value is not written at all.
    if (!finish(p, rest, problems, textRow(TextRow::dateBadExtraCharactersAfterYearless)))
        return false;
    if (value != nullptr) {
        value->month = month;
        value->day = day;
    }
    return true;
}

bool parseWeekString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, uint32_t *year, uint32_t *week)
{
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateWeekStringEmpty));
    // Shares readYear with the month string; "2024-W07" leaves the cursor on the 'W', which must
    // be upper case.
    const wchar_t *p = text;
    if (!readYear(p, problems, year, textRow(TextRow::dateBadYearMust4More),
                  textRow(TextRow::dateBadWeekMissingHyphenAfter)))
        return false;
    if (*p != L'W')
        return fail(problems, textRow(TextRow::dateBadWeekMissingWBefore));
    ++p;
    if (digitRunLength(p) != 2)
        return fail(problems, textRow(TextRow::dateBadWeekMustExactly2));
    const uint32_t w = twoDigits(p);
    if (w < 1 || w > 53)
        return fail(problems, textRow(TextRow::dateBadWeekMustBetween1));
    if (week != nullptr)
        *week = w;
    return finish(p + 2, rest, problems, textRow(TextRow::dateBadExtraCharactersAfterWeek));
}

bool parseTimeString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value,
                     uint32_t options)
{
    const wchar_t *const kTrailing = textRow(TextRow::dateBadExtraCharactersAfterTime);
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateTimeStringEmpty));
    const wchar_t *p = text;
    // The second character is read only if the first is a digit, so a text that ends early is not
    // read past its 0. In "123:00" the digits 12 pass and the 3 then fails the colon test.
    if (!isDigitChar(p[0]) || !isDigitChar(p[1]))
        return fail(problems, textRow(TextRow::dateMissingValidTwoDigitHour));
    const uint32_t hour = twoDigits(p);
    if (hour >= 24)
        return fail(problems, textRow(TextRow::dateBadHourMustBetween0));
    if (value != nullptr)
        value->hour = hour;
    p += 2;
    if (*p != L':')
        return fail(problems, textRow(TextRow::dateMissingColonAfterHour));
    ++p;
    if (!isDigitChar(p[0]) || !isDigitChar(p[1]))
        return fail(problems, textRow(TextRow::dateMissingValidTwoDigitMinute));
    const uint32_t minute = twoDigits(p);
    if (minute >= 60)
        return fail(problems, textRow(TextRow::dateBadMinuteMustBetween0));
    if (value != nullptr)
        value->minute = minute;
    p += 2;
    // The seconds are optional. Without them the fields second and secondFraction are not written
    // and keep what value held before.
    if (*p != L':')
        return finish(p, rest, problems, kTrailing);
    ++p;
    if (!isDigitChar(p[0]) || !isDigitChar(p[1]))
        return fail(problems, textRow(TextRow::dateMissingValidTwoDigitSecond));
    const uint32_t second = twoDigits(p);
    // A leap second written as 60 is refused.
    if (second >= 60)
        return fail(problems, textRow(TextRow::dateBadSecondMustBetween0));
    if (value != nullptr)
        value->second = second;
    p += 2;
    if (*p != L'.')
        return finish(p, rest, problems, kTrailing);
    ++p;
    // With timeNoFraction the point itself is an error, even when a rest pointer would allow other
    // text to follow.
    if (options & timeNoFraction)
        return fail(problems, textRow(TextRow::dateFractionSecondValidHere));
    const size_t n = digitRunLength(p);
    if (n < 1 || n > 3)
        return fail(problems, textRow(TextRow::dateBadFractionSecondMust1));
    if (value != nullptr) {
        // The scale follows the number of digits, so leading zeros count: ".5" is 5 / 10 = 0.5 and
        // ".05" is 5 / 100 = 0.05.
        double scale = n == 1 ? 10 : n == 2 ? 100 : 1000;
        value->secondFraction = digitsValue(p, n) / scale;
    }
    return finish(p + n, rest, problems, kTrailing);
}

bool parseTimeZoneOffset(const wchar_t *text, const wchar_t **rest, ErrorStore *problems, DateTimeValue *value,
                         uint32_t options)
{
    const wchar_t *p = text != nullptr ? text : L"";
    // 'Z' stores nothing, so the zone fields keep their earlier values, which are 0 in a new
    // DateTimeValue.
    if (*p == L'Z')
        return checkEndOrContinue(p + 1, rest);
    if (*p != L'+' && *p != L'-')
        return fail(problems, textRow(TextRow::dateBadTimeZoneMustZ));
    const int32_t sign = *p == L'-' ? -1 : 1;
    ++p;
    // The length of the digit run chooses the form: one or two digits need a colon and minutes, as
    // in "+05:30", and four are hours and minutes together, as in "+0530". Any other length is
    // refused.
    const size_t n = digitRunLength(p);
    uint32_t hours, minutes;
    if (n == 1 || n == 2) {
        if (p[n] != L':')
            return fail(problems, textRow(TextRow::dateBadMissingTimeZoneMinute));
        if (n == 1 && !(options & zoneOneDigitHour))
            return fail(problems, textRow(TextRow::dateTimeZoneHourMust2));
        hours = digitsValue(p, n);
        // Skips the hour digits and the colon tested above.
        p += n + 1;
        if (digitRunLength(p) != 2)
            return fail(problems, textRow(TextRow::dateBadTimeZoneMinuteMust));
        minutes = twoDigits(p);
        p += 2;
    } else if (n == 4) {
        hours = twoDigits(p);
        minutes = twoDigits(p + 2);
        p += 4;
    } else {
        return fail(problems, textRow(TextRow::dateBadTimeZoneFormatMust));
    }
    if (hours > 23)
        return fail(problems, textRow(TextRow::dateBadTimeZoneHourMust));
    if (minutes > 59)
        return fail(problems, textRow(TextRow::dateBadTimeZoneMinuteRange));
    if (value != nullptr) {
        // The sign goes on both parts, so "-05:30" gives -5 and -30, and "-00:30" stays negative
        // through its minutes.
        value->zoneHours = sign * static_cast<int32_t>(hours);
        value->zoneMinutes = sign * static_cast<int32_t>(minutes);
    }
    return checkEndOrContinue(p, rest);
}

bool parseGlobalDateAndTimeString(const wchar_t *text, ErrorStore *problems, DateTimeValue *value, uint32_t options)
{
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateDateTimeStringEmpty));
    const wchar_t *p = text;
    if (!parseDateString(text, problems, &p, value))
        return false;
    const int separator = readDateTimeSeparator(p, problems, (options & globalDateAloneAllowed) != 0);
    // 0 is a complete date alone and gives true; -1 has already been reported and gives false.
    if (separator <= 0)
        return separator == 0;
    // The options are not passed on, because the same bit 0x1 means something else to each parser:
    // here it would forbid fractions or allow a one-digit zone hour. The zone is required, since
    // an empty rest fails in parseTimeZoneOffset.
    if (!parseTimeString(p, problems, &p, value, 0) || !parseTimeZoneOffset(p, &p, problems, value, 0))
        return false;
    return finish(p, nullptr, problems, textRow(TextRow::dateBadExtraCharactersAfterDateTime));
}

bool parseDateOrGlobalDateAndTime(const wchar_t *text, ErrorStore *problems, DateTimeValue *value)
{
    return parseGlobalDateAndTimeString(text, problems, value, globalDateAloneAllowed);
}

bool parseLocalDateAndTimeString(const wchar_t *text, ErrorStore *problems, DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, textRow(TextRow::dateDateTimeStringEmpty));
    const wchar_t *p = text;
    if (!parseDateString(text, problems, &p, value))
        return false;
    // With a date alone not allowed the answer is 1 or -1, so testing for a negative value is
    // enough.
    if (readDateTimeSeparator(p, problems, false) < 0)
        return false;
    if (!parseTimeString(p, problems, &p, value, 0))
        return false;
    // No zone belongs to this syntax, so a 'Z' after the time is reported as extra text.
    return finish(p, nullptr, problems, textRow(TextRow::dateBadExtraCharactersAfterDateTime));
}

bool parseDateOrTimestamp(const wchar_t *text, ErrorStore *problems, DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, L"date/timestamp is empty");
    const wchar_t *p = text;
    if (!parseDateString(text, problems, &p, value))
        return false;
    if (*p == 0)
        return true;
    if (*p == L't')
        return fail(problems, textRow(TextRow::dateLowercaseTWasFoundWhere));
    // Tested here and not through readDateTimeSeparator, because a space is not accepted in this
    // syntax.
    if (*p != L'T')
        return fail(problems, textRow(TextRow::dateBadTimeTOnly));
    ++p;
    if (!parseTimeString(p, problems, &p, value, timeNoFraction))
        return false;
    // The zone is optional, so the end must be tested before parseTimeZoneOffset, which refuses an
    // empty text. In "2024-05-01T10:20+5:30" the time stops at the '+' and the zone gives 5 and
    // 30.
    if (*p == 0)
        return true;
    if (!parseTimeZoneOffset(p, &p, problems, value, zoneOneDigitHour))
        return false;
    return finish(p, nullptr, problems, textRow(TextRow::dateBadExtraCharactersAfterTimestamp));
}
