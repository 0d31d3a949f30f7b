/*
 * Formats dates and times by patterns of letter runs and quoted texts. The forms ending in At work
 * on a given time; the others take the local time from localNow, which asks the replaceable clock,
 * and pass it to them. Month lengths are worked out separately, from year and month alone.
 */
#include "core/DateTime.h"

#include "core/StrStore.h"

#include <cwchar>

namespace {

// Names are English whatever the process locale, so reports read the same everywhere.
const wchar_t *const kDayNames[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                     L"Thursday", L"Friday", L"Saturday"};
const wchar_t *const kDayAbbreviations[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
const wchar_t *const kMonthNames[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                        L"July",    L"August",   L"September", L"October", L"November", L"December"};
const wchar_t *const kMonthAbbreviations[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

// The pattern loops stop once the text is longer than this, and cut trims what the last piece
// added beyond it.
const size_t kMaxFormattedLength = 255;

// Null means the system time.
DateTimeClock currentClock = nullptr;

// An index out of range gives an empty name, so a time with odd fields can't read past the table.
const wchar_t *nameAt(const wchar_t *const *names, int count, int index)
{
    return index >= 0 && index < count ? names[index] : L"";
}

void appendNumber(std::wstring &out, long value, bool twoDigits)
{
    wchar_t buf[32];
    std::swprintf(buf, 32, twoDigits ? L"%02ld" : L"%ld", value);
    out += buf;
}

// Length of the run of c at p, at most max.
size_t runLength(const wchar_t *p, wchar_t c, size_t max)
{
    size_t n = 0;
    while (n < max && p[n] == c)
        ++n;
    return n;
}

// Copies a quoted text; p is at the opening quote. Returns the position after the closing quote,
// or the end of the pattern for an unclosed one.
const wchar_t *copyQuoted(std::wstring &out, const wchar_t *p)
{
    ++p;
    // Pattern letters inside the quotes are copied as they are. Two quotes in a row enclose
    // nothing and so add nothing.
    while (*p && *p != L'\'')
        out += *p++;
    return *p ? p + 1 : p;
}

void cut(std::wstring &out)
{
    if (out.size() > kMaxFormattedLength)
        out.resize(kMaxFormattedLength);
}

}  // namespace

void setDateTimeClock(DateTimeClock clock)
{
    currentClock = clock;
}

void localNow(std::tm &out)
{
    std::time_t now = currentClock ? currentClock() : std::time(nullptr);
    // A time that can't be converted leaves all fields zero, which the default date pattern shows
    // as "1900-01-00".
    if (!localtime_r(&now, &out))
        out = std::tm{};
}

const wchar_t *defaultDatePattern()
{
    return L"yyyy'-'MM'-'dd";
}
const wchar_t *defaultTimePattern()
{
    return L"HH':'mm':'ss";
}

// Each letter takes its longest run up to four, and a longer run starts anew: on Friday the 5th
// "ddddd" gives "Friday5". Null selects the default pattern, while an empty pattern gives an empty
// text.
std::wstring formatDateAt(const std::tm &when, const wchar_t *pattern)
{
    if (!pattern)
        pattern = defaultDatePattern();
    std::wstring out;
    const long year = long(when.tm_year) + 1900;
    for (const wchar_t *p = pattern; *p && out.size() <= kMaxFormattedLength;) {
        size_t n;
        switch (*p) {
        case L'd':
            n = runLength(p, L'd', 4);
            if (n <= 2)
                appendNumber(out, when.tm_mday, n == 2);
            else
                out += n == 3 ? nameAt(kDayAbbreviations, 7, when.tm_wday) : nameAt(kDayNames, 7, when.tm_wday);
            p += n;
            break;
        case L'M':
            n = runLength(p, L'M', 4);
            // tm_mon counts from 0, so the number needs 1 added while the name tables take it
            // directly.
            if (n <= 2)
                appendNumber(out, when.tm_mon + 1, n == 2);
            else
                out += n == 3 ? nameAt(kMonthAbbreviations, 12, when.tm_mon) : nameAt(kMonthNames, 12, when.tm_mon);
            p += n;
            break;
        case L'y':
            n = runLength(p, L'y', 4);
            if (n <= 2) {
                // For 2007 "yy" gives "07" and "y" gives "7".
                appendNumber(out, year % 100, n == 2);
            } else if (n == 3) {
                // Three letters are no year form and stay as written.
                out += L"yyy";
            } else {
                wchar_t buf[32];
                std::swprintf(buf, 32, L"%04ld", year);
                out += buf;
            }
            p += n;
            break;
        case L'g':
            // "gg" (the era) gives nothing; a single 'g' is kept as written.
            if (p[1] == L'g') {
                p += 2;
            } else {
                out += *p++;
            }
            break;
        case L'\'': p = copyQuoted(out, p); break;
        default: out += *p++;
        }
    }
    cut(out);
    return out;
}

std::wstring formatTimeAt(const std::tm &when, const wchar_t *pattern)
{
    if (!pattern)
        pattern = defaultTimePattern();
    std::wstring out;
    // Hours 13 to 23 become 1 to 11, so 15 shows as 3; the others stay.
    const int hour12 = when.tm_hour > 12 ? when.tm_hour - 12 : when.tm_hour;
    const bool beforeNoon = when.tm_hour < 12;
    for (const wchar_t *p = pattern; *p && out.size() <= kMaxFormattedLength;) {
        // Stays 1 for a plain character, which falls to the default case and is copied.
        size_t n = 1;
        switch (*p) {
        case L'H':
            n = runLength(p, L'H', 2);
            appendNumber(out, when.tm_hour, n == 2);
            break;
        case L'h':
            n = runLength(p, L'h', 2);
            appendNumber(out, hour12, n == 2);
            break;
        case L'm':
            n = runLength(p, L'm', 2);
            appendNumber(out, when.tm_min, n == 2);
            break;
        case L's':
            n = runLength(p, L's', 2);
            appendNumber(out, when.tm_sec, n == 2);
            break;
        case L't':
            n = runLength(p, L't', 2);
            // One 't' gives "A" or "P", two give "AM" or "PM".
            out += beforeNoon ? L'A' : L'P';
            if (n == 2)
                out += L'M';
            break;
        // copyQuoted has already moved p past the quoted text, so the step by n below must be
        // skipped.
        case L'\'': p = copyQuoted(out, p); continue;
        default: out += *p;
        }
        p += n;
    }
    cut(out);
    return out;
}

std::wstring dateTimeTextAt(const std::tm &when, const wchar_t *datePattern, const wchar_t *timePattern)
{
    // Here an empty pattern also means the default, where formatDateAt and formatTimeAt replace
    // only null.
    if (!datePattern || !datePattern[0])
        datePattern = defaultDatePattern();
    if (!timePattern || !timePattern[0])
        timePattern = defaultTimePattern();
    return formatDateAt(when, datePattern) + L' ' + formatTimeAt(when, timePattern);
}

StrStore &formatDate(StrStore &out, const wchar_t *pattern)
{
    std::tm now;
    localNow(now);
    return out.setStdWString(formatDateAt(now, pattern));
}

StrStore &formatTime(StrStore &out, const wchar_t *pattern)
{
    std::tm now;
    localNow(now);
    return out.setStdWString(formatTimeAt(now, pattern));
}

void dateTimeText(StrStore &out, const wchar_t *datePattern, const wchar_t *timePattern)
{
    // The clock is asked once for both halves, so date and time can't come from different sides of
    // midnight.
    std::tm now;
    localNow(now);
    out.clear();
    out.setStdWString(dateTimeTextAt(now, datePattern, timePattern));
}

int daysInMonth(uint64_t year, uint64_t month)
{
    // Months are counted from 1, unlike tm_mon. A number outside 1 to 12 is not refused and gives
    // 31.
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    if (month == 2) {
        // By the Gregorian rule 2024 and 2000 are leap years and 1900 is not.
        bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return leap ? 29 : 28;
    }
    return 31;
}
