// ZrProgramStore: reading, accepting, expecting and skipping tokens at the cursor.
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/lang/ZrProgramStore.h"

// Reads the token list through one cursor, position, for the code that evaluates a program. Accept
// methods take a token that fits and otherwise leave the cursor where it was; expect methods also
// report the miss; skip methods move past statements, blocks and argument lists. Methods built on
// nextToken set an error at the end of the program, while those built on peekToken just answer no.
// Several do nothing once the status holds an error, so the first error is the one that is kept.
ProgramTokenClass *ZrProgramStore::nextToken()
{
    if (position >= count)
        return setNoMoreTokensError();
    return tokens->getAt(position++);
}

bool ZrProgramStore::nextTokenText(StrStore &text)
{
    ProgramTokenClass *token = nextToken();
    if (token == nullptr) {
        text.clear();
        return false;
    }
    text.assign(*token);
    return true;
}

void ZrProgramStore::prefetchTokens(uint64_t limit) const
{
    if (tokens == nullptr)
        return;
    if (block != nullptr) {
        // The list and the first tokens' slots start the block, the tokens follow every slot:
        // the slots of the later tokens are not what a run reads first.
        const uint64_t n = count < limit ? count : limit;
        // No more than limit tokens are asked for. Sub-tokens stand between the packed tokens, so
        // the first n objects may cover fewer than n slots; for a hint that is enough.
        const char *const slotsEnd = reinterpret_cast<const char *>(tokens->slots() + n);
        const char *const first = reinterpret_cast<const char *>(packedTokens);
        const char *const end = block + blockBytes;
        const char *tokensEnd = reinterpret_cast<const char *>(packedTokens + n);
        // Empty slots have no object, so there can be fewer objects than n; the range is cut at
        // the end of the block.
        if (tokensEnd > end)
            tokensEnd = end;
        const char *at = block;
        for (; at < slotsEnd && at < first; at += 64)
            __builtin_prefetch(at);
        // On from the line after the last one asked for, or from the first token's line.
        const char *const firstLine = first - (reinterpret_cast<uintptr_t>(first) & 63);
        if (at < firstLine)
            at = firstLine;
        // The same lines, four a round: each program run asks for a dozen.
        for (; at + 192 < tokensEnd; at += 256) {
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
            __builtin_prefetch(at + 128);
            __builtin_prefetch(at + 192);
        }
        for (; at < tokensEnd; at += 64)
            __builtin_prefetch(at);
        return;
    }
    // Without a block pointer, as in a view made by attach, each token is reached through its
    // slot.
    ProgramTokenClass *const *slots = tokens->slots();
    const uint64_t n = count < limit ? count : limit;
    for (uint64_t i = 0; i < n; i++) {
        const char *token = reinterpret_cast<const char *>(slots[i]);
        // Asks for two lines per token. A prefetch is only a hint and does not fault, so a null
        // slot needs no test.
        __builtin_prefetch(token);
        __builtin_prefetch(token + 64);
    }
}

ProgramTokenClass *ZrProgramStore::nextLiveToken(uint64_t index, uint64_t *found) const
{
    // The list's own length is the bound, not count, which is refreshed separately from the list.
    // found is written only when a token is returned.
    const uint64_t n = tokens != nullptr ? tokens->getCount() : 0;
    for (uint64_t i = index + 1; i < n; i++) {
        if (ProgramTokenClass *token = tokens->getAt(i)) {
            if (found != nullptr)
                *found = i;
            return token;
        }
    }
    return nullptr;
}

ProgramTokenClass *ZrProgramStore::previousLiveToken(uint64_t index, uint64_t *found) const
{
    const uint64_t n = tokens != nullptr ? tokens->getCount() : 0;
    // i stands one past the slot being read, so the unsigned index never drops below zero. Index 3
    // looks at 2, 1 and 0; an index beyond the list starts at its last slot; index 0 finds
    // nothing.
    for (uint64_t i = index < n ? index : n; i > 0; i--) {
        if (ProgramTokenClass *token = tokens->getAt(i - 1)) {
            if (found != nullptr)
                *found = i - 1;
            return token;
        }
    }
    return nullptr;
}

bool ZrProgramStore::isKindAt(uint64_t index, int32_t kind) const
{
    // An index past the end and an empty slot both answer false, without an error.
    const ProgramTokenClass *token = getToken(index);
    return token != nullptr && token->getKind() == kind;
}

bool ZrProgramStore::isNextKind(int32_t kind) const
{
    return isKindAt(position, kind);
}

bool ZrProgramStore::isNextBinaryOperator() const
{
    const ProgramTokenClass *token = peekToken();
    return token != nullptr && token->isBinaryOperator();
}

