#pragma once
// Every function notation of a value, name(arguments), is checked here. Whoever meets such a
// token (a recogniser, a property grammar, the runner's var() handling, a pseudo-class argument,
// the scan after a failed value) wraps it in a StyleFunctionObject and dispatches it: the name
// selects a row of the function table (StyleFunctionTable.h), whose grammar matches the arguments
// as a value of their own, with the same cursor and primitives as a declaration value. A nested
// notation is one token of the arguments and is dispatched in turn, one value level deeper.
//
// What outlives one dispatch is written on the function token (StyleFunctionState) and on the
// caller (the proprietary-value mark, the quiet-failure marks along the outer chain).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/CheckMessage.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

class StrStoreEx;

// An argument grammar: runs on the arguments' cursor, true when they match.
using StyleArgumentGrammar = bool (*)(StyleObject &);

// The bits of StyleValueToken::functionState.
namespace StyleFunctionState {
enum : uint32_t {
    argumentsChecked = 0x1,     // the arguments were run while reporting: never again
    syntaxReported = 0x2,       // the invalid-arguments message was given
    unknownReported = 0x4,      // the unknown-function message was given (or its limit reached)
    checkedWithMessages = 0x8,  // a reporting run ended
    // The quiet verdict kept per grid context (StyleFunctionObject::contextIndex), three bits
    // each from bit 4 on: ran, valid, failed quietly inside.
    verdictShift = 4,
    verdictRan = 0x1,
    verdictValid = 0x2,
    verdictFailedInside = 0x4,
};
}  // namespace StyleFunctionState

// The options of a table row and of a function object.
namespace StyleFunctionOption {
enum : uint32_t {
    experimental = 0x2,      // the experimental-function note is given for this function
    reportUnknown = 0x4,     // on the object: report an unknown or custom name; on a row with
                             // experimental: the note's stronger wording
    byFeatureNotes = 0x100,  // on a row: 7 while the feature notes are on, else 1
};
}  // namespace StyleFunctionOption

// What the dispatcher does with a name of its table.
enum class StyleFunctionKind : uint8_t {
    arguments,  // the row's grammar matches the arguments
    colour,     // the colour reader reads them (it reports by itself; the name counts as known)
    url,        // the url() reader
    unchecked,  // known and not checked (minmax() and repeat() outside the grid grammars)
    var,        // the var() grammar, then the var() note
    env,        // the env() grammar, then the env() note
};

// One row of the function table.
struct StyleFunctionEntry {
    const wchar_t *name;  // as the table writes it; compared ignoring ASCII case
    StyleFunctionKind kind;
    StyleArgumentGrammar grammar;  // for arguments, var and env
    int32_t msgId;                 // the id of the invalid-arguments message, -1 for none
    CheckMessage syntaxMessage;    // invalid arguments (its id is msgId)
    CheckMessage supportsMessage;  // the same inside an @supports condition (msgId + 47000000)
    bool hasNoArgsMessage;         // an empty argument list is refused before the grammar runs
    CheckMessage noArgsMessage;
    uint32_t options;        // StyleFunctionOption
    const wchar_t *context;  // the row applies only in this grid context; null: in any
                             // (an unchecked row: only outside the grid grammars)
};

// "var(--name)" exactly: the function in lower case and a custom property's name of ASCII name
// characters, the way nearly every var() is written. Its arguments are one <dashed-ident>.
bool isPlainVarCall(std::wstring_view text);
// The length of such a call opening text, else 0.
size_t plainVarCallLength(std::wstring_view text);

class StyleFunctionObject : public StyleObject {
public:
    // The grid grammars' contexts, in the order of their verdict slots (0 is none).
    static constexpr const wchar_t *gridContexts[] = {L"grid-track-size",     L"grid-fixed-size",
                                                      L"grid-fixed-repeat",   L"grid-auto-repeat",
                                                      L"grid-subgrid-repeat", L"grid-track-repeat"};

    // The token must be one of the caller's tokens; context is one of gridContexts or null.
    StyleFunctionObject(StyleObject &caller, const StyleValueToken &token, const wchar_t *context);
    StyleFunctionObject(StyleObject &caller, const StyleValueToken &token);
    StyleFunctionObject(const StyleFunctionObject &) = delete;
    StyleFunctionObject &operator=(const StyleFunctionObject &) = delete;

