#pragma once
// The built-in functions of the rule language come in families, one file each (the general
// ones in rules/general, the validator ones in rules/validator). Each family file ends in one
// registration table, sorted by name, that the interpreter's dispatch reads by token kind. A
// family above the interpreter registers itself at start-up (cli/EngineLayers), so the
// interpreter never calls upward directly.
#include <cstddef>
#include <cstdint>
#include <span>

// How the evaluator stores a handler's answer into the evaluation's result.
enum class BuiltinForm : uint8_t {
    writes,    // the handler gives the result any value
    text,      // the result becomes a string the handler fills
    location,  // the result becomes a location the handler fills
    integer,   // the handler's number, stored as an integer
    truth,     // the low byte of the handler's answer, stored as an integer
    floating,  // the handler's number, stored as a floating number
    none,      // the result is left as it was
};

// What one call of a built-in gets: the interpreter, its program view with the cursor after
// the name, the result and the name's row. The interpreter defines it.
struct BuiltinCall;
using BuiltinHandler = int64_t (*)(BuiltinCall &call);

struct BuiltinEntry {
    const wchar_t *name;     // the spelling, as the tokenizer knows it
    int32_t kind;            // its token kind (TokenKind, rules/lang/TokenKinds.h)
    BuiltinForm form;
    uint32_t programTypes;   // program types it may run in; 0: every type
    int32_t variant;         // tells twin names that share a handler apart
    BuiltinHandler handler;
};

struct BuiltinFamily {
    const wchar_t *name;     // for messages and tests, e.g. "strings"
    std::span<const BuiltinEntry> entries;
};

// Adds a family's rows to the dispatch; a family registered twice is kept once. Throws an
// Exception naming the kind when two families claim one kind.
void registerBuiltinFamily(const BuiltinFamily &family);
// The row of a token kind, null when no family serves it.
const BuiltinEntry *findBuiltin(int32_t kind);
// Every registered family, in the order of registration.
std::span<const BuiltinFamily> builtinFamilies();
