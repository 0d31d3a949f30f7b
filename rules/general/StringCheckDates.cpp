// The numbers of checkStringEx with a grammar of their own: dates and times, e-mail addresses,
// meta refresh contents, tel: and sms: URLs and custom element names. A failure leaves the
// problem texts in "checkstringex" + number + "details".
#include <cwchar>

#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "rules/general/StringCheckDates.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/EmailProblems.h"
#include "rules/lang/VarStore.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/Durations.h"
#include "vocab/ElementNames.h"
#include "vocab/EmailAddress.h"
#include "vocab/SmsUri.h"
#include "vocab/TelUriParser.h"

namespace {

// Answers the checkStringEx numbers that need a parser and records why a text failed.
// checkStringDateNumber hands 39, 44 and 65 to functions that write their own variables; the
// remaining numbers go through parseByNumber with one ErrorStore, whose text becomes the details
// variable. A number of no concern here gives false and leaves the answer untouched, so the caller
// can offer it to the next group. Server code in the text is looked for after the parsing failed,
// and then only with mode bit 1.
bool isYear(const wchar_t *text)
{
    size_t digits = 0;
    bool nonZero = false;
    for (const wchar_t *p = text; *p != 0; ++p, ++digits) {
        if (*p < L'0' || *p > L'9')
            return false;
        nonZero = nonZero || *p != L'0';
    }
    // At least four digits, not all of them zero: "0000" fails, "0001" and "12024" pass. An empty
    // text has no digits and fails here too.
    return digits >= 4 && nonZero;
}

bool timeElementValue(const wchar_t *s, ErrorStore &problems)
{
    if (*s == 0)
        return false;
    // Each format is tried without a problem store, so the formats that merely do not fit leave no
    // messages behind.
    if (parseMonthString(s, nullptr, nullptr, nullptr, nullptr) || parseDateString(s, nullptr, nullptr, nullptr) ||
        parseYearlessDateString(s, nullptr, nullptr, nullptr) || parseTimeString(s, nullptr, nullptr, nullptr, 0) ||
        parseLocalDateAndTimeString(s, nullptr, nullptr) || parseTimeZoneOffset(s, nullptr, nullptr, nullptr, 0) ||
        parseGlobalDateAndTimeString(s, nullptr, nullptr, 0) ||
        parseWeekString(s, nullptr, nullptr, nullptr, nullptr) || isYear(s) || parseDurationString(s, nullptr))
        return true;
    // Only a text with a capital T is parsed again to collect problems, as a global date and time
    // when it has a Z and as a local one otherwise. "2024-05-01T25:00" gets the local parser's
    // messages; "next week" fails with none.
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
    case 79: return parseDateOrTimestamp(s, &problems, nullptr);
    case 66: return checkSmsUri(s, &problems);
    case 101: return checkCustomElementName(s, &problems);
    default: return false;
    }
}

}  // namespace

