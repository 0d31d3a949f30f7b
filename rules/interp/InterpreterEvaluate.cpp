// The evaluator: one primary by the kind of the token at the cursor, member calls on its
// value, then at most one binary operator whose right operand is the whole rest.
#include <string>

#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinDispatch.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/EvaluatorSteps.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/NestingLevel.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// A comparison whose right side the tokenizer took into the operator token.
bool fusedComparison(const VarStore &value, const ProgramTokenClass &op)
{
    const ProgramTokenClass *literal = op.getSubToken();
    if (literal == nullptr)
        throw Exception(L"2013012901");
    if (op.hasSingleIntArg()) {
        const int64_t n = literal->getIntValue();
        switch (op.getKind()) {
        case tkEquals: return value.getInt() == n;
        case tkNotEquals: return value.getInt() != n;
        case tkIdentical: return value.isInt() && value.getIntRaw() == n;
        case tkNotIdentical: return !value.isInt() || value.getIntRaw() != n;
        case tkGreater: return value.getInt() > n;
        case tkGreaterOrEqual: return value.getInt() >= n;
        case tkLess: return value.getInt() < n;
        case tkLessOrEqual: return value.getInt() <= n;
        default: break;
        }
    } else if (op.hasSingleStringArg()) {
        switch (op.getKind()) {
        case tkEquals: return value.equalsLiteral(*literal);
        case tkNotEquals: return value.notEqualsLiteral(*literal);
        case tkIdentical: return value.identicalLiteral(*literal);
        case tkNotIdentical: return value.notIdenticalLiteral(*literal);
        default: break;
        }
    }
    throw Exception(L"2013012901");
}

// False for a kind that joins no two values ("!" between operands, say).
bool applyBinary(VarStore &left, int32_t kind, const VarStore &right, ErrorStore &status)
{
    switch (kind) {
    case tkPlus: left.add(right); break;
    case tkMinus: left.subtract(right); break;
    case tkTimes: left.multiply(right); break;
    case tkDivide: left.divide(right, &status); break;
    case tkModulo: left.modulo(right, &status); break;
    case tkBitAnd: left.bitAnd(right); break;
    case tkBitOr: left.bitOr(right); break;
    case tkXor: left.bitXor(right); break;
    case tkShiftLeft: left.shiftLeft(right); break;
    case tkShiftRight: left.shiftRight(right); break;
    case tkEquals: left.equals(right); break;
    case tkNotEquals: left.notEquals(right); break;
    case tkIdentical: left.identical(right); break;
    case tkNotIdentical: left.notIdentical(right); break;
    case tkGreater: left.greaterThan(right); break;
    case tkGreaterOrEqual: left.greaterOrEqual(right); break;
    case tkLess: left.lessThan(right); break;
    case tkLessOrEqual: left.lessOrEqual(right); break;
    case tkAnd: left.logicalAnd(right); break;
    case tkOr: left.logicalOr(right); break;
    default: return false;
    }
    return true;
}

}  // namespace

void InterpreterW::evaluate(VarStore &result, ZrProgramStore &view, bool valueWanted)
{
    if (view.isStopped())
        return;
    NestingLevel level(*this, view);
    if (!level.ok())
        return;
    try {
        ProgramTokenClass *token = nullptr;
        try {
            token = view.nextTokenOrThrow();
        } catch (const ZrPrgStore_NoMoreTokens_Exception &) {
            return;
        }
        // A built-in call, the commonest primary, goes to its row without the primary's frame.
        if (const BuiltinEntry *entry = findPrimaryBuiltin(token->getKind()))
            callPrimaryBuiltin(*this, result, view, *token, *entry, valueWanted);
        else if (!evaluatePrimary(result, view, *token, valueWanted))
            return;
        if (view.isStopped() || endsAfterPrimary(status, view))
            return;
        evaluateRest(result, view, valueWanted);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::evaluateFault2, e);
    }
}

void InterpreterW::evaluateRest(VarStore &result, ZrProgramStore &view, bool valueWanted)
{
    // Member calls on the value itself.
    while (!status.isSet()) {
        ProgramTokenClass *member = view.acceptCallOrMemberCall();
        if (member == nullptr)
            break;
        processMemberCall(result, view, result, *member);
    }
    if (status.isSet())
        return;

    ProgramTokenClass *op = view.peekToken();
    if (op == nullptr || !op->isBinaryOperator())
        return;
    view.skipToken();
    try {
        if (op->hasSingleArg()) {
            result.setBool(fusedComparison(result, *op));
            return;
        }
        VarStore right;
        evaluate(right, view, valueWanted);
        if (status.isSet())
            return;
        if (!applyBinary(result, op->getKind(), right, status)) {
            StrStore text(L"'");
            text.append(*op).append(textRow(TextRow::interpreterCannotStandBetweenValues));
            view.reportErrorText(MessageId::binaryOperatorError, text);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::evaluateFault, e);
    }
}

