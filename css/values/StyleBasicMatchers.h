#pragma once
// The small matchers of the basic value types that the property and function grammars share:
// angles, colours, the colour interpolation method, identifiers of every kind, decibels,
// declarations inside a condition, <declaration-value> and a matcher that takes the rest of a
// value unchecked. Each follows the primitives' contract: on success the tokens stay consumed
// and the text's read position follows the cursor; on failure the cursor is back where it was
// (matchDeclarationValue alone leaves it where its scan stopped). Messages only while reporting.
#include <cstdint>
#include <string_view>

#include "core/AsciiCase.h"

class StyleObject;
struct StyleValueToken;

// Options of the matchers that take them.
namespace StyleMatchOption {
enum : int {
    refuseQueryWords = 0x1,     // matchIdentEx: also "and", "not", "only", "or", "layer";
                                // matchCustomIdentEx: also "none", "and", "not", "or"
    refuseBareDashes = 0x1,     // matchDashedIdentEx: "--" alone fails
    queueDeclaration = 0x1,     // matchDeclaration: the declaration is queued for a full check
    takeSemicolon = 0x2,        // matchDeclaration: the ';' that ends it is consumed
    stopAtSemicolon = 0x1,      // matchDeclarationValue: a top-level ';' ends the value
    ownValueOnly = 0x4,         // matchDeclarationValue: of the function notations only url(), var()
                                // and env() are checked (a custom property's own value)
    spaceAfterParenSeen = 0x1,  // checkFunctionNameSpace: the '(' already follows the name
};
}

// The text is the table's word, ASCII case folded. The word is read no further than the text's
// length: tables are walked for most values, so their words are not measured first. Empty text
// is no word.
inline bool equalsTableWord(std::wstring_view text, const wchar_t *word)
{
    if (text.empty())
        return false;
    size_t i = 0;
    for (; i < text.size(); ++i)
        if (word[i] == 0 || asciiToLower(word[i]) != asciiToLower(text[i]))
            return false;
    return word[i] == 0;
}

// ---- Thin wrappers over the value-type checker and the keyword tables ----
bool matchAngle(StyleObject &object);
bool matchAngleOrNumber(StyleObject &object);
bool matchAnglePercentage(StyleObject &object);
bool matchImage(StyleObject &object);
bool matchAnyInteger(StyleObject &object);
bool matchInteger(StyleObject &object);          // negative values reported
bool matchPositiveInteger(StyleObject &object);  // negative values and zero reported
bool matchLength(StyleObject &object);
bool matchNonNegativeLength(StyleObject &object);
bool matchLengthPercentage(StyleObject &object);
bool matchNonNegativeLengthPercentage(StyleObject &object);
bool matchLineStyle(StyleObject &object);
// "thin", "medium", "thick", else a non-negative <length>.
bool matchLineWidth(StyleObject &object);
bool matchFontTechColor(StyleObject &object);

// ---- Colours ----
// A <color>; failing that, var(), env() or a custom function in a declaration of
// override-colors or of a plain declaration whose name ends with "color".
bool matchColor(StyleObject &object);
// The second half of matchColor: the var(), env() or custom function that may stand for it.
bool matchColorVariable(StyleObject &object);
// "in" and a colour space, with the hue method only after a polar space.
bool matchColorInterpolationMethod(StyleObject &object);

// ---- Identifiers ----
bool matchIdent(StyleObject &object);
bool matchIdentEx(StyleObject &object, int options);
// For a token the caller holds: true when it is an identifier; otherwise, while reporting and
// with places, "Bad CSS identifier" and still true, so that the caller goes on.
bool checkIdentToken(StyleObject &object, const StyleValueToken &token);
// A <custom-ident> less the words the declaration's property reserves; ident(...) stands in.
bool matchCustomIdent(StyleObject &object);
bool matchCustomIdentEx(StyleObject &object, int options);
bool matchDashedIdent(StyleObject &object);
bool matchDashedIdentEx(StyleObject &object, int options);
// A <dashed-ident> other than "--".
bool matchCustomPropertyName(StyleObject &object);

// ---- Function tokens ----
// The next token is the notation name(...) (name in any case, no prefix): checked by the function
// dispatcher and taken. A name followed by a separate "(" gets the whitespace report.
bool matchFunctionToken(StyleObject &object, std::wstring_view name);
// The whitespace report for a token that is the function name and stands before a "(".
void checkFunctionNameSpace(StyleObject &object, const StyleValueToken &token, std::wstring_view name, int options);

// ---- Others ----
// A number with the unit "dB" (case-sensitive) in one token.
bool matchDecibel(StyleObject &object);
// name ':' value inside a condition.
bool matchDeclaration(StyleObject &object, int options);
// The grammar of <declaration-value>: balanced brackets, no '!', no top-level ';'.
bool matchDeclarationValue(StyleObject &object, int options);
// Always true: the rest of the value is taken unchecked.
bool skipValue(StyleObject &object);
