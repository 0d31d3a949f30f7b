// Conversions, number formatting, random numbers, the date and time, the version test, and
// the engine's numbered values and flag sets.
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/DateTime.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Converts and formats values for rule programs and gives them the date, the time, random numbers
// and the engine's numbered values. Handlers read their arguments through BuiltinCall, then fill
// call.result, write call.text() or return a number, as the form in the table at the end says. For
// some functions the tokenizer has already taken the opening parenthesis or literal arguments, so
// those handlers ask hasPreparsedArgs first or never call open.
constexpr double kEngineVersion = 26.002;

// toInt, toFloat, toString: the tokenizer took the '('; the argument is converted in the result.
int64_t convertInPlace(BuiltinCall &call, const wchar_t *context, void (VarStore::*convert)())
{
    // The argument is read straight into the result, and the conversion waits until the list has
    // closed; after a failure whatever was read stays unconverted.
    if (!call.argValue(call.result) || !call.close(context))
        return 0;
    (call.result.*convert)();
    return 0;
}

int64_t process_toInt(BuiltinCall &call)
{
    return convertInPlace(call, L" for toInt()", &VarStore::convertToInt);
}

int64_t process_toFloat(BuiltinCall &call)
{
    return convertInPlace(call, L" for toFloat()", &VarStore::convertToFloat);
}

int64_t process_toString(BuiltinCall &call)
{
    if (!call.argValue(call.result) || !call.close(L" for toString()"))
        return 0;
    call.result.convertToString();
    return 0;
}

// The format comes from rule text: only literal text, "%%" and one floating conversion with
// flags, a width and a precision of at most 100 are let through to the formatter.
bool isSafeFloatFormat(const wchar_t *format)
{
    // The formatter is given one double, so the format must use exactly that: a second conversion,
    // %s or a * width would read an argument that is absent or of another type. "%5.1f %%" is let
    // through; "%d", "%.f" and text without a conversion are not.
    int conversions = 0;
    for (const wchar_t *p = format; *p != 0; p++) {
        if (*p != L'%')
            continue;
        p++;
        if (*p == L'%')
            continue;
        while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'#' || *p == L'0')
            p++;
        int width = 0;
        while (*p >= L'0' && *p <= L'9') {
            width = width * 10 + (*p++ - L'0');
            // Testing after each digit stops a long run of digits at the fourth at the latest,
            // well before the int could overflow.
            if (width > 100)
                return false;
        }
        if (*p == L'.') {
            p++;
            if (*p < L'0' || *p > L'9')
                return false;
            int precision = 0;
            while (*p >= L'0' && *p <= L'9') {
                precision = precision * 10 + (*p++ - L'0');
                if (precision > 100)
                    return false;
            }
        }
        switch (*p) {
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A': break;
        // A percent sign at the very end arrives here with the terminator, and returning keeps the
        // loop from stepping past it. Length modifiers such as l are turned away here too.
        default: return false;
        }
        if (++conversions > 1)
            return false;
    }
    return conversions == 1;
}

int64_t process_toStringF(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for toStringF()";
    VarStore value;
    StrStore format(L"%.2f");
    if (!call.argValue(value))
        return 0;
    if (call.view.acceptComma() && !call.argText(format))
        return 0;
    if (!call.close(context))
        return 0;
    // A format that is not accepted is replaced, not reported: toStringF(3.14159, "%d") gives
    // "3.14".
    if (!isSafeFloatFormat(format.getString()))
        format.setString(L"%.2f");
    // The longest number comes from a huge double with %.100f: a sign, 309 digits, a point and 100
    // decimals, 411 characters. The 1024 extra places hold that and the terminator, and the
    // format's own length covers the literal text.
    std::vector<wchar_t> area(format.size() + 1024);
    if (formatWideC(area.data(), area.size(), format.getString(), value.getFloat()) < 0)
        call.result.clear();
    else
        call.result.setWcs(area.data());
    return 0;
}

int64_t process_random(BuiltinCall &call)
{
    int64_t bound = 0;
    if (call.token.hasPreparsedArgs()) {
        bound = call.token.getSubToken()->getIntValue();
    } else if (!call.argInt(bound) || !call.close(L" for random()")) {
        return 0;
    }
    return call.interpreter.random(bound);
}

int64_t dateOrTime(BuiltinCall &call, bool date)
{
    const wchar_t *context = date ? L" for date()" : L" for time()";
    StrStore pattern(date ? L"ddd',' MMM dd yyyy" : L"hh':'mm':'ss tt");
    if (!call.open(context))
        return 0;
    // Empty parentheses keep the default pattern. The closing one is then already taken, so close
    // is called only on the other path.
    if (!call.view.acceptRightParenthesis()) {
        if (!call.argText(pattern) || !call.close(context))
            return 0;
    }
    StrStore text;
    if (date)
        formatDate(text, pattern.getString());
    else
        formatTime(text, pattern.getString());
    call.result.setStrStoreMove(text);
    return 0;
}

int64_t process_date(BuiltinCall &call)
{
    return dateOrTime(call, true);
}

int64_t process_time(BuiltinCall &call)
{
    return dateOrTime(call, false);
}

