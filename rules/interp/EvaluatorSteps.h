#pragma once
// The evaluator's quick tests, shared by the evaluator and the statement loop: each is asked at
// nearly every step, so they stay inline.
#include "core/ErrorStore.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/ZrProgramStore.h"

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
