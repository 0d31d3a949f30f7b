// The built-ins of the numbered string checks, the bit tests and the conversions. The
// tokenizer drops the '(' of checkStringEx and checkString calls; the conversions read theirs.
#include "core/StrStore.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// checkStringEx(mode, number, text)
int64_t process_checkStringEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkStringEx()";
    InterpreterW &in = call.interpreter;
    ZrProgramStore &view = call.view;
    int64_t mode = in.evaluateToInt(view);
    if (call.failed() || !view.expectComma(context))
        return 0;
    int64_t number = in.evaluateToInt(view);
    if (call.failed() || !view.expectComma(context))
        return 0;
    StrStore text;
    in.evaluateToString(text, view);
    if (call.failed() || !view.expectRightParenthesis(context))
        return 0;
    return in.checkStringExRP(static_cast<int32_t>(mode), static_cast<int32_t>(number), &text);
}

// checkString(bits, text)
int64_t process_checkString(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkString()";
    InterpreterW &in = call.interpreter;
    ZrProgramStore &view = call.view;
    int64_t bits = in.evaluateToInt(view);
    if (call.failed() || !view.expectComma(context))
        return 0;
    StrStore text;
    in.evaluateToString(text, view);
    if (call.failed() || !view.expectRightParenthesis(context))
        return 0;
    return in.checkString(static_cast<int32_t>(bits), text);
}

// convertString(bits, text) and convertStringEx(number, text): the result is the converted
// text; on an error it stays as the dispatch handed it over.
int64_t convert(BuiltinCall &call, const wchar_t *context, bool numbered)
{
    InterpreterW &in = call.interpreter;
    ZrProgramStore &view = call.view;
    if (!view.expectLeftParenthesis(context))
        return 0;
    int64_t selector = in.evaluateToInt(view);
    if (call.failed() || !view.expectComma(context))
        return 0;
    StrStore text;
    in.evaluateToString(text, view);
    if (call.failed() || !view.expectRightParenthesis(context))
        return 0;
    if (numbered)
        in.convertStringEx(call.text(), static_cast<int32_t>(selector), text);
    else
        in.convertString(call.text(), static_cast<int32_t>(selector), text);
    return 1;
}

int64_t process_convertString(BuiltinCall &call) { return convert(call, L" for process_convertString()", false); }
int64_t process_convertStringEx(BuiltinCall &call)
{
    return convert(call, L" for process_convertStringEx()", true);
}

const BuiltinEntry kStringCheckBuiltins[] = {
    {L"checkString", tkCheckString, BuiltinForm::integer, 0, 0, process_checkString, 2011041224},
    {L"checkStringEx", tkCheckStringEx, BuiltinForm::integer, 0, 0, process_checkStringEx, 2011041225},
    {L"convertString", tkConvertString, BuiltinForm::text, 0, 0, process_convertString, 2011041233},
    {L"convertStringEx", tkConvertStringEx, BuiltinForm::text, 0, 0, process_convertStringEx, 2011041234},
};

}  // namespace

void registerStringCheckBuiltins()
{
    registerBuiltinFamily({L"string checks", kStringCheckBuiltins});
}
