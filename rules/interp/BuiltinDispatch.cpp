/*
 * Routes a built-in name met by the interpreter to its table handler and stores the answer in the
 * result. Plain calls enter through dispatchBuiltin, which sorts out names it does not own and
 * hands the rest to callPrimaryBuiltin, where the program type gates are checked; member calls
 * enter through dispatchMember, which has no gates and pins the target variable. Both wrap the
 * call in a BuiltinCall, through which a handler reads its arguments from the token view. The
 * interpreter's status is the shared error state: once it is set, the argument readers refuse to
 * go on.
 */
#include "rules/interp/BuiltinDispatch.h"

#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

// Kinds that need a variable to act on. dispatchBuiltin declines them, so used as plain calls they
// go back to its caller instead of being reported as not available.
bool isMemberOnlyKind(int32_t kind)
{
    switch (kind) {
    case tkArrayLength:
    case tkCollapseSpaces:
    case tkCountStringsNoCase:
    case tkElse:
    case tkElseif:
    case tkHasValueNoCase:
    case tkInsert:
    case tkIsArray:
    case tkIsEmpty:
    case tkIsEmpty2:
    case tkIsInt:
    case tkIsNotEmpty:
    case tkIsNotSet:
    case tkIsString:
    case tkIsZero:
    case tkLastIndex:
    case tkReset:
    case tkResetArray:
    case tkResetInt:
    case tkResetString:
    case tkResetStringSetCase:
    case tkResetStringSetNoCase:
    case tkSetToVar:
    case tkStringLength:
    case tkContainsCollapsed: return true;
    default: return false;
    }
}

bool isEvaluatorKeyword(int32_t kind)
{
    switch (kind) {
    case tkDo:
    case tkEval:
    case tkFor:
    case tkFunction:
    case tkIf:
    case tkIsDestructiveFunctionsEnabled:
    case tkIsWindows:
    case tkReturn:
    case tkWhile: return true;
    default: return false;
    }
}

namespace {

bool isBuiltinKind(int32_t kind)
{
    return (kind >= firstGeneralKind && kind <= lastGeneralKind) ||
           (kind >= firstValidatorKind && kind <= lastValidatorKind);
}

void reportNotAvailable(ZrProgramStore &view, const ProgramTokenClass &name)
{
    StrStore text(textRow(TextRow::interpreterBuiltInNotAvailable));
    text.append(name).append(L"()");
    view.reportErrorText(MessageId::notAvailableError, text);
}

// The name for the message is built only when a gate refuses: most calls pass.
bool passesGates(InterpreterW &interpreter, const BuiltinEntry &entry)
{
    if (entry.programTypes == 0 && entry.refusedTypes == 0)
        return true;
    // An error already pending makes a gated entry fail quietly, before the interpreter is asked
    // about program types. Entries with both masks zero have returned true by now, whatever the
    // status.
    if (interpreter.getStatus().isSet())
        return false;
    const uint32_t type = interpreter.getEventMode();
    // The masks are bit sets, and a zero programTypes admits any type. With type 2, programTypes 6
    // admits (2 & 6 = 2), but refusedTypes 2 would still turn the call away.
    const bool admitted = entry.programTypes == 0 || (type & entry.programTypes) != 0;
    const bool refused = entry.refusedTypes != 0 && (type & entry.refusedTypes) != 0;
    if (admitted && !refused)
        return true;
    StrStore name(entry.name);
    name.append(L"()");
    if (!admitted)
        return interpreter.isProgramTypeIn(entry.programTypes, name.getString());
    return interpreter.isProgramTypeNotIn(entry.refusedTypes, name.getString());
}

int64_t callHandler(const BuiltinEntry &entry, BuiltinCall &call, uint64_t wrapper)
{
    try {
        return entry.handler(call);
    } catch (const Exception &e) {
        // A nonzero wrapper rethrows under that code; with zero the original exception goes on
        // unchanged. Exceptions not derived from Exception pass straight through.
        if (wrapper != 0)
            rethrowWithCode(wrapper, e);
        throw;
    }
}

}  // namespace

StrStore &BuiltinCall::text()
{
    return result.getStringForWrite();
}

LocStore &BuiltinCall::location()
{
    return *result.getLocationPtr();
}

bool BuiltinCall::failed() const
{
    return interpreter.getStatus().isSet();
}

// Null for calls made by callPrimaryBuiltin, which supplies no pin; dispatchMember sets one.
VarStore *BuiltinCall::target() const
{
    return targetPin != nullptr ? targetPin->get() : nullptr;
}

// Like comma, close and the argument readers, this does nothing and returns false once the status
// is set, so a handler can chain the steps with && and stop at the first failure.
bool BuiltinCall::open(const wchar_t *context)
{
    return !failed() && view.expectLeftParenthesis(context);
}

bool BuiltinCall::comma(const wchar_t *context)
{
    return !failed() && view.expectComma(context);
}

bool BuiltinCall::close(const wchar_t *context)
{
    return !failed() && view.expectRightParenthesis(context);
}

