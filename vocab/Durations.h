#pragma once
// Time spans: the HTML duration string (both its 'P...T...' form and its list of components
// such as "4h 18m 3s") and the clock value of timing attributes ("02:30:03", "00:10.5", "5min").
#include <cstdint>

class ErrorStore;
class StrStore;

// On failure exactly one problem text goes to problems (may be null).
bool parseDurationString(const wchar_t *text, ErrorStore *problems);

// Answers valid or not, without a reason.
struct ClockValueParser {
    bool parseClockValue(const StrStore &text);

    // Each reads one piece at the cursor, moves past it and returns whether it read anything.
    bool readDigits();
    bool readFraction();  // '.' and digits; a lone '.' is left
    bool readHours();
    bool readTwoDigitSexagesimal();  // 00 to 59
    bool readSeconds();
    bool readMetric();  // "min", "ms", "h" or "s", or nothing

    const wchar_t *cursor = nullptr;
    bool matched = false;
};
