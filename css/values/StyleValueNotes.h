#pragma once
// The notes the value grammars share, so that no grammar words them itself: a value with limited
// support, an experimental or a non-standard value, a number where a time was wanted, capital
// letters in a time unit, the first var() and env() of a document, and a comma or slash that
// follows another. Each decides whether its note is shown (quiet declarations say nothing; the
// once-per-document notes count in the run's "..._msgcount" counters, raised only when the note
// would be composed) and hands it to the declaration's reporter. The rows are those of
// data/messages/css-value-notes.msgsrc, the separators' of css-values.msgsrc.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/CheckMessage.h"

class StyleObject;
class StyleValueContext;
struct StyleValueToken;

// Option bits of addLimitedSupportValueNote.
namespace StyleSupportNote {
enum : uint32_t {
    partOfValue = 0x1,  // "The \"x\" part of this value ..."
    limited = 0x2,      // "... has limited support." (else "has limited or no support.")
    gaining = 0x4,      // "... is gaining support but may not yet be widely supported."
    onceOnly = 0x8,     // shown once per document instead of three times
};
}

// Option bits of addExperimentalValueNote and addNonStandardValueNote.
namespace StyleStatusNote {
enum : uint32_t {
    partOfValue = 0x1,
    everyTime = 0x2,  // experimental: no once-per-document limit
};
}

// A value (the token) that browsers support only in part, under the message id the caller
// gives; one counter per id. supportKey names a browser-support note (null: none), extraWord
// follows "value" (null: none). Nothing for a null token or a quiet declaration.
void addLimitedSupportValueNote(StyleObject &declaration, const StyleValueToken *token, int32_t messageId,
                                const wchar_t *supportKey, const wchar_t *extraWord, uint32_t options);
// An experimental value: once per document under its id, unless everyTime or the id is below 1
// (then without an id).
void addExperimentalValueNote(StyleObject &declaration, const StyleValueToken *token, int32_t messageId,
                              const wchar_t *supportKey, uint32_t options);
// A non-standard value; the grammars call it in standards-compliant mode only.
void addNonStandardValueNote(StyleObject &declaration, const StyleValueToken *token, int32_t messageId,
                             uint32_t options);

// A bare number (the token) where a <time> was expected (expectedMask holds StyleValueMask::time
// or timeSecondOption): once per declaration, asking for the unit.
void addMissingTimeUnitNote(StyleObject &declaration, const StyleValueToken *token, uint32_t expectedMask,
                            int32_t messageId);

// A unit matched ignoring case but written with capitals, at [unitBegin, unitEnd) of the value
// the context checks; unit is as it should be written, message its row. Up to three times per
// document for each unit.
void addUnitCapitalsNote(StyleValueContext &context, size_t unitBegin, size_t unitEnd, std::wstring_view unit,
                         CheckMessage message);

// The first var() (once per document) and env() (up to three times) of a document, at the
// function token; at most once per declaration, whose outermost record keeps the mark.
void addVarFunctionNote(StyleObject &declaration, const StyleValueToken &token);
// Always true.
bool addEnvFunctionNote(StyleObject &declaration, const StyleValueToken &token);

// A comma or slash that follows another (token), reported whether or not the declaration is
// quiet: the callers decide when to look for them. messageId -1 for none.
void reportExtraComma(StyleObject &declaration, const StyleValueToken &token, int32_t messageId);
void reportExtraSlash(StyleObject &declaration, const StyleValueToken &token, int32_t messageId);
