#include "vocab/DateTimeParsers.h"

#include "core/DateTime.h"
#include "core/ErrorStore.h"
#include "core/WideText.h"

namespace {

bool fail(ErrorStore *problems, const wchar_t *text)
{
    if (problems != nullptr)
        problems->addProblemText(text);
    return false;
}

bool isEmptyText(const wchar_t *text) { return text == nullptr || *text == 0; }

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
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) {
        value = value * 10 + static_cast<uint64_t>(p[i] - L'0');
        if (value > UINT32_MAX)
            return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

uint32_t twoDigits(const wchar_t *p) { return static_cast<uint32_t>((p[0] - L'0') * 10 + (p[1] - L'0')); }

// The trailing text problem when the end test fails without a rest pointer.
bool finish(const wchar_t *pos, const wchar_t **rest, ErrorStore *problems, const wchar_t *trailingText)
{
    if (checkEndOrContinue(pos, rest))
        return true;
    return fail(problems, trailingText);
}

bool failDayRange(ErrorStore *problems, int days)
{
    if (problems == nullptr)
        return false;
    StrStore text(L"bad day (must be between 1 and ");
    text.appendInt(days);
    text.append(L" inclusive)");
    problems->addProblem(text);
    return false;
}

// After the date of a date and time: 'T' or a space. Returns 1 to go on, 0 for a date alone that
// ends the text (when allowed), -1 on failure.
int readDateTimeSeparator(const wchar_t *&p, ErrorStore *problems, bool dateAloneAllowed)
{
    if (*p == L'T' || *p == L' ') {
        ++p;
        return 1;
    }
    if (dateAloneAllowed && *p == 0)
        return 0;
    fail(problems, *p == L't' ? L"a lowercase 't' was found where a capital letter 'T' was expected"
                              : L"bad time (the time string must immediately follow the date and start with a "
                                L"'T' or a space ' ')");
    return -1;
}

}  // namespace

bool DateTimeValue::isEarlierThan(const DateTimeValue &other) const
{
    const uint32_t mine[] = {year, month, day, hour, minute, second};
    const uint32_t theirs[] = {other.year, other.month, other.day, other.hour, other.minute, other.second};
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
bool readYear(const wchar_t *&p, ErrorStore *problems, uint32_t *year, const wchar_t *tooShort,
              const wchar_t *noHyphen)
{
    const size_t n = digitRunLength(p);
    if (n < 4)
        return fail(problems, tooShort);
    const uint32_t y = digitsValue(p, n);
    if (y == 0)
        return fail(problems, L"bad year (cannot be 0)");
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
        return fail(problems, L"bad day (missing hyphen after month)");
    ++p;
    if (digitRunLength(p) != 2)
        return fail(problems, L"bad day (must be exactly 2 digits)");
    day = twoDigits(p);
    p += 2;
    return true;
}

}  // namespace

bool parseMonthString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, uint32_t *year,
                      uint32_t *month)
{
    if (isEmptyText(text))
        return fail(problems, L"month string is empty");
    const wchar_t *p = text;
    if (!readYear(p, problems, year, L"bad or missing year (must be 4 or more digits)",
                  L"bad or missing month (missing hyphen after year)"))
        return false;
    if (digitRunLength(p) != 2)
        return fail(problems, L"bad or missing month (must be exactly 2 digits)");
    const uint32_t m = twoDigits(p);
    if (m < 1 || m > 12)
        return fail(problems, L"bad month (must be between 1 and 12 inclusive)");
    if (month != nullptr)
        *month = m;
    return finish(p + 2, rest, problems, L"bad or extra characters after the month string");
}

bool parseDateString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, L"date string is empty");
    uint32_t year = 0, month = 0;
    const wchar_t *p = text;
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
    const int days = daysInMonth(year, month);
    if (day < 1 || day > static_cast<uint32_t>(days))
        return failDayRange(problems, days);
    return finish(p, rest, problems, L"bad or extra characters after the date string");
}