// On false, out may already have been written to and should not be used.
bool BuiltinCall::argText(StrStore &out)
{
    if (failed())
        return false;
    interpreter.evaluateToString(out, view);
    return !failed();
}

bool BuiltinCall::argInt(int64_t &out)
{
    if (failed())
        return false;
    out = interpreter.evaluateToInt(view);
    return !failed();
}

bool BuiltinCall::argValue(VarStore &out)
{
    if (failed())
        return false;
    interpreter.evaluate(out, view, true);
    return !failed();
}

bool BuiltinCall::argCandidate(StrStore &out, bool *isString)
{
    if (failed())
        return false;
    const ProgramTokenClass *next = view.peekToken();
    // A string literal standing alone as the argument is copied straight from its token, without
    // running the evaluator.
    if (next != nullptr && next->isStringLiteral() && next->hasFlag(ProgramTokenClass::standaloneStringFlag)) {
        view.skipToken();
        out.assign(*next);
        if (isString != nullptr)
            *isString = true;
        return true;
    }
    VarStore value;
    interpreter.evaluate(value, view, true);
    if (failed())
        return false;
    // Has to be recorded before convertToString, after which the value's original type can no
    // longer be told.
    if (isString != nullptr)
        *isString = value.isString();
    value.convertToString();
    out.move(value.getStringForWrite());
    return true;
}

void BuiltinCall::skipRest()
{
    if (!failed())
        view.skipArgumentList();
}

bool BuiltinCall::hasLiteralInt() const
{
    return token.hasPreparsedArgs() && token.hasSingleIntArg() && token.getSubToken() != nullptr;
}

// Returns 0 both for a literal 0 and for no literal at all; hasLiteralInt tells the two apart.
int64_t BuiltinCall::literalInt() const
{
    return hasLiteralInt() ? token.getSubToken()->getIntValue() : 0;
}

const ProgramTokenClass *BuiltinCall::literalText() const
{
    if (!token.hasPreparsedArgs() || !token.hasSingleStringArg())
        return nullptr;
    return token.getSubToken();
}

bool BuiltinCall::openArgs(const wchar_t *context)
{
    // With this flag the opening parenthesis is no longer in the token stream, so expecting one
    // here would fail.
    if (token.hasFlag(ProgramTokenClass::openRemovedFlag))
        return !failed();
    return open(context);
}

// True means the name was dealt with, even if that only meant reporting an error or being refused
// by a gate. False leaves the name to the caller, with nothing consumed or reported.
bool dispatchBuiltin(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view, ProgramTokenClass &name,
                     bool valueWanted)
{
    const int32_t kind = name.getKind();
    if (!isBuiltinKind(kind) || isMemberOnlyKind(kind))
        return false;
    const BuiltinEntry *entry = findBuiltin(kind);
    if (entry == nullptr) {
        reportNotAvailable(view, name);
        return true;
    }
    // A catalogued name whose handler a later family brings.
    if (entry->handler == nullptr) {
        // The gates go first, so a call refused for its program type does not get the
        // not-available message as well.
        if (passesGates(interpreter, *entry))
            reportNotAvailable(view, name);
        return true;
    }
    callPrimaryBuiltin(interpreter, result, view, name, *entry, valueWanted);
    return true;
}

void callPrimaryBuiltin(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view, ProgramTokenClass &name,
                        const BuiltinEntry &entry, bool valueWanted)
{
    if (!passesGates(interpreter, entry))
        return;
    // Text and location results are prepared before the handler runs, and the handler fills them
    // in through text() or location(). Its return value is then ignored for these forms.
    if (entry.form == BuiltinForm::text)
        result.getStringForWrite();
    else if (entry.form == BuiltinForm::location)
        result.getLocationPtr();
    BuiltinCall call{interpreter, view, result, name, entry, valueWanted};
    const int64_t answer = callHandler(entry, call, entry.wrapper);
    switch (entry.form) {
    case BuiltinForm::integer: result.setInt(answer); break;
    // Only the low byte of the answer counts, and it is not reduced to 0 or 1: 5 is stored as 5,
    // 256 as 0.
    case BuiltinForm::truth: result.setInt(static_cast<int64_t>(static_cast<uint8_t>(answer))); break;
    default: break;
    }
}

void dispatchMember(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view, ProgramTokenClass &name,
                    VarStore &target)
{
    const BuiltinEntry *entry = findBuiltin(name.getKind());
    if (entry == nullptr || entry->handler == nullptr) {
        reportNotAvailable(view, name);
        return;
    }
    // The pin lives on this stack frame, so target() is valid only while the handler runs.
    VarStorePin pin(&target);
    BuiltinCall call{interpreter, view, result, name, *entry, true, &pin};
    // hasValue is a plain built-in too; as a member it has a code of its own.
    const int64_t answer =
        callHandler(*entry, call, name.getKind() == tkHasValue ? MessageId::dispatchMemberId : entry->wrapper);
    // For tkInsert the returned number is dropped and result stays as the handler left it.
    if (name.getKind() != tkInsert)
        result.setInt(answer);
}
