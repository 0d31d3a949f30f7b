// The report of a missing token, which names the token the rule lexer finds there.
#include <cwchar>

#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "rules/lang/SourceToken.h"

// Both ways out return false, so a caller can pass the result on as its own failure. With neither
// bit 1 nor bit 2 in reportFlags it leaves before setError, although the token has already been
// read from source.
bool reportMissingToken(StrStoreEx &source, ErrorStore &error, const wchar_t *context, const wchar_t *what,
                        uint32_t code, uint32_t reportFlags)
{
    source.movePos(-1);
    source.skipWhitespace();
    const int64_t at = source.getPos();
    StrStore token;
    getSourceToken(token, nullptr, source, error, 0);

    StrStore excerpt;
    // The start is held at 0 near the beginning: position 50 starts the excerpt at 30, position 12
    // starts it at 0 instead of -8.
    const int64_t from = at < 20 ? 0 : at - 20;
    source.getSubstring(excerpt, from, 41, 0);
    excerpt.keepPrintable();

    StrStore text;
    // Bit 1 is tested first, so it wins when both bits are set.
    if (reportFlags & 1) {
        text.append(textRow(TextRow::programMisplacedOrMissing));
        text.append(what);
        text.append(textRow(TextRow::programWhereToken));
        text.append(token);
        text.append(textRow(TextRow::programTokenFound));
        text.append(context);
        text.append(textRow(TextRow::programAtLocation));
        text.appendLong(static_cast<long>(at));
    } else if (reportFlags & 2) {
        // The excerpt comes from the document and is never read as a format.
        if (context != nullptr && context[0] != 0) {
            // Formatting into a separate store leaves error untouched until the full text goes to
            // setError.
            ErrorStore formatted;
            formatted.setErrorFormat(ErrorStore::problemCode, context, what, nullptr, 0, 0);
            formatted.appendTo(text);
        }
    } else {
        return false;
    }
    text.append(L" (...");
    text.append(excerpt);
    text.append(L"...)");
    error.setError(code, text);
    return false;
}
