// Statements and control flow: statement loops, if/elseif/else, while, do/while, for, function
// values and eval. Every handler stops as soon as the status is set.
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinDispatch.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/EvaluatorSteps.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/NestingLevel.h"
#include "rules/interp/ProgramDispatch.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// A nesting level known to be entered, left however the scope ends.
struct HeldLevel {
    explicit HeldLevel(InterpreterW &held) : interpreter(held) {}
    InterpreterW &interpreter;
    HeldLevel(const HeldLevel &) = delete;
    HeldLevel &operator=(const HeldLevel &) = delete;
    ~HeldLevel() { interpreter.leaveLevel(); }
};

}  // namespace

namespace {

// The row of a call token's kind is runProgram's own: another row's runner may read the view,
// so the statement loop runs it.
bool isRunProgramRow(int32_t kind)
{
    const BuiltinEntry *literal = findLiteralListBuiltin(kind);
    return literal != nullptr && literal->literalRunner == &runLiteralPrograms && literal->wrapper == 0;
}

}  // namespace

uint64_t runPreparedProgramCalls(InterpreterW &interpreter, VarStore *result, ZrProgramStore &program,
                                 const uint8_t *marks, uint64_t &at, uint64_t end, int64_t *lastAnswer)
{
    if (at >= end || (marks[at] & ZrProgramStore::preparedRunMask) == 0)
        return 0;
    const ProgramTokenClass *name = program.getTokenUnchecked(at);
    int32_t kind = name->getKind();
    if (!isRunProgramRow(kind))
        return 0;
    // After the row's load, which orders what follows it: the level below reads these again.
    const ErrorStore &status = interpreter.getStatus();
    if (status.isSet() || interpreter.hasStepBudget() || interpreter.getNesting() >= InterpreterW::maxNesting)
        return 0;
    // One level for the run, as deep as each call's own was: a call leaves the nesting as it
    // found it, no step budget is spent, and a set status ends the run, so the tests above
    // hold before every call.
    interpreter.enterLevel(program);
    const HeldLevel level(interpreter);
    const InterpreterW::ProgramDispatcher dispatcher = installedProgramDispatcher();
    const DirectProgram *direct = programSlots::direct.load(std::memory_order_acquire);
    uint64_t ran = 0;
    for (;;) {
        try {
            try {
                int64_t answer = 0;
                if (dispatcher != nullptr)
                    answer =
                        runProgramNumbers(interpreter, dispatcher, direct, *name, [&status] { return status.isSet(); });
                if (result != nullptr)
                    result->setInt(answer);
                else if (lastAnswer != nullptr)
                    *lastAnswer = answer;
            } catch (const Exception &e) {
                rethrowWithCode(MessageId::evaluateFault2, e);
            }
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::executeStatementFault, e);
        }
        ran++;
        // Under an error the ';' stays, as acceptSemicolon leaves it.
        if (status.isSet()) {
            at++;
            break;
        }
        at += 2;
        if (at >= end || (marks[at] & ZrProgramStore::preparedRunMask) == 0)
            break;
        // A body's calls are of one kind, whose row is not looked up again.
        name = program.getTokenUnchecked(at);
        if (name->getKind() != kind) {
            kind = name->getKind();
            if (!isRunProgramRow(kind))
                break;
        }
    }
    return ran;
}

namespace {

// One loop for both forms of a program. A packed program's prepared marks say where lone calls
// stand, so no token is read but the call's own and the ';' the marks saw is taken without a test;
// any other program's tokens are read for the same answers.
template <bool prepared>
uint64_t runCalls(InterpreterW &interpreter, VarStore *result, ZrProgramStore &view, uint64_t end, int64_t *lastAnswer,
                  const uint8_t *marks)
{
    const ErrorStore &status = interpreter.getStatus();
    uint64_t ran = 0;
    while (!status.isSet() && !view.isStopped() && !interpreter.hasStepBudget() &&
           interpreter.getNesting() < InterpreterW::maxNesting) {
        const uint64_t at = view.getPosition();
        if (at >= end)
            break;
        ProgramTokenClass *name;
        if constexpr (prepared) {
            if ((marks[at] & ZrProgramStore::preparedRunMask) == 0)
                break;
            name = view.getTokenUnchecked(at);
        } else {
            name = view.getTokenUnchecked(at);
            if (name == nullptr || !name->hasPreparsedArgs() || !name->hasIntParams() || name->getKind() == tkLeftBrace)
                break;
            const ProgramTokenClass *next = view.getToken(at + 1);
            if (next == nullptr || !next->isSemicolon())
                break;
        }
        const BuiltinEntry *literal = findLiteralListBuiltin(name->getKind());
        if (literal == nullptr)
            break;
        try {
            const NestingLevel level(interpreter, view);
            view.skipToken();
            try {
                const int64_t answer = literal->literalRunner == &runLiteralPrograms && literal->wrapper == 0
                                           ? runLiteralProgramsHere(interpreter, view, *name)
                                           : runLiteralListRow(*literal, interpreter, view, *name);
                if (result != nullptr)
                    result->setInt(answer);
                else if (lastAnswer != nullptr)
                    *lastAnswer = answer;
            } catch (const Exception &e) {
                rethrowWithCode(MessageId::evaluateFault2, e);
            }
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::executeStatementFault, e);
        }
        // A runner reads no arguments: the ';' is still next.
        if (prepared && view.getPosition() == at + 1 && !view.hasError())
            view.skipToken();
        else
            view.acceptSemicolon();
        ran++;
    }
    return ran;
}

}  // namespace