// False when evaluation ends at once (a "]"), without member calls or an operator.
bool InterpreterW::evaluatePrimary(VarStore &result, ZrProgramStore &view, ProgramTokenClass &token, bool valueWanted)
{
    const int32_t kind = token.getKind();
    switch (kind) {
    case tkNot:
        evaluate(result, view, valueWanted);
        if (!status.isSet())
            result.logicalNot();
        return true;
    case tkMinus:
        evaluate(result, view, valueWanted);
        if (!status.isSet())
            result.negate();
        return true;
    case tkLeftParenthesis:
        evaluate(result, view, valueWanted);
        view.expectRightParenthesis(L" for expression");
        return true;
    case tkIntLiteral: result.setInt(token.getIntValue()); return true;
    case tkFloatLiteral: result.setFloat(token.getFloatValue()); return true;
    case tkStringLiteral: result.setStrStore(token); return true;
    case tkLeftBrace: evaluateBlock(result, view, token, valueWanted); return true;
    case tkRightBrace:
    case tkSemicolon: return true;
    case tkRightBracket: view.backUp(); return false;
    case tkVariableMarker: processVariable(result, view, valueWanted); return true;
    case tkVariableRead: fastRead(result, view); return true;
    case tkVariableAssign: fastAssign(result, view); return true;
    case tkReturn:
        result.clear();
        evaluate(result, view, true);
        view.setStop(true);
        return true;
    case tkDo: process_do(view); return true;
    case tkFor: process_for(view); return true;
    case tkIf: process_if(view); return true;
    case tkWhile: process_while(view); return true;
    case tkFunction: process_function(result, view); return true;
    case tkEval: process_eval(result, view); return true;
    case tkIsDestructiveFunctionsEnabled: result.setInt(static_cast<int64_t>(permissions & 1)); return true;
    case tkIsWindows: result.setInt(static_cast<int64_t>(0)); return true;
    default: break;
    }
    if (!dispatchBuiltin(*this, result, view, token, valueWanted))
        evaluateUnservedName(result, view, token);
    return true;
}

void InterpreterW::evaluateUnservedName(VarStore &result, ZrProgramStore &view, ProgramTokenClass &token)
{
    if (token.isCall()) {
        process_functionCall(result, view, token);
        return;
    }
    StrStore text(textRow(TextRow::interpreterBadToken));
    text.append(token).append(textRow(TextRow::interpreterWhereExpressionExpected));
    view.reportErrorText(MessageId::badTokenError, text);
}

// A block yields no value: where one is wanted the result ends undefined.
void InterpreterW::evaluateBlock(VarStore &result, ZrProgramStore &view, ProgramTokenClass &open, bool valueWanted)
{
    if (!open.hasTarget())
        return;
    const uint64_t close = static_cast<uint64_t>(open.getIntValue());
    // The statements write into the result: a function body's return leaves its value there.
    while (view.getPosition() < close && !status.isSet() && !view.isStopped())
        if (!mayStartLoneCalls(view) || runLoneLiteralCalls(*this, &result, view, close) == 0)
            executeStatement(result, view, false);
    if (valueWanted)
        result.clear();
    if (close + 1 <= view.getCount())
        view.setPosition(close + 1);
}

void InterpreterW::fastRead(VarStore &result, ZrProgramStore &view)
{
    ProgramTokenClass *name = view.nextToken();
    if (name == nullptr)
        return;
    SymbolValueEntry *entry = name->hasNameSlot() ? variables.find(*name, name->getNameSlot()) : variables.find(*name);
    if (entry != nullptr)
        result = entry->value;
    else
        result.clear();
    if (!result.isUndefined())
        return;
    StrStore text(textRow(TextRow::interpreterUndefinedVariable));
    text.append(*name).append(L"'");
    view.reportErrorText(MessageId::fastReadUndefinedError, text);
}

void InterpreterW::fastAssign(VarStore &result, ZrProgramStore &view)
{
    ProgramTokenClass *name = view.nextToken();
    if (name == nullptr)
        return;
    const bool slotKept = name->hasNameSlot();
    const uint32_t slot = name->getNameSlot();
    SymbolValueEntry *entry = slotKept ? variables.findOrAdd(*name, slot) : variables.findOrAdd(*name);
    const uint64_t marker = variables.entriesMarker();
    view.skipToken();
    // As in the general path: a right side that writes nothing (unset(), say) assigns nothing
    // left over from an earlier statement.
    result.clear();
    evaluate(result, view, true);
    // Found again where the right side may have removed the variable.
    if (variables.entriesMarker() != marker)
        entry = slotKept ? variables.findOrAdd(*name, slot) : variables.findOrAdd(*name);
    entry->value = result;
}

void InterpreterW::evaluateToString(StrStore &target, ZrProgramStore &view)
{
    VarStore value;
    evaluate(value, view, true);
    value.convertToString();
    target.move(value.getStringForWrite());
}

int64_t InterpreterW::evaluateToInt(ZrProgramStore &view)
{
    // A lone integer literal, the commonest argument, is read without the evaluator's frame: the
    // answer and the cursor are those evaluate() leaves. Anything after it that evaluate() would
    // go on with (a call, a member, an operator), a stop, a step budget or a nesting limit near
    // takes the general path.
    if (!view.isStopped() && stepBudget == 0 && nesting < maxNesting) {
        const uint64_t at = view.getPosition();
        const ProgramTokenClass *token = view.getToken(at);
        if (token != nullptr && token->getKind() == tkIntLiteral && endsBefore(status, view.getToken(at + 1))) {
            view.skipToken();
            return token->getIntValue();
        }
    }
    VarStore value;
    evaluate(value, view, true);
    return value.getInt();
}

void InterpreterW::evaluateToLocation(LocStore &target, ZrProgramStore &view)
{
    VarStore value;
    evaluate(value, view, true);
    value.getLocationInto(target);
}
