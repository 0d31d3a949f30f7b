// The built-ins of the numbered string checks, the bit tests and the conversions. The
// tokenizer drops the '(' of checkStringEx and checkString calls; the conversions read theirs.
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The last two arguments, "number, text)", of the checks and conversions.
bool intAndText(BuiltinCall &call, const wchar_t *context, int64_t &number, StrStore &text)
{
    return call.argInt(number) && call.comma(context) && call.argText(text) && call.close(context);
}

// checkStringEx(mode, number, text)
int64_t process_checkStringEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkStringEx()";
    int64_t mode = 0, number = 0;
    StrStore text;
    if (!call.argInt(mode) || !call.comma(context) || !intAndText(call, context, number, text))
        return 0;
    return checkStringExRP(call.interpreter, static_cast<int32_t>(mode), static_cast<int32_t>(number), &text);
}

// checkString(bits, text)
int64_t process_checkString(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkString()";
    int64_t bits = 0;
    StrStore text;
    if (!intAndText(call, context, bits, text))
        return 0;
    return checkString(call.interpreter, static_cast<int32_t>(bits), text);
}

// convertString(bits, text) and convertStringEx(number, text): the result is the converted
// text; on an error it stays as the dispatch handed it over.
int64_t convert(BuiltinCall &call, const wchar_t *context, bool numbered)
{
    InterpreterW &in = call.interpreter;
    if (!call.view.expectLeftParenthesis(context))
        return 0;
    int64_t selector = 0;
    StrStore text;
    if (!intAndText(call, context, selector, text))
        return 0;
    if (numbered)
        convertStringEx(in, call.text(), static_cast<int32_t>(selector), text);
    else
        convertString(call.text(), static_cast<int32_t>(selector), text);
    return 1;
}

int64_t process_convertString(BuiltinCall &call)
{
    return convert(call, L" for process_convertString()", false);
}
int64_t process_convertStringEx(BuiltinCall &call)
{
    return convert(call, L" for process_convertStringEx()", true);
}

const BuiltinEntry kStringCheckBuiltins[] = {
    {L"checkString", tkCheckString, BuiltinForm::integer, 0, 0, process_checkString, MessageId::checkstringId},
    {L"checkStringEx", tkCheckStringEx, BuiltinForm::integer, 0, 0, process_checkStringEx, MessageId::checkstringexId},
    {L"convertString", tkConvertString, BuiltinForm::text, 0, 0, process_convertString, MessageId::convertstringId},
    {L"convertStringEx", tkConvertStringEx, BuiltinForm::text, 0, 0, process_convertStringEx,
     MessageId::convertstringexId},
};

}  // namespace

void registerStringCheckBuiltins()
{
    registerBuiltinFamily({L"string checks", kStringCheckBuiltins});
}