int64_t process_checkVersion(BuiltinCall &call)
{
    VarStore version;
    if (!call.open(L" for checkVersion()") || !call.argValue(version) || !call.close(L" for checkVersion()"))
        return 0;
    if (!version.isNumber())
        return 0;
    const double wanted = version.getFloat();
    if (wanted <= kEngineVersion)
        return 1;
    // The tolerance is relative, 26.002 times DBL_EPSILON or about 5.8e-15, so it forgives only
    // rounding in the last bits: 26.003 is 0.001 too high and gives 0.
    const double smaller =
        std::fabs(wanted) < std::fabs(kEngineVersion) ? std::fabs(wanted) : std::fabs(kEngineVersion);
    return std::fabs(wanted - kEngineVersion) <= smaller * DBL_EPSILON ? 1 : 0;
}

// getValueInt and getValueString: the tokenizer took a single integer literal into the name,
// or the '(' of any other argument list.
bool valueNumber(BuiltinCall &call, const wchar_t *context, int64_t &number)
{
    if (call.token.hasPreparsedArgs()) {
        number = call.token.getSubToken()->getIntValue();
        return true;
    }
    return call.argInt(number) && call.close(context);
}

int64_t process_getValueInt(BuiltinCall &call)
{
    int64_t number = 0;
    if (!valueNumber(call, L" for getValueInt()", number))
        return -1;
    return call.interpreter.getValueInt(number);
}

int64_t process_getValueFloat(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getValueFloat()";
    int64_t number = 0;
    // Set before parsing, so a failed argument list yields -1.0, in line with the -1 of
    // getValueInt.
    call.result.setFloat(-1.0);
    if (!call.open(context) || !call.argInt(number) || !call.close(context))
        return 0;
    call.result.setFloat(call.interpreter.getValueFloat(number));
    return 0;
}

int64_t process_getValueString(BuiltinCall &call)
{
    int64_t number = 0;
    StrStore &out = call.text();
    // Clearing before the argument is evaluated makes a failed list leave empty text. A literal
    // held in the token cannot fail, so it needs no clearing.
    if (!call.token.hasPreparsedArgs())
        out.clear();
    if (!valueNumber(call, L" for getValueString()", number))
        return 0;
    StrStore text;
    call.interpreter.getValueString(text, number);
    call.text().move(text);
    return 0;
}

// setFlag(flagSet, flag, on): leading integer literals may sit in the name token.
int64_t process_setFlag(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setFlag()";
    // This test precedes the arguments, so a program it refuses evaluates none of them and sets no
    // flag.
    if (!call.interpreter.isProgramTypeNotIn(InterpreterW::programConfigLoad, L"setFlag()"))
        return -1;
    const ProgramTokenClass &name = call.token;
    const uint64_t folded = name.getIntParamCount();
    const bool whole = name.hasPreparsedArgs();
    int64_t values[3] = {0, 0, 0};
    if (!whole && !call.open(context))
        return -1;
    // Literals held in the token fill the front of values and the rest is parsed. With one such
    // literal the loop copies values[0], reads the second argument and its comma, then the third,
    // and close follows.
    for (uint64_t i = 0; i < 3; i++) {
        if (i < folded) {
            values[i] = name.getIntParam(i);
            continue;
        }
        if (!call.argInt(values[i]))
            return -1;
        if (i < 2 && !call.comma(context))
            return -1;
    }
    if (!whole && !call.close(context))
        return -1;
    return call.interpreter.setFlag(values[0], values[1], values[2]);
}

// The form must fit the handler: writes and floating handlers leave the value in call.result, text
// handlers in call.text(), and integer and truth handlers return it.
const BuiltinEntry kConversionBuiltins[] = {
    {L"checkVersion", tkCheckVersion, BuiltinForm::truth, 0, 0, process_checkVersion, MessageId::checkversionId},
    {L"date", tkDate, BuiltinForm::writes, 0, 0, process_date, MessageId::dateId},
    {L"getValueFloat", tkGetValueFloat, BuiltinForm::floating, 0, 0, process_getValueFloat, MessageId::getvaluefloatId},
    {L"getValueInt", tkGetValueInt, BuiltinForm::integer, 0, 0, process_getValueInt, MessageId::getvalueintId},
    {L"getValueString", tkGetValueString, BuiltinForm::text, 0, 0, process_getValueString, MessageId::getvaluestringId},
    {L"random", tkRandom, BuiltinForm::integer, 0, 0, process_random, MessageId::randomId},
    {L"setFlag", tkSetFlag, BuiltinForm::integer, 0, 0, process_setFlag, MessageId::setflagId},
    {L"time", tkTime, BuiltinForm::writes, 0, 0, process_time, MessageId::timeId},
    {L"toFloat", tkToFloat, BuiltinForm::writes, 0, 0, process_toFloat, MessageId::tofloatId},
    {L"toInt", tkToInt, BuiltinForm::writes, 0, 0, process_toInt, MessageId::tointId},
    {L"toString", tkToString, BuiltinForm::writes, 0, 0, process_toString, MessageId::tostringId},
    {L"toStringF", tkToStringF, BuiltinForm::writes, 0, 0, process_toStringF, MessageId::tostringfId},
};

}  // namespace

void registerConversionBuiltins()
{
    registerBuiltinFamily({L"conversions", kConversionBuiltins});
}
