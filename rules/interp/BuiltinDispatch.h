#pragma once
// The evaluator's road to the built-ins: the row of a token kind, its program-type gates, the
// call and the storing of the answer by the row's form.
#include <cstdint>

#include "core/Exception.h"
#include "rules/interp/BuiltinTable.h"

class InterpreterW;
class ProgramTokenClass;
class VarStore;
class ZrProgramStore;

// Names that exist only as member calls, and else and elseif: never a primary.
bool isMemberOnlyKind(int32_t kind);

// The kinds of the built-ins' range that the evaluator's primary takes as keywords before any
// row (return, if, eval, ...).
bool isEvaluatorKeyword(int32_t kind);

// False when the kind is no built-in the evaluator dispatches (a name that exists only as a
// member call, else and elseif, or no built-in at all); the evaluator then treats the token as
// a user-function call or a bad token. A built-in kind that no family serves yet sets an error
// naming it.
bool dispatchBuiltin(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view, ProgramTokenClass &name,
                     bool valueWanted);
// What dispatchBuiltin does for a row that findPrimaryBuiltin gave, the cursor after the name:
// the program-type gates, the handler and its answer stored by the row's form.
void callPrimaryBuiltin(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view, ProgramTokenClass &name,
                        const BuiltinEntry &entry, bool valueWanted);
// The answer of a row that findLiteralListBuiltin gave, run from the token's literals; an
// Exception from it is thrown again with the row's wrapper code in front. Inline: a tag's lone
// runProgram statements come here.
inline int64_t runLiteralListRow(const BuiltinEntry &entry, InterpreterW &interpreter, ZrProgramStore &view,
                                 const ProgramTokenClass &name)
{
    try {
        return entry.literalRunner(interpreter, view, name);
    } catch (const Exception &e) {
        if (entry.wrapper != 0)
            rethrowWithCode(entry.wrapper, e);
        throw;
    }
}
// The member calls served by a family (hasValue, hasValueNoCase, countStringsNoCase, insert):
// the handler gets the target; a number it answers becomes the result, except for insert.
void dispatchMember(InterpreterW &interpreter, VarStore &result, ZrProgramStore &view, ProgramTokenClass &name,
                    VarStore &target);
// The interpreter's own families (the variable built-ins); registered once, by the first
// interpreter made.
void registerInterpreterBuiltins();
