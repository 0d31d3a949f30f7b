// The grammar primitives on the declaration's cursor: keywords, delimiters, punctuation with its
// reports, extra separators and a component given twice.
#include <string>

#include "core/AsciiCase.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"

// Each primitive tests the token at the declaration's cursor and answers whether it was accepted,
// so that a grammar can try one alternative after another. The keyword matchers take the token
// first and go back to a saved position on a mismatch, while the punctuation matchers peek and
// move on a match. Colon, comma, parentheses and semicolon share matchPunctuation, which also
// places the report for a missing character. Comma and slash go on to consume repeated separators
// while reporting. The cursor and the reporting state live in the StyleObject; nothing is kept
// here between calls.
static bool matchPunctuation(StyleObject &object, wchar_t c, int options, CheckMessage around, CheckMessage after);

namespace {

// The text against a table's keyword, ASCII case folded, reading the keyword no further than
// the text's length: a table is walked for most values, so its words are not measured first.
bool isTableKeyword(std::wstring_view text, const wchar_t *keyword)
{
    // Declared outside the loop because the final test needs the place where the text ended.
    size_t i = 0;
    // The test for the keyword's terminator comes first and ends the walk when the text is longer:
    // "autos" against "auto" fails at index 4 without reading past the zero.
    for (; i < text.size(); ++i)
        if (keyword[i] == 0 || asciiToLower(keyword[i]) != asciiToLower(text[i]))
            return false;
    // A prefix is no match: "auto" against "auto-fill" passes all four letters, then finds '-'
    // here instead of the terminator.
    return keyword[i] == 0;
}

}  // namespace

// The position is saved before nextToken moves on, so a mismatch puts the token back for the
// caller's next alternative.
bool matchKeywordText(StyleObject &object, std::wstring_view keyword)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    return object.acceptOrRestore(object.isKeyword(*token, keyword), saved);
}

// Two records are in play: the keyword's quoting and text are read from owner, to which the token
// belongs, while the comparison runs at object's cursor. A quoted keyword token fails before that
// cursor is touched.
bool matchKeywordToken(StyleObject &object, const StyleObject &owner, const StyleValueToken &keyword)
{
    if (owner.isQuoted(keyword))
        return false;
    return matchKeywordText(object, owner.tokenText(keyword));
}

bool matchKeywordTable(StyleObject &object, const wchar_t *const *table)
{
    return matchKeywordTableIndex(object, table, nullptr);
}

// The first entry in table order that equals the next token wins. matched receives the table's own
// pointer, not the token's text, so the caller gets the table's spelling whatever case the value
// used.
bool matchKeywordTableIndex(StyleObject &object, const wchar_t *const *table, const wchar_t **matched)
{
    // Cleared ahead of every return, so a caller that reads it after a failure finds null and not
    // an earlier result.
    if (matched != nullptr)
        *matched = nullptr;
    if (table == nullptr)
        return false;
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // A quoted string is not a keyword even when its text equals an entry, so the token is put
    // back.
    if (object.isQuoted(*token))
        return object.restorePos(saved);
    const std::wstring_view text = object.tokenText(*token);
    // Most words of a table begin with another letter than the token: those are passed over on
    // their first character.
    const wchar_t first = text.empty() ? 0 : asciiToLower(text[0]);
    // Either a null pointer or an empty text ends the table, and the pointer is tested before it
    // is read. An empty token text has 0 as its first character, which no entry reached here can
    // have, so it matches nothing.
    for (const wchar_t *const *entry = table; *entry != nullptr && **entry != 0; ++entry) {
        if (asciiToLower(**entry) == first && isTableKeyword(text, *entry)) {
            if (matched != nullptr)
                *matched = *entry;
            return object.accept();
        }
    }
    return object.restorePos(saved);
}

// The text is matched as a keyword token. The report looks at the next token after the failed
// match, and at the end of the value there is none, so the failure stays silent there.
bool matchDelimiter(StyleObject &object, const wchar_t *text, size_t length)
{
    if (matchKeyword(object, text, length))
        return true;
    if (object.isReporting()) {
        if (const StyleValueToken *next = object.peekToken(); next != nullptr) {
            // The text comes with a length and need not end in a zero, but the message takes a C
            // string; the copy supplies the terminator and lives until report returns.
            const std::wstring delimiter(text, length);
            object.report(CheckMessage::cssValueDelimiterExpected, next, {.text1 = delimiter.c_str()});
        }
    }
    return false;
}

