// Member calls on any value ($s.trim(), $a.arrayLength(), $obj.fn()) and calls of function
// values.
#include <memory>

#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinDispatch.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/NestingLevel.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarFunction.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The members whose '(' the tokenizer removed: only their ')' is left to read.
bool hasOpenArguments(int32_t kind)
{
    // The list spans both tables below: isSet only answers, while the others change the value. A
    // kind missing here has its whole parenthesised part skipped instead, so the list must match
    // what the tokenizer does.
    switch (kind) {
    case tkIsSet:
    case tkToFloat:
    case tkToInt:
    case tkToLower:
    case tkToString:
    case tkToUpper: return true;
    default: return false;
    }
}

// The members that answer a number from the value: -1 when the kind is none of them.
bool memberValue(int32_t kind, InterpreterW &interpreter, const VarStore &target, int64_t &answer)
{
    // Reads the target without changing it. Yes/no answers become 1 or 0, so isArray on an array
    // gives 1.
    switch (kind) {
    case tkArrayLength: answer = static_cast<int64_t>(target.arraySize()); return true;
    case tkStringLength: answer = static_cast<int64_t>(target.stringLength()); return true;
    case tkLastIndex: answer = target.lastIndex(); return true;
    case tkIsArray: answer = target.isArray(); return true;
    case tkIsInt: answer = target.isInt(); return true;
    case tkIsString: answer = target.isString(); return true;
    case tkIsEmpty: answer = target.isEmpty(); return true;
    case tkIsEmpty2: answer = target.isBlank(); return true;
    case tkIsNotEmpty: answer = target.isNotEmpty(); return true;
    case tkIsZero: answer = target.isZero(); return true;
    case tkIsSet: answer = target.isDefined(); return true;
    case tkIsNotSet: answer = target.isUndefined(); return true;
    case tkContainsCollapsed:
        // The isString test comes first because the string pointer is dereferenced without a null
        // check.
        answer = target.isString() && interpreter.hasServerCodeMarker(*target.getStringIfString());
        return true;
    default: return false;
    }
}

// The members that change the value in place.
bool memberEdit(int32_t kind, VarStore &target)
{
    // Works on the caller's variable itself, so $s.trim() changes $s and puts nothing in the
    // result. A false answer means the kind is not an edit and the target is untouched.
    switch (kind) {
    case tkTrim: target.trimHtmlWhitespace(); return true;
    case tkLtrim: target.trimLeft(); return true;
    case tkRtrim: target.trimRight(); return true;
    case tkCollapseSpaces: target.collapseWhitespace(); return true;
    case tkToLower: target.toLowerCase(); return true;
    case tkToUpper: target.toUpperCase(); return true;
    case tkToInt: target.convertToInt(); return true;
    case tkToFloat: target.convertToFloat(); return true;
    case tkToString: target.convertToString(); return true;
    case tkReset:
    case tkUnset: target.clear(); return true;
    case tkResetArray: target.setToEmptyArray(); return true;
    case tkResetString: target.setStringEmpty(); return true;
    case tkResetInt: target.setInt(static_cast<int64_t>(0)); return true;
    case tkResetStringSetCase: target.setToEmptySetCase(); return true;
    case tkResetStringSetNoCase: target.setToEmptySetNoCase(); return true;
    default: return false;
    }
}

}  // namespace

