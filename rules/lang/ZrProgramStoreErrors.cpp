// ZrProgramStore: error reports and the source excerpts that end them.
#include "rules/lang/ZrProgramStore.h"

#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/lang/SourceToken.h"

namespace {

// The status's text without its number.
void rawErrorText(const ErrorStore &error, StrStore &out)
{
    error.getText(out);
    // A problemCode text is returned whole, so a ": " inside it is not taken for the end of a
    // number.
    if (error.getCode() == ErrorStore::problemCode)
        return;
    // Cuts through the first ": " and no further, so "12: bad: x" leaves "bad: x"; a text without
    // one stays as it is.
    const int64_t colon = out.find(L": ");
    if (colon >= 0)
        out.chopLeft(colon + 2);
}

}  // namespace

// position counts consumed tokens, so the last one is at position - 1: position 3 of 10 gives
// token 2. A position past the end gives the last token, and position 0 falls back to token 0.
// setErrorPosition relies on this when it sets position to index + 1.
const ProgramTokenClass *ZrProgramStore::lastConsumedToken() const
{
    if (count == 0)
        return nullptr;
    const uint64_t consumed = position < count ? position : count;
    return getToken(consumed == 0 ? 0 : consumed - 1);
}

// Adds nothing, not even the wrapper, when source or token is null. addSourceToError searches for
// these same wrapper strings, so both places must change together.
void ZrProgramStore::appendExcerptOf(StrStore &text, const ProgramTokenClass *token, bool wrap) const
{
    if (source == nullptr || token == nullptr)
        return;
    // A string literal's excerpt takes in its quotes.
    const int64_t length = static_cast<int64_t>(token->length()) + (token->isStringLiteral() ? 2 : 0);
    if (wrap)
        text.append(L" (source: ...");
    appendSourceExcerpt(text, *source, static_cast<int64_t>(token->getSourceOffset()), length);
    if (wrap)
        text.append(L"...)");
}

void ZrProgramStore::getSourceExcerpt(StrStore &text, const ProgramTokenClass *token, bool wrap) const
{
    text.clear();
    appendExcerptOf(text, token != nullptr ? token : lastConsumedToken(), wrap);
}

// In messageMode the message is put together from text rows around the argument, the next token
// and the text; otherwise the text is a template for "%s". Either way the excerpt shows the token
// from peekToken, or the last consumed one when that is null.
void ZrProgramStore::reportTokenError(uint32_t number, const wchar_t *text, const wchar_t *argument, int mode)
{
    if (status == nullptr)
        return;
    const ProgramTokenClass *token = peekToken();
    StrStore message;
    if (mode == messageMode) {
        message.append(textRow(TextRow::programMisplacedOrMissing));
        if (argument != nullptr)
            message.append(argument);
        message.append(textRow(TextRow::programWhereToken));
        if (token != nullptr)
            message.append(*token);
        else
            message.append(L"(na)");
        message.append(textRow(TextRow::programTokenFound));
        if (text != nullptr)
            message.append(text);
    } else {
        // Only "%s" is replaced: a percent sign in the argument or the excerpt stays as it is.
        for (const wchar_t *p = text != nullptr ? text : L""; *p != 0; p++) {
            // At the last character p[1] is the terminating zero, so a trailing '%' is copied as
            // it is. With a null argument "%s" stays in the message.
            if (p[0] == L'%' && p[1] == L's' && argument != nullptr) {
                message.append(argument);
                // Steps over the 's' as well: "a%sb" with the argument X gives "aXb".
                p++;
            } else {
                message.appendChar(*p);
            }
        }
    }
    StrStore excerpt;
    getSourceExcerpt(excerpt, token, true);
    message.append(excerpt);
    status->setError(number, message);
}

void ZrProgramStore::setError(ErrorStore *target, uint32_t number, const wchar_t *text) const
{
    if (target == nullptr)
        return;
    StrStore message(text != nullptr ? text : L"");
    appendExcerptOf(message, lastConsumedToken(), true);
    target->setError(number, message);
}

void ZrProgramStore::reportError(uint32_t number, const wchar_t *text)
{
    setError(status, number, text);
}

void ZrProgramStore::reportErrorText(uint32_t number, const StrStore &text)
{
    setError(status, number, text.getString());
}

void ZrProgramStore::addSourceToError()
{
    if (status == nullptr || !status->isSet())
        return;
    StrStore text;
    rawErrorText(*status, text);
    // Both wrapper marks present means that an excerpt was added before; a second call therefore
    // leaves the text alone.
    if (text.contains(L" (source: ...") && text.contains(L"...)"))
        return;
    appendExcerptOf(text, lastConsumedToken(), true);
    status->setError(status->getCode(), text);
}

// The null result lets a caller report the error and return in one statement.
ProgramTokenClass *ZrProgramStore::setNoMoreTokensError()
{
    if (status != nullptr)
        status->setError(MessageId::noMoreTokensError, textRow(TextRow::programNoMoreTokens));
    return nullptr;
}

void ZrProgramStore::raiseNoMoreTokens()
{
    setNoMoreTokensError();
    // This fixed text goes into the exception when there is no status to read from; the throw
    // happens in either case.
    StrStore text(L"2013101802");
    if (status != nullptr)
        status->getText(text);
    throw ZrPrgStore_NoMoreTokens_Exception(text.getString());
}

// Both ends are inclusive token indices. An index at or beyond count, or a missing source, leaves
// the text empty.
void ZrProgramStore::getSourceRange(StrStore &text, uint64_t first, uint64_t last) const
{
    text.clear();
    if (source == nullptr || first >= count || last >= count)
        return;
    const ProgramTokenClass *from = tokens->getAt(first);
    const ProgramTokenClass *to = tokens->getAt(last);
    const int64_t start = static_cast<int64_t>(from->getSourceOffset());
    // A string literal's offset is that of its opening quote, so its range takes in both quotes.
    const int64_t end = static_cast<int64_t>(to->getSourceOffset() + to->length()) + (to->isStringLiteral() ? 2 : 0);
    if (end > start)
        source->getSubstring(text, start, end - start, 0);
}

// Searches back from the last consumed token for the nearest marker and starts right after it.
// With the marker at 4 and position 7, last is 6 and the loop stops at i = 5, giving tokens 5 to
// 6. If there is no marker, the range starts at token 1.
void ZrProgramStore::getVariableSourceText(StrStore &text) const
{
    text.clear();
    if (position == 0 || count == 0)
        return;
    const uint64_t last = (position < count ? position : count) - 1;
    uint64_t first = 1;
    for (uint64_t i = last + 1; i > 0; i--) {
        if (tokens->getAt(i - 1)->getKind() == tkVariableMarker) {
            first = i;
            break;
        }
    }
    getSourceRange(text, first, last);
}