static bool matchPunctuation(StyleObject &object, wchar_t c, int options, CheckMessage around, CheckMessage after)
{
    const StyleValueToken *next = object.peekToken();
    if (next != nullptr && object.isDelimiter(*next, c)) {
        object.skipToken();
        return object.accept();
    }
    // Without reportMissing a mismatch is a plain false, which lets callers probe for optional
    // punctuation through the same path.
    if ((options & StyleObject::reportMissing) == 0 || !object.isReporting())
        return false;
    const StyleValueToken *last = object.lastToken();
    if (next != nullptr) {
        // A comma is missing between two tokens: at the end of the one before.
        if (c == L',' && last != nullptr) {
            // A comma whose preceding token has no location is not reported at all; the report
            // does not fall back to the following token.
            if (!tokenHasLocation(object, *last))
                return false;
            // An end location that is not valid is passed on as null. The pointer otherwise refers
            // to this local, so it holds for the call alone.
            const LocStore where = object.tokenEndLocation(*last);
            object.reportAt(around, where.isValid() ? &where : nullptr);
        } else if (tokenHasLocation(object, *next)) {
            object.report(around, next);
        }
    } else if (last != nullptr && tokenHasLocation(object, *last)) {
        // At the end of the value, a colon missing after ")" selects the "paren" variant of the
        // message; other last tokens get the plain one.
        if (c == L':' && object.isDelimiter(*last, L')'))
            object.report(after, last, {}, {L"paren"});
        else
            object.report(after, last);
    }
    return false;
}

bool matchColon(StyleObject &object, int options)
{
    return matchPunctuation(object, L':', options, CheckMessage::cssValueColonAround, CheckMessage::cssValueColonAfter);
}

bool matchComma(StyleObject &object, int options)
{
    // In this branch "10 20" and "10,20" both succeed. At the end of the value it fails without a
    // report, even when reportMissing is also set.
    if ((options & StyleObject::svgOptional) != 0 && svgAttributeValue(object)) {
        // The comma is optional between the numbers of an SVG attribute value.
        if (object.atEnd())
            return false;
        // The result is ignored on purpose: with or without a comma, a token follows and the
        // separator counts as matched.
        object.acceptComma();
        return object.accept();
    }
    if (!matchPunctuation(object, L',', options, CheckMessage::cssValueCommaAround, CheckMessage::cssValueCommaAfter))
        return false;
    if (object.isReporting()) {
        // For "a,,b" the second comma is reported and skipped, leaving the cursor at b. When not
        // reporting it stays in place, and the caller's next matcher meets it.
        for (const StyleValueToken *extra = object.peekToken(); extra != nullptr && object.isDelimiter(*extra, L',');
             extra = object.peekToken()) {
            reportExtraComma(object, *extra, -1);
            object.skipToken();
        }
        // The accept inside matchPunctuation ran before the extra commas were skipped, so the text
        // position has to catch up. matchSlash needs no such call because it accepts after its
        // loop.
        object.syncTextPos();
    }
    return true;
}

bool matchLeftParen(StyleObject &object, int options)
{
    return matchPunctuation(object, L'(', options, CheckMessage::cssValueLeftParenAround,
                            CheckMessage::cssValueLeftParenAfter);
}

bool matchRightParen(StyleObject &object, int options)
{
    return matchPunctuation(object, L')', options, CheckMessage::cssValueRightParenAround,
                            CheckMessage::cssValueRightParenAfter);
}

bool matchSemicolon(StyleObject &object, int options)
{
    return matchPunctuation(object, L';', options, CheckMessage::cssValueSemicolonAround,
                            CheckMessage::cssValueSemicolonAfter);
}

// A missing slash is never reported here, hence no options; extra ones are, as in "a//b", where
// the cursor ends at b.
bool matchSlash(StyleObject &object)
{
    const StyleValueToken *next = object.peekToken();
    if (next == nullptr || !object.isDelimiter(*next, L'/'))
        return false;
    object.skipToken();
    if (object.isReporting()) {
        for (const StyleValueToken *extra = object.peekToken(); extra != nullptr && object.isDelimiter(*extra, L'/');
             extra = object.peekToken()) {
            reportExtraSlash(object, *extra, -1);
            object.skipToken();
        }
    }
    return object.accept();
}

// True does not mean that the cursor moved: in an SVG attribute value a following token other than
// a comma also succeeds and is left for the caller to match. At the end of the value, or without a
// comma elsewhere, it fails.
bool matchCommaOrSvgSpace(StyleObject &object)
{
    if (object.acceptComma())
        return object.accept();
    return svgAttributeValue(object) && !object.atEnd();
}

// The report goes to the last token, so the call belongs after the repeated component has been
// taken. A null earlier selects the "again" variant, which has no second text.
void reportDuplicateComponent(StyleObject &object, const wchar_t *componentName, const wchar_t *earlier)
{
    if (object.isQuiet())
        return;
    const StyleValueToken *last = object.lastToken();
    if (last == nullptr)
        return;
    if (earlier != nullptr)
        object.report(CheckMessage::cssValueDuplicateComponent, last, {.text1 = componentName, .text2 = earlier},
                      {L"earlier"});
    else
        object.report(CheckMessage::cssValueDuplicateComponent, last, {.text1 = componentName}, {L"again"});
}