// Tries the kinds in order: a direct call, a member that answers, a member that edits, the special
// cases, then a function stored in the array. Returns 1 when the result was handed to the call to
// fill, and 0 when the member only changed the target or an error stopped it.
int InterpreterW::processMemberCall(VarStore &result, ZrProgramStore &view, VarStore &target, ProgramTokenClass &member)
{
    try {
        // The member token is itself the '(' of a call on the value, so it is already read and
        // callFunctionValue starts at the ')'.
        if (member.isLeftParenthesis()) {
            callFunctionValue(result, view, target);
            return 1;
        }
        const int32_t kind = member.getKind();
        // Held apart from the result, so the target is fully read before the result is written.
        int64_t answer = 0;
        if (memberValue(kind, *this, target, answer)) {
            if (hasOpenArguments(kind))
                view.skipRightParenthesis();
            else
                view.skipParenthesised();
            result.setInt(answer);
            return 1;
        }
        if (memberEdit(kind, target)) {
            if (hasOpenArguments(kind))
                view.skipRightParenthesis();
            else
                view.skipParenthesised();
            return 0;
        }
        switch (kind) {
        case tkCountStringsNoCase:
        case tkHasValue:
        case tkHasValueNoCase:
        case tkInsert: dispatchMember(*this, result, view, member, target); return 1;
        // Assigns another variable to the target. The target is written only after the source has
        // resolved and the pin has confirmed the target still exists.
        case tkSetToVar: {
            if (!view.expectLeftParenthesis(L" for setToVar()"))
                return 0;
            // Resolving the argument can run program code that frees the target. The pin notices
            // this, and without its check the assignment below could write to freed memory.
            VarStorePin pin(&target);
            StrStore name;
            VarStore *source = resolveVariableReference(name, view, true);
            if (source == nullptr)
                return 0;
            if (!pin.alive()) {
                view.reportErrorText(MessageId::changedWhileInUseError,
                                     StrStore(textRow(TextRow::interpreterVariableFreedWhileChanged)));
                return 0;
            }
            // Copied right after the check, before anything else can run. A missing ')' is
            // therefore reported only after the assignment has been made.
            target = *source;
            view.expectRightParenthesis(L" for setToVar");
            return 0;
        }
        default: break;
        }
        // A function value stored under the member's name.
        VarStore *function = target.isArray() ? target.findElementByKey(member) : nullptr;
        // The element must hold a function and a '(' must follow; otherwise the name falls through
        // to the unknown member error.
        if (function != nullptr && function->isFunction() && view.isNextKind(tkLeftParenthesis)) {
            // Steps over the '(' so that callFunctionValue finds the cursor where it expects it,
            // just as for a direct call.
            view.skipToken();
            // The call works on a copy, because the body it runs may change or remove the array
            // element.
            VarStore held(*function);
            callFunctionValue(result, view, held);
            return 1;
        }
        StrStore text(textRow(TextRow::interpreterUnknownMemberFunction));
        text.append(member).append(L"()'");
        view.reportErrorText(MessageId::unknownMemberError, text);
        // Moves past the arguments even after the error, so the cursor is not left in front of
        // them.
        view.skipParenthesised();
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processMemberCallFault, e);
    }
}

// Expects the '(' to be read already and takes no arguments: anything but ')' is an error that
// leaves the result as it was.
void InterpreterW::callFunctionValue(VarStore &result, ZrProgramStore &view, const VarStore &function)
{
    if (!view.expectRightParenthesis(textRow(TextRow::interpreterForFunctionCall)))
        return;
    if (!function.isFunction()) {
        view.reportErrorText(MessageId::nonFunctionCallError,
                             StrStore(textRow(TextRow::interpreterCallForNonFunction)));
        result.clear();
        return;
    }
    // The program is held here: the result may be the function value itself.
    std::shared_ptr<ZrProgramStore> program = function.functionRecord()->program;
    result.clear();
    // A function without a body is no error; the call ends with the cleared result.
    if (program == nullptr || program->isEmpty())
        return;
    // Counts this call as one more level, so function values that call each other without end are
    // stopped. The result is already cleared by then.
    NestingLevel level(*this, view);
    if (!level.ok())
        return;
    // Each call gets its own store over the shared program, so a function that calls itself does
    // not move the outer call's cursor. Errors in the body land in the interpreter's own status.
    ZrProgramStore body(&status, 0);
    body.attach(*program);
    evaluate(result, body, true);
}