// ---- Optional tokens -----------------------------------------------------------------------

bool ZrProgramStore::acceptComma()
{
    // Peeks, so a missing comma at the end of the program is no error, unlike the missing ')' in
    // acceptRightParenthesis.
    const ProgramTokenClass *token = peekToken();
    if (token == nullptr || !token->isComma())
        return false;
    position++;
    return true;
}

bool ZrProgramStore::acceptRightParenthesis()
{
    // nextToken has already moved the cursor, so a token that does not fit is given back with
    // backUp. At the end nothing was consumed and nothing is given back, but the error is set.
    const ProgramTokenClass *token = nextToken();
    if (token == nullptr)
        return false;
    if (token->isRightParenthesis())
        return true;
    backUp();
    return false;
}

void ZrProgramStore::skipRightParenthesis()
{
    if (hasError())
        return;
    const ProgramTokenClass *token = nextToken();
    if (token != nullptr && !token->isRightParenthesis())
        backUp();
}

bool ZrProgramStore::acceptKind(int32_t kind)
{
    // With an error pending nothing is consumed, even if the kind would fit.
    if (hasError())
        return false;
    const ProgramTokenClass *token = nextToken();
    if (token == nullptr)
        return false;
    if (token->getKind() == kind)
        return true;
    backUp();
    return false;
}

bool ZrProgramStore::acceptEitherKind(int32_t *kindOut, int32_t first, int32_t second)
{
    if (hasError())
        return false;
    const ProgramTokenClass *token = peekToken();
    if (token == nullptr)
        return false;
    const int32_t kind = token->getKind();
    if (kind != first && kind != second)
        return false;
    position++;
    // kindOut may be null, and it is left untouched when neither kind fits.
    if (kindOut != nullptr)
        *kindOut = kind;
    return true;
}

bool ZrProgramStore::acceptVariableMarker()
{
    try {
        const ProgramTokenClass *token = nextToken();
        if (token == nullptr)
            return false;
        if (token->isVariableMarker())
            return true;
        backUp();
        return false;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::acceptVariableMarkerFault, e);
    }
}

ProgramTokenClass *ZrProgramStore::acceptTokenWithFlag(uint32_t mask)
{
    ProgramTokenClass *token = peekToken();
    if (token == nullptr || !token->hasFlag(mask))
        return nullptr;
    position++;
    return token;
}

ProgramTokenClass *ZrProgramStore::acceptCallOrMemberCallAt()
{
    ProgramTokenClass *token = peekToken();
    if (token == nullptr)
        return nullptr;
    if (token->isLeftParenthesis()) {
        position++;
        return token;
    }
    if (!token->isMemberDot())
        return nullptr;
    // Looks past the dot before consuming anything, so a dot that is not followed by a call stays
    // for other code to read. With the dot at 5 and the name at 6, the cursor ends at 7 and the
    // name is returned.
    ProgramTokenClass *name = getToken(position + 1);
    if (name == nullptr || !name->isCall())
        return nullptr;
    position += 2;
    return name;
}

// ---- Expected tokens -------------------------------------------------------------------------

bool ZrProgramStore::expectToken(bool (ProgramTokenClass::*fits)() const, uint32_t number, const wchar_t *what,
                                 const wchar_t *context)
{
    // Callers also get here because an error was already set; leaving now keeps that first error
    // from being overwritten.
    if (hasError())
        return false;
    const ProgramTokenClass *token = nextToken();
    if (token != nullptr) {
        if ((token->*fits)())
            return true;
        // The report speaks of the token at the cursor, so the misfit is put back first.
        backUp();
    }
    // At the end this replaces the no-more-tokens error that nextToken set.
    reportTokenError(number, context, what, messageMode);
    return false;
}

// The inline test compared the kind only; expectToken tests once more with isComma and still takes
// a token that passes, and reports otherwise.
bool ZrProgramStore::expectCommaAfterMiss(const wchar_t *context)
{
    return expectToken(&ProgramTokenClass::isComma, MessageId::missingCommaError, textRow(TextRow::programTokenComma),
                       context);
}

bool ZrProgramStore::expectLeftParenthesisAfterMiss(const wchar_t *context)
{
    return expectToken(&ProgramTokenClass::isLeftParenthesis, MessageId::missingLeftParenthesisError,
                       textRow(TextRow::programTokenLeftParenthesis), context);
}

bool ZrProgramStore::expectRightParenthesisAfterMiss(const wchar_t *context)
{
    return expectToken(&ProgramTokenClass::isRightParenthesis, MessageId::missingRightParenthesisError,
                       textRow(TextRow::programTokenRightParenthesis), context);
}

