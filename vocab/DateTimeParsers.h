#pragma once
// The HTML date and time micro-syntaxes: month, date, yearless date, week, time, time-zone
// offset, global and local date and time, and a date with an optional time.
//
// Every parser answers valid or not. problems (may be null) receives exactly one problem text
// on failure. rest null means the syntax must reach the end of the text; otherwise the parser
// stops where its syntax ends, stores that position and succeeds whatever follows. Fields read
// before a failure may already be stored; use the value only after success.
#include <cstdint>

class ErrorStore;

struct DateTimeValue {
    uint32_t year = 0;
    uint32_t month = 0;
    uint32_t day = 0;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t second = 0;
    int32_t zoneHours = 0;    // negative after '-'
    int32_t zoneMinutes = 0;  // with the sign of the hours
    double secondFraction = 0;

    // Year to second fraction in order; the zones are not compared (see hasSameZone).
    bool isEarlierThan(const DateTimeValue &other) const;
    bool hasSameZone(const DateTimeValue &other) const
    {
        return zoneHours == other.zoneHours && zoneMinutes == other.zoneMinutes;
    }
};

// Options.
enum : uint32_t {
    timeNoFraction = 0x1,          // parseTimeString: no fraction of a second
    zoneOneDigitHour = 0x1,        // parseTimeZoneOffset: "+5:30"
    globalDateAloneAllowed = 0x1,  // parseGlobalDateAndTimeString: a date alone is valid
};

// With rest: stores pos there and answers true; without: pos is the end of the text.
bool checkEndOrContinue(const wchar_t *pos, const wchar_t **rest);

bool parseMonthString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, uint32_t *year, uint32_t *month);
bool parseDateString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value);
// "--MM-DD" or "MM-DD"; February has 29 days. Stores only on success.
bool parseYearlessDateString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value);
bool parseWeekString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, uint32_t *year, uint32_t *week);
bool parseTimeString(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *value,
                     uint32_t options);
// Note the order: rest before problems. Has no trailing-text problem of its own.
bool parseTimeZoneOffset(const wchar_t *text, const wchar_t **rest, ErrorStore *problems, DateTimeValue *value,
                         uint32_t options);
bool parseGlobalDateAndTimeString(const wchar_t *text, ErrorStore *problems, DateTimeValue *value, uint32_t options);
bool parseDateOrGlobalDateAndTime(const wchar_t *text, ErrorStore *problems, DateTimeValue *value);
bool parseLocalDateAndTimeString(const wchar_t *text, ErrorStore *problems, DateTimeValue *value);
// A date, then optionally 'T' and a time without fraction, then optionally a zone.
bool parseDateOrTimestamp(const wchar_t *text, ErrorStore *problems, DateTimeValue *value);
