#pragma once
// The grammar primitives on the declaration record's cursor: keywords, punctuation and the
// duplicate-component message (StylePrimitives.cpp).
#include "css/values/StyleObject.h"

bool matchKeywordText(StyleObject &object, std::wstring_view keyword);
// The text of a token of owner (this object or another).
bool matchKeywordToken(StyleObject &object, const StyleObject &owner, const StyleValueToken &token);
// A table ended by an empty text.
bool matchKeywordTable(StyleObject &object, const wchar_t *const *table);
bool matchKeywordTableIndex(StyleObject &object, const wchar_t *const *table, const wchar_t **matched);
// A keyword; when it fails at another token while reporting: "Expected 'x' here.".
bool matchDelimiter(StyleObject &object, const wchar_t *text, size_t length);
bool matchColon(StyleObject &object, int options);
bool matchComma(StyleObject &object, int options);
bool matchLeftParen(StyleObject &object, int options);
bool matchRightParen(StyleObject &object, int options);
bool matchSemicolon(StyleObject &object, int options);
bool matchSlash(StyleObject &object);
// A comma, or in an SVG attribute value any other token (put back).
bool matchCommaOrSvgSpace(StyleObject &object);
// "The <name> value was specified earlier ..." at the last token; earlier may be null.
void reportDuplicateComponent(StyleObject &object, const wchar_t *name, const wchar_t *earlier);
inline bool matchKeyword(StyleObject &object, const wchar_t *text, size_t length)
{
    return matchKeywordText(object, std::wstring_view(text, length));
}
inline bool matchCommaQuiet(StyleObject &object)
{
    return matchComma(object, 0);
}
inline bool expectComma(StyleObject &object)
{
    return matchComma(object, StyleObject::reportMissing);
}
inline bool expectCommaSvg(StyleObject &object)
{
    return matchComma(object, StyleObject::reportMissing | StyleObject::svgOptional);
}