uint64_t runLoneLiteralCalls(InterpreterW &interpreter, VarStore *result, ZrProgramStore &view, uint64_t end,
                             int64_t *lastAnswer)
{
    if (const uint8_t *marks = view.getPreparedMarks()) {
        // The runProgram calls first, without the view's cursor where its status is the run's;
        // the loop below only where a lone call of another row stopped them.
        uint64_t ran = 0;
        const ErrorStore &status = interpreter.getStatus();
        if (view.getStatus() == &status && !view.isStopped()) {
            uint64_t at = view.getPosition();
            ran = runPreparedProgramCalls(interpreter, result, view, marks, at, end, lastAnswer);
            view.setPosition(at);
            if (at >= end || (marks[at] & ZrProgramStore::preparedRunMask) == 0 || status.isSet())
                return ran;
        }
        return ran + runCalls<true>(interpreter, result, view, end, lastAnswer, marks);
    }
    return runCalls<false>(interpreter, result, view, end, lastAnswer, nullptr);
}

void InterpreterW::executeStatements(VarStore &result, ZrProgramStore &view, int flags)
{
    try {
        const bool valueWanted = (flags & 2) != 0;
        const bool oneOnly = (flags & 1) != 0;
        do {
            if (!oneOnly && mayStartLoneCalls(view) &&
                runLoneLiteralCalls(*this, &result, view, view.getCount()) != 0 && (view.isDone() || status.isSet()))
                break;
            executeStatement(result, view, valueWanted);
        } while (!oneOnly && !view.isDone() && !status.isSet());
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::executeStatementsFault, e);
    }
}

void InterpreterW::executeStatement(VarStore &result, ZrProgramStore &view, bool valueWanted)
{
    if (status.isSet())
        return;
    // What evaluate() does for an if of a packed program, without its frame and the
    // primary's: one level, the if, then what follows it.
    const auto executeIf = [this](VarStore &value, ZrProgramStore &statement, bool wanted) {
        NestingLevel level(*this, statement);
        if (!level.ok())
            return;
        try {
            statement.skipToken();
            process_if(statement);
            if (!statement.isStopped() && !endsAfterPrimary(status, statement))
                evaluateRest(value, statement, wanted);
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::evaluateFault2, e);
        }
    };
    try {
        const uint64_t before = view.getPosition();
        if (isLoneCallAt(view) || isBlockAt(view))
            executeLoneCall(result, view, valueWanted);
        else if (opensIf(view))
            executeIf(result, view, valueWanted);
        else
            evaluate(result, view, valueWanted);
        view.acceptSemicolon();
        // Only a "]" is read without being taken; as a statement it would be read forever.
        if (view.getPosition() == before && !status.isSet() && !view.isStopped()) {
            ProgramTokenClass *token = view.nextToken();
            if (token == nullptr)
                return;
            StrStore text(textRow(TextRow::interpreterBadToken));
            text.append(*token).append(textRow(TextRow::interpreterWhereExpressionExpected));
            view.reportErrorText(MessageId::badTokenError, text);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::executeStatementFault, e);
    }
}

