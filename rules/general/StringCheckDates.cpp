// The date and time numbers of checkStringEx and the other grammars with details: sms: URLs
// and custom element names. A failure leaves the checker's problem texts in
// "checkstringex" + number + "details".
#include <cwchar>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "rules/general/StringCheckDates.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/Durations.h"
#include "vocab/ElementNames.h"
#include "vocab/SmsUri.h"

namespace {

bool isYear(const wchar_t *text)
{
    size_t digits = 0;
    bool nonZero = false;
    for (const wchar_t *p = text; *p != 0; ++p, ++digits) {
        if (*p < L'0' || *p > L'9')
            return false;
        nonZero = nonZero || *p != L'0';
    }
    return digits >= 4 && nonZero;
}

bool timeElementValue(const wchar_t *s, ErrorStore &problems)
{
    if (*s == 0)
        return false;
    if (parseMonthString(s, nullptr, nullptr, nullptr, nullptr) || parseDateString(s, nullptr, nullptr, nullptr) ||
        parseYearlessDateString(s, nullptr, nullptr, nullptr) || parseTimeString(s, nullptr, nullptr, nullptr, 0) ||
        parseLocalDateAndTimeString(s, nullptr, nullptr) || parseTimeZoneOffset(s, nullptr, nullptr, nullptr, 0) ||
        parseGlobalDateAndTimeString(s, nullptr, nullptr, 0) || parseWeekString(s, nullptr, nullptr, nullptr, nullptr) ||
        isYear(s) || parseDurationString(s, nullptr))
        return true;
    if (std::wcschr(s, L'T') != nullptr) {
        if (std::wcschr(s, L'Z') != nullptr)
            parseGlobalDateAndTimeString(s, &problems, nullptr, 0);
        else
            parseLocalDateAndTimeString(s, &problems, nullptr);
    }
    return false;
}

bool parseByNumber(int32_t number, const wchar_t *s, ErrorStore &problems)
{
    switch (number) {
    case 54: return parseGlobalDateAndTimeString(s, &problems, nullptr, 0);
    case 55: return parseDateString(s, &problems, nullptr, nullptr);
    case 56: return parseMonthString(s, &problems, nullptr, nullptr, nullptr);
    case 57: return parseWeekString(s, &problems, nullptr, nullptr, nullptr);
    case 58: return parseTimeString(s, &problems, nullptr, nullptr, 0);
    case 59: return parseLocalDateAndTimeString(s, &problems, nullptr);
    case 62: return timeElementValue(s, problems);
    case 63: return parseGlobalDateAndTimeString(s, &problems, nullptr, globalDateAloneAllowed);
    case 66: return checkSmsUri(s, &problems);
    case 101: return checkCustomElementName(s, &problems);
    default: return false;
    }
}

}  // namespace

bool checkStringDateNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer)
{
    const bool dates = (number >= 54 && number <= 59) || number == 62 || number == 63;
    if (!dates && number != 66 && number != 101)
        return false;
    StrStore name(L"checkstringex");
    name.appendLong(number).append(L"details");
    answer = 0;
    if (text == nullptr) {
        if (dates)
            in.getVariables().setText(name.getString(), L"nullptr");
        return true;
    }
    ErrorStore problems;
    if (parseByNumber(number, text->getString(), problems)) {
        answer = 1;
        return true;
    }
    if (dates && (mode & 1) && in.hasServerCodeMarker(*text)) {
        answer = 1;
        return true;
    }
    StrStore details;
    if (problems.isSet())
        problems.getText(details);
    in.getVariables().setStringValue(name.getString(), details);
    return true;
}
