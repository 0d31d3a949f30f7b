#pragma once
// The built-in functions of the rule language come in families, one file each (the general
// ones in rules/general, the validator ones in checks/builtins, the engine keywords in engine/).
// Each family file ends in one registration table, sorted by name, that the interpreter's
// dispatch reads by token kind. A family above the interpreter registers itself at start-up
// (cli/EngineLayers), so the interpreter never calls upward directly.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/lang/ProgramTokenClass.h"

class InterpreterW;
class LocStore;
class StrStore;
class VarStore;
class VarStorePin;
class ZrProgramStore;

// How the evaluator stores a handler's answer into the evaluation's result.
enum class BuiltinForm : uint8_t {
    writes,    // the handler gives the result any value
    text,      // the result becomes a string the handler fills
    location,  // the result becomes a location the handler fills
    integer,   // the handler's number, stored as an integer
    truth,     // the low byte of the handler's answer, stored as an integer
    floating,  // the handler stores a floating number in the result
    none,      // the result is left as it was
};

struct BuiltinEntry;

// What one call of a built-in gets. The view's cursor stands just after the name (or after the
// '(' the tokenizer removed); the handler reads its own arguments from it, evaluating them with
// the interpreter (evaluateToString, evaluateToInt, evaluate), and stops at the first error in
// the interpreter's status with its failure value. Literal arguments the tokenizer took into
// the name token are on the token. For the text and location forms the evaluator has already
// made the result a string or a location; text() and location() give it.
struct BuiltinCall {
    InterpreterW &interpreter;
    ZrProgramStore &view;
    VarStore &result;
    ProgramTokenClass &token;
    const BuiltinEntry &entry;
    bool valueWanted;
    // For a member call ($v.hasValue('x')), the value the member is applied to, held by a pin.
    VarStorePin *targetPin = nullptr;

    StrStore &text();
    LocStore &location();
    // The interpreter's status holds an error.
    bool failed() const;
    // The member call's value; null for a plain call, or when the call's own arguments freed
    // it (read it again after evaluating an argument).
    VarStore *target() const;

    // The call protocol: each answers false when the status is or becomes set (the handler
    // then stops with its failure value). The contexts read like " for strlen()".
    bool open(const wchar_t *context);
    bool comma(const wchar_t *context);
    bool close(const wchar_t *context);
    bool argText(StrStore &out);
    bool argInt(int64_t &out);
    bool argValue(VarStore &out);
    // A candidate of a list built-in: a string literal standing alone between its separators
    // as it stands, anything else evaluated; isString tells whether the value was a string.
    bool argCandidate(StrStore &out, bool *isString = nullptr);
    // The rest of the argument list, unevaluated, up to and with its ")".
    void skipRest();

    // The argument forms the tokenizer prepares. A single integer or string literal in
    // parentheses is kept on the token (the parentheses gone); a call of the open form has
    // lost its '(' but keeps its ')'.
    bool hasLiteralInt() const;
    int64_t literalInt() const;
    // The single string literal kept on the token; null when the call has none.
    const ProgramTokenClass *literalText() const;
    // Consumes '(' unless the tokenizer removed it.
    bool openArgs(const wchar_t *context);
    // The leading integer literals the tokenizer took into the token (runProgram, setValueInt);
    // whole is true when they were the complete argument list and no ')' follows. Inline: the
    // rule programs call runProgram at nearly every tag.
    uint64_t intParamCount() const { return token.getIntParamCount(); }
    int64_t intParam(uint64_t index) const { return index < token.getIntParamCount() ? token.getIntParam(index) : 0; }
    bool intParamsWhole() const { return token.hasPreparsedArgs() && token.hasIntParams(); }
};
using BuiltinHandler = int64_t (*)(BuiltinCall &call);
// For a row whose call may stand with integer literals alone, which the tokenizer took into the
// call token (runProgram(103)): the handler's answer and work from the token, without reading
// arguments, so that a statement of that one call skips the general call.
using LiteralListRunner = int64_t (*)(InterpreterW &interpreter, ZrProgramStore &view, const ProgramTokenClass &token);

struct BuiltinEntry {
    const wchar_t *name;  // the spelling, as the tokenizer knows it
    int32_t kind;         // its token kind (TokenKind, rules/lang/TokenKinds.h)
    BuiltinForm form;
    uint32_t programTypes;   // program types it may run in (else 2013070200); 0: every type
    int32_t variant;         // tells twin names that share a handler apart
    BuiltinHandler handler;  // null: catalogued, not available yet (after the gates)
    // An Exception escaping the handler is thrown again with this code in front; 0: as it is.
    uint64_t wrapper = 0;
    uint32_t refusedTypes = 0;  // program types it may not run in (2013070201)
    LiteralListRunner literalRunner = nullptr;
};

struct BuiltinFamily {
    const wchar_t *name;  // for messages and tests, e.g. "strings"
    std::span<const BuiltinEntry> entries;
};

// Adds a family's rows to the dispatch; a family registered twice is kept once. Throws an
// Exception naming the kind when two families claim one kind.
void registerBuiltinFamily(const BuiltinFamily &family);
// The row of a token kind, null when no family serves it.
const BuiltinEntry *findBuiltin(int32_t kind);
// The row of a built-in kind when a statement may run it from the integer literals in its call
// token: it has a literal runner and a handler, no program-type gates, an integer answer, and is
// no member-only name. Null otherwise.
// Inline: a tag's lone runProgram statements ask it one by one.
namespace builtinSlots {
// By kind, the rows a statement may run from its literals (BuiltinTable.cpp fills them).
extern std::atomic<const BuiltinEntry *> literalGeneral[lastGeneralKind + 1];
extern std::atomic<const BuiltinEntry *> literalValidator[lastValidatorKind - firstValidatorKind + 1];
}  // namespace builtinSlots
inline const BuiltinEntry *findLiteralListBuiltin(int32_t kind)
{
    if (kind >= firstGeneralKind && kind <= lastGeneralKind)
        return builtinSlots::literalGeneral[kind].load(std::memory_order_acquire);
    if (kind >= firstValidatorKind && kind <= lastValidatorKind)
        return builtinSlots::literalValidator[kind - firstValidatorKind].load(std::memory_order_acquire);
    return nullptr;
}
// The row of a kind that the evaluator runs as a primary by its handler alone: a built-in kind
// with a row and a handler, and no member-only name; what is left to decide at a call is its
// program-type gates. Null otherwise. Inline: nearly every condition of the rule programs asks.
namespace builtinSlots {
extern std::atomic<const BuiltinEntry *> primaryGeneral[lastGeneralKind + 1];
extern std::atomic<const BuiltinEntry *> primaryValidator[lastValidatorKind - firstValidatorKind + 1];
}  // namespace builtinSlots
inline const BuiltinEntry *findPrimaryBuiltin(int32_t kind)
{
    if (kind >= firstGeneralKind && kind <= lastGeneralKind)
        return builtinSlots::primaryGeneral[kind].load(std::memory_order_acquire);
    if (kind >= firstValidatorKind && kind <= lastValidatorKind)
        return builtinSlots::primaryValidator[kind - firstValidatorKind].load(std::memory_order_acquire);
    return nullptr;
}
// Every registered family, in the order of registration.
std::span<const BuiltinFamily> builtinFamilies();