namespace {

int64_t emailAddress(InterpreterW &in, const StrStore *text)
{
    // This test comes before the null test, so with the option set even a null text answers 1
    // instead of throwing.
    if (isStringCheckOptionSet(in, LinkCheckingFlag::skipEmailChecks))
        return 1;
    if (text == nullptr)
        throw Exception(L"2012100500: string is nullptr");
    int32_t code = -1;
    VarStore details;
    details.setStringEmpty();
    int32_t isError = 1;
    // An empty text skips the parser: code stays -1 and isError 1, which gives answer 0, empty
    // details and message type 16.
    if (text->isNotEmpty()) {
        code = checkEmailAddress(text->getString(),
                                 2 | (isStringCheckOptionSet(in, ValidatorFlag2::templatePlaceholders) ? 0x10u : 0u));
        describeEmailCheckResult(details, *text, code, &isError);
        if (code >= 0)
            return 1;
    }
    in.getVariables().setStringValue(L"checkstringex39details", details.getString());
    in.getVariables().setVariableInt(L"checkstringex39msgtype", isError ? 16 : 8);
    return 0;
}

int64_t telUrl(InterpreterW &in, const StrStore *text)
{
    if (text == nullptr)
        return 0;
    StrStore trimmed(*text);
    trimmed.trim();
    TelUriParser parser(trimmed.getString());
    // A warning alone is enough to answer 0; the message type, 16 for an error and 8 for a
    // warning, tells the caller which it was.
    if (!parser.hasError() && !parser.hasWarning())
        return 1;
    SymbolValueStore &variables = in.getVariables();
    variables.setVariableInt(L"checkstringex65msgid", parser.getMessageId());
    StrStore details;
    if (parser.hasError())
        parser.errors.getText(details);
    else if (parser.hasWarning())
        parser.warnings.getText(details);
    variables.setStringValue(L"checkstringex65details", details);
    variables.setVariableInt(L"checkstringex65msgtype", parser.hasError() ? 16 : parser.hasWarning() ? 8 : 32);
    return 0;
}

// Meta refresh content: a time, then optionally "; URL=" and an unquoted URL.
int64_t metaRefresh(InterpreterW &in, int32_t mode, const StrStore *text)
{
    if (text == nullptr)
        return 0;
    const wchar_t *p = text->getString();
    const wchar_t *problem = nullptr;
    bool spaceMissing = false;
    while (isHtmlSpace(*p))
        ++p;
    if (*p < L'0' || *p > L'9') {
        problem = textRow(TextRow::dateCheckMissingInvalidTimeInterval);
    } else {
        int64_t time = 0;
        // Once above 100000000000 the value stops growing, so a long run of digits cannot
        // overflow, yet the loop still consumes all of them.
        for (; *p >= L'0' && *p <= L'9'; ++p)
            time = time > 100000000000LL ? time : time * 10 + (*p - L'0');
        // Stored before the rest is examined, so "5,x" fails but still leaves 5 in the variable.
        in.getVariables().setVariableInt(L"checkstringex44time", time);
        if (*p == 0)
            return 1;
        if (*p != L';') {
            problem = textRow(TextRow::dateCheckMissingSemicolon);
        } else {
            ++p;
            // Only noted for now: a problem found further on takes precedence over the missing
            // space.
            if (!isHtmlSpace(*p))
                spaceMissing = true;
            while (isHtmlSpace(*p))
                ++p;
            // The tests run left to right and stop at the first mismatch, so a text that ends
            // early is not read past its terminating zero.
            if (!(p[0] == L'U' || p[0] == L'u') || !(p[1] == L'R' || p[1] == L'r') || !(p[2] == L'L' || p[2] == L'l') ||
                p[3] != L'=') {
                problem = textRow(TextRow::dateCheckMissingUrlString);
            } else {
                p += 4;
                while (isHtmlSpace(*p))
                    ++p;
                if (*p == L'\'' || *p == L'"')
                    problem = textRow(TextRow::dateCheckUrlAppearsQuotesWhenMust);
                else if (*p == 0)
                    problem = textRow(TextRow::dateCheckMissingUrlAfterUrlString);
                else if (!spaceMissing)
                    return 1;
            }
        }
    }
    // Reached without a problem by contents such as "5;URL=a", where the space after the semicolon
    // is the one thing missing.
    if (problem == nullptr && spaceMissing)
        problem = textRow(TextRow::dateCheckMissingOneMoreSpaceCharacters);
    // Server code can produce what seems to be missing, so with mode bit 1 it turns the failure
    // into a pass. The time goes back to 0 because the digits read may not be the final ones.
    if ((mode & 1) && in.getEngine() != nullptr && in.hasServerCodeMarker(*text)) {
        in.getVariables().setVariableInt(L"checkstringex44time", 0);
        return 1;
    }
    in.getVariables().setText(L"checkstringex44details", problem);
    return 0;
}

}  // namespace

bool checkStringDateNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer)
{
    switch (number) {
    case 39: answer = emailAddress(in, text); return true;
    case 44: answer = metaRefresh(in, mode, text); return true;
    case 65: answer = telUrl(in, text); return true;
    default: break;
    }
    // Besides choosing the numbers, this flag limits two later steps to the dates and times: the
    // "nullptr" details of a null text and the pass for server code. Numbers 66 and 101 get
    // neither.
    const bool dates = (number >= 54 && number <= 59) || number == 62 || number == 63 || number == 79;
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
    // Written even when no problem was recorded, so a failure replaces the details of an earlier
    // check with an empty text. A pass returns before this and leaves the variable as it was.
    in.getVariables().setStringValue(name.getString(), details);
    return true;
}
