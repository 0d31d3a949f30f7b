#pragma once
// The evaluator's quick tests, shared by the evaluator and the statement loop: each is asked at
// nearly every step, so they stay inline.
#include "core/ErrorStore.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/ZrProgramStore.h"

class InterpreterW;
class VarStore;

// True when nothing goes on after a primary that next follows: an error is set, or no call,
// member or binary operator follows.
inline bool endsBefore(const ErrorStore &status, const ProgramTokenClass *next)
{
    return status.isSet() || next == nullptr ||
           (!next->isLeftParenthesis() && !next->isMemberDot() && !next->isBinaryOperator());
}

// The same after the primary just read, before the token at the cursor.
inline bool endsAfterPrimary(const ErrorStore &status, const ZrProgramStore &view)
{
    return endsBefore(status, view.peekToken());
}

// A statement that is one built-in call whose arguments the tokenizer took into its token, then
// ';' (runProgram(103);): the commonest statement of the tag programs.
inline bool isLoneCallAt(const ZrProgramStore &view)
{
    const uint64_t at = view.getPosition();
    const ProgramTokenClass *token = view.getToken(at);
    if (token == nullptr || !token->hasPreparsedArgs() || view.isStopped())
        return false;
    const ProgramTokenClass *next = view.getToken(at + 1);
    return next != nullptr && next->isSemicolon();
}

// A statement that opens with a block: its statements run without the evaluator's frame.
inline bool isBlockAt(const ZrProgramStore &view)
{
    const ProgramTokenClass *token = view.peekToken();
    return token != nullptr && token->getKind() == tkLeftBrace && !view.isStopped();
}

// True where a packed program's prepared marks hold one of bits at token at.
inline bool hasPreparedMark(const ZrProgramStore &view, uint64_t at, uint8_t bits)
{
    const uint8_t *marks = view.getPreparedMarks();
    return marks != nullptr && at < view.getCount() && (marks[at] & bits) != 0;
}

// False where the prepared marks of a packed program say that no lone call stands at the
// cursor, so that runLoneLiteralCalls need not be asked; true otherwise.
inline bool mayStartLoneCalls(const ZrProgramStore &view)
{
    return view.getPreparedMarks() == nullptr ||
           hasPreparedMark(view, view.getPosition(), ZrProgramStore::preparedRunMask);
}

// True where the prepared marks say that a block opens at the cursor and nothing after its '}'
// continues it (preparedPlainBody at a '{'), so that executeStatement would run it as
// runPlainBody does. False without marks and at a stop.
inline bool opensPlainBlock(const ZrProgramStore &view)
{
    const uint64_t at = view.getPosition();
    // The same bit at a function's '(' speaks of its body.
    return hasPreparedMark(view, at, ZrProgramStore::preparedPlainBody) && !view.isStopped() &&
           view.getTokenUnchecked(at)->getKind() == tkLeftBrace;
}

// An if of a packed program at the cursor: executeStatement runs it without the evaluator's
// frame. A program without marks takes the evaluator, as it did.
inline bool opensIf(const ZrProgramStore &view)
{
    const ProgramTokenClass *token = view.peekToken();
    return token != nullptr && token->getKind() == tkIf && view.getPreparedMarks() != nullptr && !view.isStopped();
}

// Runs the lone calls with literal runners (runProgram(103);) that follow one another at the
// cursor before end, each as executeStatement runs it (one level, the runner, its answer into
// the result, the ';', the same fault codes), without the statement's and the call's frames.
// Stops before any other statement, when the status is set or the view stops, and where a
// step budget or the nesting limit may refuse the level; answers how many it ran. Without a
// result (nobody reads it) the answer of the last call is left in lastAnswer.
uint64_t runLoneLiteralCalls(InterpreterW &interpreter, VarStore *result, ZrProgramStore &view, uint64_t end,
                             int64_t *lastAnswer = nullptr);

// The lone runProgram calls that the prepared marks of a packed program show from token at on,
// before end, each as runLoneLiteralCalls runs it, without a view's cursor: at is left where a
// view's would be. Stops where runLoneLiteralCalls does and before a lone call of another row,
// whose runner may read the view. Errors are read from the interpreter's status: for a run
// whose view has that status and is not stopped (no runProgram call stops it).
uint64_t runPreparedProgramCalls(InterpreterW &interpreter, VarStore *result, ZrProgramStore &program,
                                 const uint8_t *marks, uint64_t &at, uint64_t end, int64_t *lastAnswer);
