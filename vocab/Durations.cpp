/*
 * Checks two kinds of time span text and answers only valid or not; no length is handed back.
 * parseDurationString reads number and unit pairs in one loop, with or without a leading 'P', and
 * reports a problem on failure. ClockValueParser handles clock values such as "02:30" or "5min"
 * without reporting: parseClockValue picks the form by the number of colons, and its read methods
 * move the shared cursor and, in part, set matched. They need the cursor that parseClockValue has
 * set.
 */
#include "vocab/Durations.h"

#include <cwchar>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

bool fail(ErrorStore *problems, const wchar_t *text)
{
    if (problems != nullptr)
        problems->addProblemText(text);
    return false;
}

void skipSpace(const wchar_t *&p)
{
    while (isHtmlWhitespace(*p))
        ++p;
}

// Only whether the months add up to zero matters, so the digits are summed without care for
// the last bit; a digit run never overflows into a wrong zero.
double readNumber(const wchar_t *&p)
{
    double n = 0;
    for (; isDigitChar(*p); ++p)
        n = n * 10 + (*p - L'0');
    return n;
}

}  // namespace

bool parseDurationString(const wchar_t *text, ErrorStore *problems)
{
    const wchar_t *p = text != nullptr ? text : L"";
    skipSpace(p);
    if (*p == 0)
        return fail(problems, textRow(TextRow::durationDurationStringEmpty));
    // Decides what 'M' means: months while true, minutes while false. "P1M" therefore counts a
    // month, "PT1M" and "1m" a minute.
    bool datePart = false;
    if (*p == L'P') {
        ++p;
        skipSpace(p);
        datePart = true;
    }
    uint64_t components = 0;
    double months = 0;
    for (;;) {
        if (*p == 0) {
            if (components == 0)
                return fail(problems, L"component count is 0");
            // Judged only at the end, so syntax problems are reported first. "P0M" is valid and
            // "P1Y" fails with 12 months; no component is negative, so a sum of 0 means that all
            // were 0.
            if (months != 0)
                return fail(problems, textRow(TextRow::durationMonths0MonthsValidHere));
            return true;
        }
        // The 'T' is not a component, so "PT" still fails with a count of 0.
        if (*p == L'T') {
            ++p;
            skipSpace(p);
            datePart = false;
            continue;
        }
        double number = 0;
        // A number may start with its point, as in ".5s"; the '.' is then taken as the unit below.
        if (*p != L'.') {
            if (!isDigitChar(*p))
                return fail(problems, textRow(TextRow::durationBadMissingNumberWhereNumber));
            number = readNumber(p);
        }
        if (*p == 0)
            return fail(problems, textRow(TextRow::durationMissingRequiredPartAfterNumber));
        wchar_t unit = *p++;
        if (unit == L'.') {
            if (!isDigitChar(*p))
                return fail(problems, L"missing number after '.'");
            // The fraction digits are skipped without a value, since only seconds may have a
            // fraction and they do not affect the months.
            while (isDigitChar(*p))
                ++p;
            skipSpace(p);
            if (*p == 0)
                return fail(problems, textRow(TextRow::durationMissingRequiredPartAfterFraction));
            if (*p != L'S' && *p != L's')
                return fail(problems, textRow(TextRow::durationMissingRequiredSSCharacter));
            ++p;
        } else {
            if (isHtmlWhitespace(unit)) {
                skipSpace(p);
                unit = *p;
                // The cursor must not step over the final 0; a unit of 0 then ends in the default
                // case as a missing unit.
                if (unit != 0)
                    ++p;
            }
            switch (unit) {
            case L'Y':
            case L'y':
                months += 12 * number;
                datePart = true;
                break;
            case L'M':
            case L'm':
                if (datePart)
                    months += number;
                break;
            case L'W':
            case L'w':
            case L'D':
            case L'd':
            case L'H':
            case L'h':
            case L'S':
            case L's': datePart = false; break;
            default: return fail(problems, L"missing 'YyMmWwDdHhMmSs' character");
            }
        }
        ++components;
        skipSpace(p);
    }
}

bool ClockValueParser::parseClockValue(const StrStore &text)
{
    matched = false;
    cursor = nullptr;
    if (text.isEmpty())
        return false;
    StrStore copy(text);
    copy.trimHtmlWhitespace();
    if (copy.isEmpty())
        return false;
    cursor = copy.getString();
    // No colon is a count with an optional unit ("12.5min"), one is minutes and seconds ("02:30"),
    // and two put hours in front ("100:02:30").
    switch (copy.countChar(L':')) {
    case 0:
        if (!readDigits())
            return false;
        // Both parts are optional, so their answers are ignored. Whatever they leave unread, such
        // as the point in "5.", fails the end test below.
        readFraction();
        readMetric();
        break;
    case 2:
        if (!readHours() || *cursor != L':')
            return false;
        ++cursor;
        [[fallthrough]];
    case 1:
        if (!readTwoDigitSexagesimal() || *cursor != L':')
            return false;
        ++cursor;
        if (!readSeconds())
            return false;
        matched = true;
        readFraction();
        break;
    default: return false;
    }
    // Must be read before the cursor is cleared.
    const bool atEnd = *cursor == 0;
    cursor = nullptr;  // it pointed into the copy
    return matched && atEnd;
}

bool ClockValueParser::readDigits()
{
    if (!isDigitChar(*cursor))
        return false;
    while (isDigitChar(*cursor))
        ++cursor;
    matched = true;
    return true;
}

bool ClockValueParser::readFraction()
{
    // Looks one character ahead, so a point without a digit is not consumed.
    if (*cursor != L'.' || !isDigitChar(cursor[1]))
        return false;
    ++cursor;
    while (isDigitChar(*cursor))
        ++cursor;
    return true;
}

// Takes any number of digits like readDigits, but leaves matched alone; parseClockValue sets it
// once the seconds are read.
bool ClockValueParser::readHours()
{
    if (!isDigitChar(*cursor))
        return false;
    while (isDigitChar(*cursor))
        ++cursor;
    return true;
}

bool ClockValueParser::readTwoDigitSexagesimal()
{
    // Accepts 00 to 59: the first digit ends at 5, so "60" fails. A third digit is left for the
    // caller's colon or end test.
    if (cursor[0] < L'0' || cursor[0] > L'5' || !isDigitChar(cursor[1]))
        return false;
    cursor += 2;
    return true;
}

bool ClockValueParser::readSeconds()
{
    return readTwoDigitSexagesimal();
}

bool ClockValueParser::readMetric()
{
    // No unit in the list is a prefix of another, so the order is free; an added "m" would have to
    // come after "min" and "ms".
    for (const wchar_t *unit : {L"min", L"ms", L"h", L"s"}) {
        if (beginsWith(cursor, unit)) {
            cursor += wcslen(unit);
            return true;
        }
    }
    return false;
}
