#pragma once
// The opening of the grammars "keyword | ...", where the keyword alone is the whole value.
#include <string_view>

#include "css/values/StyleObject.h"

// Takes the value's next token and answers it. When it is the keyword, that is accepted,
// keywordTaken is set and the answer is null, as when no token is left.
inline const StyleValueToken *takeUnlessKeyword(StyleObject &object, std::wstring_view keyword, bool &keywordTaken)
{
    const StyleValueToken *token = object.nextToken();
    keywordTaken = token != nullptr && object.isKeyword(*token, keyword) && object.accept();
    return keywordTaken ? nullptr : token;
}