// What evaluate() does for its commonest statements, without its frame: one level, the call or
// the block, then what follows it (the ';' unless the handler read further). Kept apart so
// that the general path of executeStatement stays small.
[[gnu::noinline]] void InterpreterW::executeLoneCall(VarStore &result, ZrProgramStore &view, bool valueWanted)
{
    NestingLevel level(*this, view);
    if (!level.ok())
        return;
    try {
        ProgramTokenClass &name = *view.nextTokenOrThrow();
        const BuiltinEntry *literal = name.hasIntParams() ? findLiteralListBuiltin(name.getKind()) : nullptr;
        if (name.getKind() == tkLeftBrace)
            evaluateBlock(result, view, name, valueWanted);
        else if (literal != nullptr)
            result.setInt(runLiteralListRow(*literal, *this, view, name));
        else if (!dispatchBuiltin(*this, result, view, name, valueWanted))
            evaluateUnservedName(result, view, name);
        if (!view.isStopped() && !endsAfterPrimary(status, view))
            evaluateRest(result, view, valueWanted);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::evaluateFault2, e);
    }
}

void InterpreterW::executeBodyStatement(ZrProgramStore &view)
{
    try {
        VarStore ignored;
        executeStatement(ignored, view, false);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::executeBodyStatementFault, e);
    }
}

void InterpreterW::process_if(ZrProgramStore &view)
{
    // The body of the if or the else: a plain block of a packed program runs as
    // executeStatement runs it, without the statement's and the call's frames.
    const auto executeBranch = [this](VarStore &result, ZrProgramStore &branch) {
        if (status.isSet() || !opensPlainBlock(branch)) {
            executeStatement(result, branch, false);
            return;
        }
        try {
            runPlainBody(result, branch, branch.getPosition());
            branch.acceptSemicolon();
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::executeStatementFault, e);
        }
    };
    // One level and the built-in call at the cursor, then what follows it: evaluate() for a
    // primary that findPrimaryBuiltin serves, without its frame.
    const auto evaluateCall = [this](VarStore &value, ZrProgramStore &at, ProgramTokenClass &name,
                                     const BuiltinEntry &entry) {
        NestingLevel level(*this, at);
        if (!level.ok())
            return;
        try {
            at.skipToken();
            callPrimaryBuiltin(*this, value, at, name, entry, true);
            if (!at.isStopped() && !endsAfterPrimary(status, at))
                evaluateRest(value, at, true);
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::evaluateFault2, e);
        }
    };
    // The condition of a packed program: a built-in call, or '!' before one, runs as evaluate()
    // runs it; anything else, and any program without marks, takes the evaluator.
    const auto evaluateCondition = [this, &evaluateCall](VarStore &condition, ZrProgramStore &at) {
        const uint64_t first = at.getPosition();
        ProgramTokenClass *token = at.getPreparedMarks() != nullptr && !at.isStopped() ? at.getToken(first) : nullptr;
        if (token == nullptr) {
            evaluate(condition, at, true);
            return;
        }
        if (const BuiltinEntry *entry = findPrimaryBuiltin(token->getKind())) {
            evaluateCall(condition, at, *token, *entry);
            return;
        }
        ProgramTokenClass *name = token->getKind() == tkNot ? at.getToken(first + 1) : nullptr;
        const BuiltinEntry *entry = name != nullptr ? findPrimaryBuiltin(name->getKind()) : nullptr;
        if (entry == nullptr) {
            evaluate(condition, at, true);
            return;
        }
        NestingLevel level(*this, at);
        if (!level.ok())
            return;
        try {
            at.skipToken();
            evaluateCall(condition, at, *name, *entry);
            if (!status.isSet())
                condition.logicalNot();
            if (!at.isStopped() && !endsAfterPrimary(status, at))
                evaluateRest(condition, at, true);
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::evaluateFault2, e);
        }
    };
    try {
        // An elseif whose condition is reached is handled as a new if, in this loop.
        for (;;) {
            VarStore condition;
            evaluateCondition(condition, view);
            if (status.isSet())
                return;
            const bool truth = condition.getInt() != 0;
            if (truth)
                executeBranch(condition, view);
            else
                view.skipStatementOrBlock();
            if (status.isSet())
                return;
            const ProgramTokenClass *next = view.peekToken();
            if (next == nullptr)
                return;
            if (next->getKind() == tkElse) {
                view.skipToken();
                if (truth)
                    view.skipStatementOrBlock();
                else
                    executeBranch(condition, view);
                return;
            }
            if (next->getKind() != tkElseif)
                return;
            view.skipToken();
            if (!truth)
                continue;
            if (next->hasTarget())
                view.setPosition(static_cast<uint64_t>(next->getIntValue()) + 1);
            return;
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processIfFault, e);
    }
}

