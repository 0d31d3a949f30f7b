#pragma once
// The value runner: every declaration value is judged by one call of runCheckFunc with the
// property's grammar. Around the grammar it handles what all properties share: the CSS-wide
// keywords, a keyword written in quotes, text left over after the grammar, var(), env() and
// if(), the empty value of a custom property, a grammar that throws, vendor-prefixed values and
// the report of a value no grammar accepted. The outcome is the declaration's valid flag.
#include <cstdint>

#include "css/values/StyleObject.h"

class StrStoreEx;
class StyleRunnerHost;

// Options of runCheckFunc.
namespace StyleRunOption {
enum : int {
    noCssWideKeywords = 0x4,  // "inherit", "initial" ... are refused for this property or descriptor
};
}

// Flags of matchCssWideKeyword.
namespace StyleWideKeyword {
enum : int {
    quotedToo = 0x1,  // a keyword written as a quoted string counts too
    noNotes = 0x2,    // no compatibility notes
};
}

// True when the value was accepted (read the outcome from StyleObject::isValid: the answer after
// a failure means nothing). An exception from the grammar never leaves: it becomes the
// internal-error message and a line on the standard error, and the value is not accepted.
bool runCheckFunc(StyleRunnerHost &host, StyleObject &object, StyleGrammarRef grammar, int options);

// One of "inherit", "initial", "unset", "revert", "revert-layer" (ASCII case ignored); gives the
// compatibility notes unless flags has noNotes. Does not move the cursor.
bool matchCssWideKeyword(StyleObject &object, const StyleValueToken &token, int flags);

// The value uses var(), env() or if(). The first call for a declaration checks those function
// notations, sets the var-used flag and gives the var() and env() notes.
bool matchVarFunction(StyleObject &object);
// Takes the next token when it is a var() or env() function (checked as a function notation);
// otherwise the cursor stays.
bool matchVarToken(StyleObject &object);
// Whether the text (function arguments) uses var(), env() or if(), with the notes.
bool textUsesVarFunction(StyleObject &owner, const StrStoreEx &text);

// One declaration's budget of steps on the run's value counter while it lives (object null: none,
// the value belongs to an enclosing declaration's).
class StyleDeclarationScope {
public:
    StyleDeclarationScope(StyleValueDepth &depth, StyleObject *object);
    StyleDeclarationScope(const StyleDeclarationScope &) = delete;
    StyleDeclarationScope &operator=(const StyleDeclarationScope &) = delete;
    ~StyleDeclarationScope();

private:
    StyleValueDepth *depth;
};

// The host of the declaration runCheckFunc is judging (a plain host outside any run): the
// function arguments checked inside it report their leftovers through it.
StyleRunnerHost &currentRunnerHost();
// Makes the host current for its scope: runCheckFunc's own, or that of a function notation
// judged outside any declaration (a pseudo-class's arguments).
class RunningHostScope {
public:
    explicit RunningHostScope(StyleRunnerHost &host);
    RunningHostScope(const RunningHostScope &) = delete;
    RunningHostScope &operator=(const RunningHostScope &) = delete;
    ~RunningHostScope();

private:
    StyleRunnerHost *previous;
};
// The var() or (env) env() note about the object's value, within its document limit, whatever
// the quiet state.
void noteVarOrEnvFunction(StyleObject &object, bool env);

// A colour property whose value is 3, 4, 6 or 8 hexadecimal digits (one pair of enclosing
// quotes allowed): the hint to write it with '#'. True when it was given.
bool hintQuotedHexColor(StyleObject &object);
