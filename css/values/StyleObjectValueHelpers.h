#pragma once
// The value helpers of the declaration record: value notes, keyword suggestions, token queries
// and the setup of function arguments (StyleObjectValueHelpers.cpp).
#include "css/values/StyleObject.h"

// Value notes are the deferred notes. Flags: 1 clear the list first; 2 a 325 or 366 is not
// added beside a 333 (the answer is still true); 2 and 4 together otherwise clear first.
bool addValueNote(StyleObject &object, int32_t number, const StrStoreEx *text, int64_t extra, int flags);
bool hasValueNote(const StyleObject &object, int32_t number);
// Null when out of range.
const wchar_t *getValueNoteText(const StyleObject &object, size_t index);
// When reporting: the first unquoted keyword `wrong` gets "Should this be \"right\" instead
// of \"wrong\"?" as the message given.
void suggestKeyword(StyleObject &object, const wchar_t *wrong, const wchar_t *right,
                    CheckMessage message = CheckMessage::cssSuggestKeyword);
// Takes the run of tokens that are exactly the unquoted character, reporting each while
// reporting (false when quiet and one was found); the cursor ends one token back.
bool checkExtraCharacter(StyleObject &object, wchar_t c);
bool hasIdentToken(StyleObject &object);
// The function notation of that name (a vendor prefix allowed); its place into where.
bool hasFunctionToken(StyleObject &object, std::wstring_view name, LocStore *where);
// Names ended by a null.
bool hasFunctionTokenIn(StyleObject &object, const wchar_t *const *names, LocStore *where);
bool hasDashedFunctionToken(StyleObject &object);
// [a, b) and [c, d) hold pairwise the same tokens (text and quoting).
bool tokenRangesEqual(StyleObject &object, uint64_t a, uint64_t b, uint64_t c, uint64_t d);
// A comma taken; else true only while the run checks an attribute's CSS value.
bool acceptListComma(StyleObject &object);
// Only while the run checks an attribute's CSS value: a comma taken.
bool acceptAttributeListComma(StyleObject &object);
// name(arguments) with the arguments starting at argumentsAt: the name becomes the function
// name and the value the arguments, which are tokenised; false when the arguments begin less
// than two characters after the start.
bool setFunctionParts(StyleObject &object, const StrStoreEx &text, size_t argumentsAt);
inline void removeLineClampNote(StyleObject &object)
{
    object.removeValueNote(384);
}
// The at-rule name of the declaration's block: flag 1 puts "@" in front of a name, flag 2 gives
// a name only for @font-face, flag 4 takes the effective block.
StrStore &getAtRuleContextName(StrStore &out, const StyleObject &declaration, int flags);
// The text is one url() notation.
bool isStyleUrlValue(const StyleObject &declaration, std::wstring_view text);