void InterpreterW::process_while(ZrProgramStore &view)
{
    try {
        const uint64_t start = view.getPosition();
        int64_t condition = evaluateToInt(view);
        while (!status.isSet()) {
            if (condition == 0) {
                view.skipStatementOrBlock();
                return;
            }
            executeBodyStatement(view);
            view.setPosition(start);
            condition = evaluateToInt(view);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processWhileFault, e);
    }
}

void InterpreterW::process_do(ZrProgramStore &view)
{
    try {
        const uint64_t start = view.getPosition();
        for (;;) {
            executeBodyStatement(view);
            if (status.isSet())
                return;
            ProgramTokenClass *token = view.nextToken();
            if (token == nullptr || status.isSet())
                return;
            int64_t condition = 0;
            if (token->getKind() == tkWhile) {
                condition = evaluateToInt(view);
            } else {
                view.backUp();
                view.reportTokenError(MessageId::doWithoutWhileError,
                                      textRow(TextRow::interpreterWhileExpectedInDoLoop), token->getString(),
                                      ZrProgramStore::formatMode);
            }
            if (status.isSet() || condition == 0)
                return;
            view.setPosition(start);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processDoFault, e);
    }
}

void InterpreterW::process_for(ZrProgramStore &view)
{
    try {
        if (!view.expectLeftParenthesis(textRow(TextRow::interpreterForForLoop)))
            return;
        if (view.isNextKind(tkSemicolon))
            view.skipToken();
        else
            executeBodyStatement(view);
        if (status.isSet())
            return;
        const uint64_t conditionStart = view.getPosition();
        int64_t condition = evaluateToInt(view);
        if (status.isSet() || !view.expectSemicolon(textRow(TextRow::interpreterForForLoop)))
            return;
        bool hasStep = false;
        uint64_t stepStart = 0;
        if (view.isNextKind(tkRightParenthesis)) {
            view.skipToken();
        } else {
            hasStep = true;
            stepStart = view.getPosition();
            if (view.skipBlock(L')', L'(') == nullptr)
                return;
        }
        const uint64_t bodyStart = view.getPosition();
        while (condition != 0) {
            executeBodyStatement(view);
            if (status.isSet())
                return;
            if (hasStep) {
                view.setPosition(stepStart);
                executeBodyStatement(view);
                if (status.isSet())
                    return;
            }
            view.setPosition(conditionStart);
            condition = evaluateToInt(view);
            if (status.isSet())
                return;
            view.setPosition(bodyStart);
        }
        view.skipStatementOrBlock();
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processForFault, e);
    }
}

// function () { body }: the block's tokens are copied, so the value outlives its program.
void InterpreterW::process_function(VarStore &result, ZrProgramStore &view)
{
    try {
        result.clear();
        if (!view.expectLeftParenthesis(L" for function()") || !view.expectRightParenthesis(L" for function()"))
            return;
        result.setFunction();
        ZrProgramStore *program = result.getFunctionProgram();
        program->ensureTokenList();
        ProgramTokenClass *open = view.nextToken();
        if (open == nullptr)
            return;
        if (!open->isLeftBrace()) {
            view.backUp();
            return;
        }
        if (!open->hasTarget())
            return;
        const uint64_t first = view.getPosition() - 1;
        const uint64_t last = static_cast<uint64_t>(open->getIntValue());
        for (uint64_t i = first; i <= last && i < view.getCount(); i++)
            program->copyToken(*view.getToken(i), static_cast<int64_t>(first));
        program->updateCount();
        view.setPosition(last + 1);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processFunctionFault, e);
    }
}

void InterpreterW::process_eval(VarStore &result, ZrProgramStore &view)
{
    try {
        result.clear();
        if (!view.expectLeftParenthesis(L" for eval()"))
            return;
        StrStore text;
        evaluateToString(text, view);
        if (status.isSet() || !view.expectRightParenthesis(L" for eval()"))
            return;
        ZrProgramStore program(&status, 0);
        program.loadFromString(text, 0);
        StrStore problem;
        if (status.isSet()) {
            status.getText(problem);
            StrStore message(textRow(TextRow::interpreterEvalSyntaxError));
            message.append(problem);
            status.setError(MessageId::evalTokenizeError, message);
            return;
        }
        executeStatements(result, program, 2);
        if (status.isSet()) {
            status.getText(problem);
            StrStore message(textRow(TextRow::interpreterEvalExecuteError));
            message.append(problem);
            status.setError(MessageId::evalExecuteError, message);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processEvalFault, e);
    }
}