bool parseYearlessDateString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest,
                             DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, L"yearless date string is empty");
    const wchar_t *p = text;
    size_t hyphens = 0;
    while (*p == L'-') {
        ++hyphens;
        ++p;
    }
    if (hyphens != 0 && hyphens != 2)
        return fail(problems, L"a yearless date string must begin with exactly 0 or 2 hyphen/minus characters");
    if (digitRunLength(p) != 2)
        return fail(problems, L"bad month (must be exactly 2 digits)");
    const uint32_t month = twoDigits(p);
    if (month < 1 || month > 12)
        return fail(problems, L"bad month (must be between 1 and 12 inclusive)");
    p += 2;
    uint32_t day = 0;
    if (!readDay(p, problems, day))
        return false;
    const int days = daysInMonth(0, month);
    if (day < 1 || day > static_cast<uint32_t>(days))
        return failDayRange(problems, days);
    if (!finish(p, rest, problems, L"bad or extra characters after the yearless date string"))
        return false;
    if (value != nullptr) {
        value->month = month;
        value->day = day;
    }
    return true;
}

bool parseWeekString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, uint32_t *year,
                     uint32_t *week)
{
    if (isEmptyText(text))
        return fail(problems, L"week string is empty");
    const wchar_t *p = text;
    if (!readYear(p, problems, year, L"bad year (must be 4 or more digits)", L"bad week (missing hyphen after year)"))
        return false;
    if (*p != L'W')
        return fail(problems, L"bad week (missing 'W' before the week)");
    ++p;
    if (digitRunLength(p) != 2)
        return fail(problems, L"bad week (must be exactly 2 digits)");
    const uint32_t w = twoDigits(p);
    if (w < 1 || w > 53)
        return fail(problems, L"bad week (must be between 1 and 53 inclusive)");
    if (week != nullptr)
        *week = w;
    return finish(p + 2, rest, problems, L"bad or extra characters after the week string");
}

bool parseTimeString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value,
                     uint32_t options)
{
    static const wchar_t kTrailing[] = L"bad or extra characters after the time string";
    if (isEmptyText(text))
        return fail(problems, L"time string is empty");
    const wchar_t *p = text;
    if (!isDigitChar(p[0]) || !isDigitChar(p[1]))
        return fail(problems, L"missing valid two digit hour");
    const uint32_t hour = twoDigits(p);
    if (hour >= 24)
        return fail(problems, L"bad hour (must be between 0 and 23 inclusive)");
    if (value != nullptr)
        value->hour = hour;
    p += 2;
    if (*p != L':')
        return fail(problems, L"missing colon after hour");
    ++p;
    if (!isDigitChar(p[0]) || !isDigitChar(p[1]))
        return fail(problems, L"missing valid two digit minute");
    const uint32_t minute = twoDigits(p);
    if (minute >= 60)
        return fail(problems, L"bad minute (must be between 0 and 59 inclusive)");
    if (value != nullptr)
        value->minute = minute;
    p += 2;
    if (*p != L':')
        return finish(p, rest, problems, kTrailing);
    ++p;
    if (!isDigitChar(p[0]) || !isDigitChar(p[1]))
        return fail(problems, L"missing valid two digit second");
    const uint32_t second = twoDigits(p);
    if (second >= 60)
        return fail(problems, L"bad second (must be between 0 and 59 inclusive)");
    if (value != nullptr)
        value->second = second;
    p += 2;
    if (*p != L'.')
        return finish(p, rest, problems, kTrailing);
    ++p;
    if (options & timeNoFraction)
        return fail(problems, L"fraction of a second not valid here");
    const size_t n = digitRunLength(p);
    if (n < 1 || n > 3)
        return fail(problems, L"bad fraction of a second (must be 1 to 3 digits)");
    if (value != nullptr) {
        double scale = n == 1 ? 10 : n == 2 ? 100 : 1000;
        value->secondFraction = digitsValue(p, n) / scale;
    }
    return finish(p + n, rest, problems, kTrailing);
}

