// The built-ins that take variables: isDefined, isSet, isSetAny, setInt, unDefine and unset.
// They belong to the interpreter, which registers them itself.
#include <mutex>

#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinDispatch.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The name is an expression evaluated to a string, so a program can compute it. The answer is
// whether the variable table holds an entry of that name; unlike isSet, the entry's own
// isDefined() is not asked.
int64_t process_isDefined(BuiltinCall &call)
{
    if (!call.view.expectLeftParenthesis(L" for isDefined()"))
        return 0;
    StrStore name;
    call.interpreter.evaluateToString(name, call.view);
    if (call.failed())
        return 0;
    call.view.expectRightParenthesis(L" for isDefined()");
    return call.interpreter.getVariables().find(name) != nullptr ? 1 : 0;
}

// isSet and isSetAny: the tokenizer took their '('; references, each resolved without being
// created.
int64_t testReferences(BuiltinCall &call, bool any)
{
    const wchar_t *context = any ? L" for isSetAny()" : L" for isSet()";
    // Starting values of an "and" and an "or" over the list. With a first reference defined and a
    // second one unknown, every ends false and some true, so isSet answers 0 and isSetAny 1.
    bool every = true, some = false;
    for (;;) {
        if (!call.view.acceptVariableMarker()) {
            call.view.reportErrorText(any ? MessageId::referenceRequiredAnyError : MessageId::referenceRequiredError,
                                      StrStore(any ? textRow(TextRow::interpreterReferenceRequiredIsSetAny)
                                                   : textRow(TextRow::interpreterReferenceRequiredIsSet)));
            return 0;
        }
        StrStore name;
        const VarStore *value = call.interpreter.resolveVariableReference(name, call.view, false);
        // A null value is an ordinary answer for an unknown variable, so only failed() tells an
        // error apart.
        if (call.failed())
            return 0;
        const bool defined = value != nullptr && value->isDefined();
        every = every && defined;
        some = some || defined;
        // The loop goes on even when the answer is settled: the remaining references must be read
        // before the right parenthesis can be expected.
        if (!call.view.acceptComma())
            break;
    }
    call.view.expectRightParenthesis(context);
    return any ? some : every;
}

int64_t process_isSet(BuiltinCall &call)
{
    return testReferences(call, false);
}

int64_t process_isSetAny(BuiltinCall &call)
{
    return testReferences(call, true);
}

int64_t process_setInt(BuiltinCall &call)
{
    if (!call.view.expectLeftParenthesis(L" for setInt()"))
        return 0;
    StrStore name;
    call.interpreter.evaluateToString(name, call.view);
    if (call.failed() || !call.view.expectComma(L" for setInt()"))
        return 0;
    const int64_t number = call.interpreter.evaluateToInt(call.view);
    // Leaving before the store keeps the variable unchanged when the expression failed.
    if (call.failed())
        return number;
    call.interpreter.getVariables().setVariableInt(name, number);
    call.view.expectRightParenthesis(L" for setInt()");
    return number;
}

// Takes names as string expressions, where unset takes references, and removes the entries from
// the variable table.
int64_t process_unDefine(BuiltinCall &call)
{
    if (!call.view.expectLeftParenthesis(L" for unDefine()"))
        return 0;
    do {
        StrStore name;
        call.interpreter.evaluateToString(name, call.view);
        if (call.failed())
            return 0;
        // Each name is removed before the next is read, so an error later in the list does not
        // bring back the earlier ones.
        call.interpreter.getVariables().remove(name.getString());
    } while (call.view.acceptComma());
    call.view.expectRightParenthesis(L" for unDefine()");
    return 0;
}

// Clears the values the references resolve to and does not remove entries from the variable table,
// as unDefine does.
int64_t process_unset(BuiltinCall &call)
{
    if (!call.view.expectLeftParenthesis(L" for unset()"))
        return 0;
    do {
        if (!call.view.acceptVariableMarker()) {
            call.view.reportErrorText(MessageId::referenceRequiredError,
                                      StrStore(textRow(TextRow::interpreterReferenceRequiredUnset)));
            return 0;
        }
        StrStore name;
        VarStore *value = call.interpreter.resolveVariableReference(name, call.view, false);
        if (call.failed())
            return 0;
        // A reference that resolves to nothing is skipped without an error, and the list goes on.
        if (value != nullptr)
            value->clear();
    } while (call.view.acceptComma());
    call.view.expectRightParenthesis(L" for unset()");
    return 0;
}

// The form matches what the function returns: truth for a 0 or 1, integer for the number setInt
// stored, none where the result is 0 on every path.
const BuiltinEntry kVariableBuiltins[] = {
    {L"isDefined", tkIsDefined, BuiltinForm::truth, 0, 0, process_isDefined, MessageId::isdefinedId},
    {L"isSet", tkIsSet, BuiltinForm::truth, 0, 0, process_isSet, MessageId::issetId},
    {L"isSetAny", tkIsSetAny, BuiltinForm::truth, 0, 0, process_isSetAny, MessageId::issetanyId},
    {L"setInt", tkSetInt, BuiltinForm::integer, 0, 0, process_setInt, MessageId::setintId},
    {L"unDefine", tkUnDefine, BuiltinForm::none, 0, 0, process_unDefine, MessageId::undefineId},
    {L"unset", tkUnset, BuiltinForm::none, 0, 0, process_unset, MessageId::unsetId},
};

}  // namespace

void registerInterpreterBuiltins()
{
    // Repeated or simultaneous calls register the family once. If the registration throws, the
    // flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] { registerBuiltinFamily({L"variables", kVariableBuiltins}); });
}
