// The grammar primitives on the declaration's cursor: keywords, delimiters, punctuation with its
// reports, extra separators and a component given twice.
#include <string>

#include "core/AsciiCase.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleValueNotes.h"

namespace {

// The text against a table's keyword, ASCII case folded, reading the keyword no further than
// the text's length: a table is walked for most values, so its words are not measured first.
bool isTableKeyword(std::wstring_view text, const wchar_t *keyword)
{
    size_t i = 0;
    for (; i < text.size(); ++i)
        if (keyword[i] == 0 || asciiToLower(keyword[i]) != asciiToLower(text[i]))
            return false;
    return keyword[i] == 0;
}

}  // namespace

bool StyleObject::matchKeywordText(std::wstring_view keyword)
{
    const uint64_t saved = getPos();
    const StyleValueToken *token = nextToken();
    if (token == nullptr)
        return false;
    return acceptOrRestore(isKeyword(*token, keyword), saved);
}

bool StyleObject::matchKeywordToken(const StyleObject &owner, const StyleValueToken &keyword)
{
    if (owner.isQuoted(keyword))
        return false;
    return matchKeywordText(owner.tokenText(keyword));
}

bool StyleObject::matchKeywordTable(const wchar_t *const *table)
{
    return matchKeywordTableIndex(table, nullptr);
}

bool StyleObject::matchKeywordTableIndex(const wchar_t *const *table, const wchar_t **matched)
{
    if (matched != nullptr)
        *matched = nullptr;
    if (table == nullptr)
        return false;
    const uint64_t saved = getPos();
    const StyleValueToken *token = nextToken();
    if (token == nullptr)
        return false;
    if (isQuoted(*token))
        return restorePos(saved);
    const std::wstring_view text = tokenText(*token);
    // Most words of a table begin with another letter than the token: those are passed over on
    // their first character.
    const wchar_t first = text.empty() ? 0 : asciiToLower(text[0]);
    for (const wchar_t *const *entry = table; *entry != nullptr && **entry != 0; ++entry) {
        if (asciiToLower(**entry) == first && isTableKeyword(text, *entry)) {
            if (matched != nullptr)
                *matched = *entry;
            return accept();
        }
    }
    return restorePos(saved);
}

bool StyleObject::matchDelimiter(const wchar_t *text, size_t length)
{
    if (matchKeyword(text, length))
        return true;
    if (isReporting()) {
        if (const StyleValueToken *next = peekToken(); next != nullptr) {
            const std::wstring delimiter(text, length);
            report(CheckMessage::cssValueDelimiterExpected, next, {.text1 = delimiter.c_str()});
        }
    }
    return false;
}

bool StyleObject::matchPunctuation(wchar_t c, int options, CheckMessage around, CheckMessage after)
{
    const StyleValueToken *next = peekToken();
    if (next != nullptr && isDelimiter(*next, c)) {
        skipToken();
        return accept();
    }
    if ((options & reportMissing) == 0 || !isReporting())
        return false;
    const StyleValueToken *last = lastToken();
    if (next != nullptr) {
        // A comma is missing between two tokens: at the end of the one before.
        if (c == L',' && last != nullptr) {
            if (!tokenHasLocation(*last))
                return false;
            const LocStore where = tokenEndLocation(*last);
            reportAt(around, where.isValid() ? &where : nullptr);
        } else if (tokenHasLocation(*next)) {
            report(around, next);
        }
    } else if (last != nullptr && tokenHasLocation(*last)) {
        if (c == L':' && isDelimiter(*last, L')'))
            report(after, last, {}, {L"paren"});
        else
            report(after, last);
    }
    return false;
}

bool StyleObject::matchColon(int options)
{
    return matchPunctuation(L':', options, CheckMessage::cssValueColonAround, CheckMessage::cssValueColonAfter);
}

bool StyleObject::matchComma(int options)
{
    if ((options & svgOptional) != 0 && svgAttributeValue()) {
        // The comma is optional between the numbers of an SVG attribute value.
        if (atEnd())
            return false;
        acceptComma();
        return accept();
    }
    if (!matchPunctuation(L',', options, CheckMessage::cssValueCommaAround, CheckMessage::cssValueCommaAfter))
        return false;
    if (isReporting()) {
        for (const StyleValueToken *extra = peekToken(); extra != nullptr && isDelimiter(*extra, L',');
             extra = peekToken()) {
            reportExtraComma(*this, *extra, -1);
            skipToken();
        }
        syncTextPos();
    }
    return true;
}

bool StyleObject::matchLeftParen(int options)
{
    return matchPunctuation(L'(', options, CheckMessage::cssValueLeftParenAround, CheckMessage::cssValueLeftParenAfter);
}

bool StyleObject::matchRightParen(int options)
{
    return matchPunctuation(L')', options, CheckMessage::cssValueRightParenAround,
                            CheckMessage::cssValueRightParenAfter);
}

bool StyleObject::matchSemicolon(int options)
{
    return matchPunctuation(L';', options, CheckMessage::cssValueSemicolonAround, CheckMessage::cssValueSemicolonAfter);
}

bool StyleObject::matchSlash()
{
    const StyleValueToken *next = peekToken();
    if (next == nullptr || !isDelimiter(*next, L'/'))
        return false;
    skipToken();
    if (isReporting()) {
        for (const StyleValueToken *extra = peekToken(); extra != nullptr && isDelimiter(*extra, L'/');
             extra = peekToken()) {
            reportExtraSlash(*this, *extra, -1);
            skipToken();
        }
    }
    return accept();
}

bool StyleObject::matchCommaOrSvgSpace()
{
    if (acceptComma())
        return accept();
    return svgAttributeValue() && !atEnd();
}

void StyleObject::reportDuplicateComponent(const wchar_t *componentName, const wchar_t *earlier)
{
    if (isQuiet())
        return;
    const StyleValueToken *last = lastToken();
    if (last == nullptr)
        return;
    if (earlier != nullptr)
        report(CheckMessage::cssValueDuplicateComponent, last, {.text1 = componentName, .text2 = earlier},
               {L"earlier"});
    else
        report(CheckMessage::cssValueDuplicateComponent, last, {.text1 = componentName}, {L"again"});
}
