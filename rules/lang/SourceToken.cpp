// A small reader of rule-language tokens: words, numbers, quoted strings and single
// characters, enough for the error reports of located strings.
#include "rules/lang/SourceToken.h"

#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"

bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status,
                    uint32_t)
{
    token.clear();
    uint32_t found = 0;
    auto finish = [&](bool result) {
        if (lexFlags != nullptr)
            *lexFlags = found;
        source.setUserFlags(found);
        return result;
    };
    if (status.isSet())
        return finish(false);
    source.skipWhitespace();
    const wchar_t *start = source.getPosPtr();
    const wchar_t *p = start;
    if (*p == L'"' || *p == L'\'') {
        const wchar_t quote = *p++;
        const wchar_t *content = p;
        while (*p != 0 && *p != quote)
            ++p;
        token.appendRange(content, p - 1);
        if (*p == quote)
            ++p;
        found |= sourceTokenString | (quote == L'"' ? uint32_t{sourceTokenDoubleQuoted} : 0u);
    } else if (isAlphaChar(*p) || *p == L'_') {
        while (std::iswalnum(static_cast<wint_t>(*p)) || *p == L'_')
            ++p;
        token.appendRange(start, p - 1);
    } else if (isDigitChar(*p) || (*p == L'.' && isDigitChar(p[1]))) {
        while (isDigitChar(*p) || *p == L'.')
            ++p;
        token.appendRange(start, p - 1);
    } else if (*p != 0) {
        token.appendChar(*p++);
    }
    source.setPosPtr(p);
    source.skipWhitespace();
    if (*source.getPosPtr() == 0)
        found |= sourceTokenLast;
    return finish(true);
}