bool parseTimeZoneOffset(const wchar_t *text, const wchar_t **rest, ErrorStore *problems, DateTimeValue *value,
                         uint32_t options)
{
    const wchar_t *p = text != nullptr ? text : L"";
    if (*p == L'Z')
        return checkEndOrContinue(p + 1, rest);
    if (*p != L'+' && *p != L'-')
        return fail(problems, L"bad time zone (must be 'Z' or start with '+' or '-')");
    const int32_t sign = *p == L'-' ? -1 : 1;
    ++p;
    const size_t n = digitRunLength(p);
    uint32_t hours, minutes;
    if (n == 1 || n == 2) {
        if (p[n] != L':')
            return fail(problems, L"bad or missing time zone minute (missing colon after hour)");
        if (n == 1 && !(options & zoneOneDigitHour))
            return fail(problems, L"time zone hour must be 2 digits");
        hours = digitsValue(p, n);
        p += n + 1;
        if (digitRunLength(p) != 2)
            return fail(problems, L"bad time zone minute (must be exactly 2 digits)");
        minutes = twoDigits(p);
        p += 2;
    } else if (n == 4) {
        hours = twoDigits(p);
        minutes = twoDigits(p + 2);
        p += 4;
    } else {
        return fail(problems, L"bad time zone format (must be HH:MM or HHMM)");
    }
    if (hours > 23)
        return fail(problems, L"bad time zone hour (must be between 0 and 23 inclusive)");
    if (minutes > 59)
        return fail(problems, L"bad time zone minute (must be between 0 and 59 inclusive)");
    if (value != nullptr) {
        value->zoneHours = sign * static_cast<int32_t>(hours);
        value->zoneMinutes = sign * static_cast<int32_t>(minutes);
    }
    return checkEndOrContinue(p, rest);
}

bool parseGlobalDateAndTimeString(const wchar_t *text, ErrorStore *problems, DateTimeValue *value,
                                  uint32_t options)
{
    if (isEmptyText(text))
        return fail(problems, L"date and time string is empty");
    const wchar_t *p = text;
    if (!parseDateString(text, problems, &p, value))
        return false;
    const int separator = readDateTimeSeparator(p, problems, (options & globalDateAloneAllowed) != 0);
    if (separator <= 0)
        return separator == 0;
    if (!parseTimeString(p, problems, &p, value, 0) || !parseTimeZoneOffset(p, &p, problems, value, 0))
        return false;
    return finish(p, nullptr, problems, L"bad or extra characters after the date and time string");
}

bool parseDateOrGlobalDateAndTime(const wchar_t *text, ErrorStore *problems, DateTimeValue *value)
{
    return parseGlobalDateAndTimeString(text, problems, value, globalDateAloneAllowed);
}

bool parseLocalDateAndTimeString(const wchar_t *text, ErrorStore *problems, DateTimeValue *value)
{
    if (isEmptyText(text))
        return fail(problems, L"date and time string is empty");
    const wchar_t *p = text;
    if (!parseDateString(text, problems, &p, value))
        return false;
    if (readDateTimeSeparator(p, problems, false) < 0)
        return false;
    if (!parseTimeString(p, problems, &p, value, 0))
        return false;
    return finish(p, nullptr, problems, L"bad or extra characters after the date and time string");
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
        return fail(problems, L"a lowercase 't' was found where a capital letter 'T' was expected");
    if (*p != L'T')
        return fail(problems, L"bad time (the time string must immediately follow the date and start with a 'T')");
    ++p;
    if (!parseTimeString(p, problems, &p, value, timeNoFraction))
        return false;
    if (*p == 0)
        return true;
    if (!parseTimeZoneOffset(p, &p, problems, value, zoneOneDigitHour))
        return false;
    return finish(p, nullptr, problems, L"bad or extra characters after the date/timestamp");
}