// Unlike the comma and the parentheses, this has no inline test before it and goes straight to
// expectToken.
bool ZrProgramStore::expectSemicolon(const wchar_t *context)
{
    return expectToken(&ProgramTokenClass::isSemicolon, MessageId::missingSemicolonError,
                       textRow(TextRow::programTokenSemicolon), context);
}

bool ZrProgramStore::expectEndBracket(const wchar_t *context)
{
    return expectToken(&ProgramTokenClass::isRightBracket, MessageId::missingEndBracketError,
                       textRow(TextRow::programTokenEndBracket), context);
}

// ---- Skipping ------------------------------------------------------------------------------

void ZrProgramStore::skipStatementOrBlock()
{
    if (hasError())
        return;
    ProgramTokenClass *token = nextToken();
    if (token == nullptr)
        return;
    if (token->isLeftBrace() && token->hasTarget()) {
        // The target is the index of the closing '}', so a '{' at 10 with target 25 continues at
        // 26. A block that ends the program gives count, which setPosition still allows.
        setPosition(static_cast<uint64_t>(token->getIntValue()) + 1);
        return;
    }
    skipStatement(token);
}

// The caller has already consumed first, so the cursor stands behind it. Reading goes on up to and
// with the ';' that ends the statement.
void ZrProgramStore::skipStatement(ProgramTokenClass *first)
{
    try {
        if (first == nullptr)
            return;
        if (first->isStringLiteral()) {
            reportTokenError(MessageId::stringStatementError, textRow(TextRow::programBlockExpected),
                             first->getString(), formatMode);
            return;
        }
        int64_t depth = 0;
        const ProgramTokenClass *token = first;
        for (;;) {
            // A ';' inside parentheses does not end the statement. In "f ( a ; b ) ;" depth is 1
            // at the first ';', which is passed over, and 0 at the last, which ends it. An extra
            // ')' leaves depth at 0.
            if (token->isLeftParenthesis()) {
                depth++;
            } else if (token->isRightParenthesis()) {
                if (depth > 0)
                    depth--;
            } else if (token->isSemicolon() && depth == 0) {
                return;
            }
            // Tested after the current token was looked at, so a ';' that is the program's last
            // token still counts as the end.
            if (position >= count)
                break;
            token = tokens->getAt(position++);
        }
        StrStore text(textRow(TextRow::programUnendedSkippedStatement));
        // The message ends with the number of parentheses still open, which tells a missing ')'
        // from a missing ';'.
        text.appendLong(static_cast<long>(depth));
        reportErrorText(MessageId::unendedStatementError, text);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::skipStatementFault, e);
    }
}

void ZrProgramStore::skipParenthesised()
{
    if (hasError())
        return;
    const ProgramTokenClass *token = nextToken();
    if (token == nullptr)
        return;
    // Anything but a '(' is put back, so the call has no effect when there is nothing in
    // parentheses to skip.
    if (!token->isLeftParenthesis())
        backUp();
    else if (token->hasTarget())
        setPosition(static_cast<uint64_t>(token->getIntValue()) + 1);
}

ProgramTokenClass *ZrProgramStore::skipBlock(wchar_t close, wchar_t open)
{
    try {
        // Starts at 1 for the bracket the caller consumed. In "a { b } }" depth goes to 2, 1 and
        // 0, and the last '}' is returned with the cursor behind it.
        int64_t depth = 1;
        while (position < count) {
            ProgramTokenClass *token = tokens->getAt(position++);
            // Brackets are recognised by their single character, so a string literal holding just
            // "}" must be left out of the count.
            if (token->isStringLiteral() || token->length() != 1)
                continue;
            const wchar_t c = token->getString()[0];
            if (c == close) {
                if (--depth == 0)
                    return token;
            } else if (c == open) {
                depth++;
            }
        }
        StrStore text(textRow(TextRow::programUnendedSkippedBlock));
        text.appendChar(close);
        text.appendChar(L'\'');
        reportErrorText(MessageId::unendedBlockError, text);
        return nullptr;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::skipBlockFault, e);
    }
}

ProgramTokenClass *ZrProgramStore::skipArgumentList()
{
    int64_t depth = 1;
    while (position < count) {
        ProgramTokenClass *token = tokens->getAt(position++);
        // Where the '(' was removed, its ')' is still in the list, so the token with the flag
        // counts as the opening one. Without that, the inner call's ')' would be taken for the end
        // of the outer list.
        if (token->isLeftParenthesis() || token->hasFlag(ProgramTokenClass::openRemovedFlag)) {
            depth++;
        } else if (token->isRightParenthesis() && --depth == 0) {
            return token;
        }
    }
    reportErrorText(MessageId::unendedBlockError, StrStore(textRow(TextRow::programUnendedSkippedParenthesis)));
    return nullptr;
}