    // Selects the row and runs it; reports an unknown name only when isReportingUnknown().
    void dispatch();
    // The name test of the row, then (when it fits) the arguments are run: true when the token
    // is this function.
    bool matchName(const StyleFunctionEntry &entry);
    // The token is the function of that name (a vendor prefix skipped; ASCII case ignored).
    bool isName(const wchar_t *name, size_t length) const;
    // The name test, then the colour reader: true when the token is that colour function.
    bool matchColorName(const wchar_t *name, size_t length);
    // Runs the row's grammar over the arguments and reports.
    void runArgs();
    // False, after its message, when the argument list is empty.
    bool checkHasArguments();
    // The arguments were accepted (meaningful after dispatch).
    bool isValid() const { return ::isValid(*this); }
    // The name matched a row.
    bool isKnown() const { return known; }
    // Makes the arguments object of the text after the name's "(" (nameLength + 1 characters
    // into the token) up to the final ")".
    void setArguments(size_t afterParen);

    void setReportUnknown() { options |= StyleFunctionOption::reportUnknown; }
    bool isReportingUnknown() const { return (options & StyleFunctionOption::reportUnknown) != 0; }

    StyleObject &getCaller() const { return caller; }
    const StyleValueToken &getToken() const { return token; }
    // The name after any vendor prefix (empty when the token has no name).
    std::wstring_view getName() const { return fnName; }
    // The name as written, vendor prefix included.
    std::wstring_view getWrittenName() const;
    uint8_t getFunctionPrefixKind() const { return vendorPrefixKind; }
    const wchar_t *getContext() const { return context; }
    const StyleFunctionEntry *getEntry() const { return entry; }
    // The verdict slot of a context: 0 for none, 1 to 6 for gridContexts.
    static int contextIndex(const wchar_t *context);

private:
    // The row's run over an arguments object of the token's text.
    void runRow(const StyleFunctionEntry &row);
    // The steps of the budget that a plain var(--name)'s arguments take; false, taking none, when
    // the budget might not hold them.
    bool takePlainVarSteps();
    void reportUnknownName();
    void reportSyntax();
    void markFailedQuietlyOutward(StyleObject &from);

    StyleObject &caller;
    const StyleValueToken &token;
    std::wstring_view fnName;
    const wchar_t *context = nullptr;
    const StyleFunctionEntry *entry = nullptr;
    uint32_t options = 0;
    uint8_t vendorPrefixKind = 0;
    bool known = false;
};

// The one report of a value past the nesting limit or its budget of steps, at the token; given
// once per exhaustion, whatever the quiet state.
void reportTooComplex(StyleObject &object, const StyleValueToken &token);

// The function notation of a whole text met outside any value (a functional pseudo-class's
// argument): inSupports when it stands in an @supports selector() condition; context as for the
// function object. The reporter is the checker's; answers whether the arguments were accepted.
bool checkFunctionNotationText(StyleReporter &reporter, const StrStoreEx &text, const wchar_t *context,
                               bool inSupports);

// The token's function notation, checked by its argument grammar (context: one of the grid
// grammars' contexts, or null). Callers that need the verdict use StyleFunctionObject.
void checkFunction(StyleObject &object, const StyleValueToken &token, const wchar_t *context = nullptr);
// The same, reporting an unknown or custom function name (the scan after a failed value).
void checkFunctionReportingUnknown(StyleObject &object, const StyleValueToken &token);
// The run's value counter (levels and steps); every recursion over value text holds a level.
StyleValueDepth &valueDepth(StyleObject &object);
// The budget of a value object with that reporter.
StyleValueDepth &valueDepthOf(StyleReporter *reporter);
// The token of this object's list at the place of the given one, to record what a check
// found on it (its computed and expected types).
inline StyleValueToken &editToken(StyleObject &object, const StyleValueToken &token)
{
    return const_cast<StyleValueToken &>(object.ownToken(token));
}
// The function-state word of a token of this object's list (StyleFunctionObject.h); a copy
// of a token stands for the token of its place.
inline uint32_t tokenFunctionState(StyleObject &object, const StyleValueToken &token)
{
    return object.ownToken(token).functionState;
}
inline void setTokenFunctionState(StyleObject &object, const StyleValueToken &token, uint32_t state)
{
    const_cast<StyleValueToken &>(object.ownToken(token)).functionState = state;
}
