// ZrProgramStore: tokenising a program once, so that runs decide by kind and jump blocks by
// index. Every pass is a loop over the token list; brackets are matched with two stacks, never
// by recursion, so a million '(' ends with its error instead of a crash.
#include <cstdint>
#include <vector>

#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/lang/SourceToken.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The kind of an operator or punctuation spelling; tkWord for anything else.
int32_t operatorKind(const wchar_t *s, size_t n)
{
    // Positions beyond n read as zero, which matches no operator character, so the tests below
    // need no length checks of their own.
    const wchar_t a = n > 0 ? s[0] : 0, b = n > 1 ? s[1] : 0, c = n > 2 ? s[2] : 0;
    if (n == 1) {
        switch (a) {
        case L'=': return tkAssign;
        case L'*': return tkTimes;
        case L'&': return tkBitAnd;
        case L'|': return tkBitOr;
        case L'^': return tkXor;
        case L'!': return tkNot;
        case L'/': return tkDivide;
        case L'>': return tkGreater;
        case L'<': return tkLess;
        case L'-': return tkMinus;
        case L'%': return tkModulo;
        case L'+': return tkPlus;
        default: return tkWord;
        }
    }
    // Lengths are handled apart so that the whole spelling must match: "<<=" can't be taken for
    // "<<" or "<=".
    if (n == 2 && b == L'=') {
        switch (a) {
        case L'&': return tkAndAssign;
        case L'|': return tkOrAssign;
        case L'^': return tkXorAssign;
        case L'/': return tkDivideAssign;
        case L'-': return tkMinusAssign;
        case L'%': return tkModuloAssign;
        case L'*': return tkTimesAssign;
        case L'+': return tkPlusAssign;
        case L'=': return tkEquals;
        case L'>': return tkGreaterOrEqual;
        case L'!': return tkNotEquals;
        case L'<': return tkLessOrEqual;
        default: return tkWord;
        }
    }
    if (n == 2) {
        if (a == L'<' && b == L'<')
            return tkShiftLeft;
        if (a == L'>' && b == L'>')
            return tkShiftRight;
        if (a == L'-' && b == L'-')
            return tkDecrement;
        if (a == L'=' && b == L'>')
            return tkArrow;
        if (a == L'+' && b == L'+')
            return tkIncrement;
        // "<>" gets the same kind as "!=", so later passes see no difference between them.
        if (a == L'<' && b == L'>')
            return tkNotEquals;
        if (a == L'&' && b == L'&')
            return tkAnd;
        if (a == L'|' && b == L'|')
            return tkOr;
        return tkWord;
    }
    if (n == 3 && c == L'=') {
        if (a == L'<' && b == L'<')
            return tkShiftLeftAssign;
        if (a == L'>' && b == L'>')
            return tkShiftRightAssign;
        if (a == L'=' && b == L'=')
            return tkIdentical;
        if (a == L'!' && b == L'=')
            return tkNotIdentical;
    }
    return tkWord;
}

// These are exactly the characters that the spellings in operatorKind start with. A new operator
// with another first character has to be added here too, or tokenize_ClassifyToken won't ask for
// its kind.
bool isOperatorChar(wchar_t c)
{
    switch (c) {
    case L'!':
    case L'%':
    case L'*':
    case L'^':
    case L'&':
    case L'|':
    case L'+':
    case L'-':
    case L'/':
    case L'<':
    case L'>':
    case L'=': return true;
    default: return false;
    }
}

// Values beyond the 64-bit range saturate, in both bases.
int64_t readUnsigned(const wchar_t *s, size_t n, int base)
{
    int64_t value = 0;
    for (size_t i = 0; i < n; i++) {
        const wchar_t c = s[i];
        int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : c - L'A' + 10;
        // Tested before multiplying, since signed overflow is undefined. In base 10,
        // 922337203685477580 may still take a 7, which gives INT64_MAX; for an 8 the limit is
        // 922337203685477579 and the result saturates.
        if (value > (INT64_MAX - digit) / base)
            return INT64_MAX;
        value = value * base + digit;
    }
    return value;
}

// An empty range counts as all digits. tokenize_Number relies on that for a lone "0", where
// nothing is left after the first character.
bool allDigits(const wchar_t *s, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!isDigitChar(s[i]))
            return false;
    return true;
}

// Digits (any number, none included), one point and at least one digit, nothing else.
bool isPlainFraction(const wchar_t *s, size_t n)
{
    // ".5" and "0.25" pass. "5." fails because no digit follows the point, and "1.2.3" fails
    // because the rest after the first point holds another one.
    size_t i = 0;
    while (i < n && isDigitChar(s[i]))
        i++;
    if (i >= n || s[i] != L'.')
        return false;
    i++;
    return i < n && allDigits(s + i, n - i);
}

}  // namespace

void ZrProgramStore::tokenize(const StrStoreEx &text, uint32_t tokenizeFlags)
{
    // Reading moves the position inside the text, so a const text is read through a copy.
    StrStoreEx copy(text);
    tokenize(copy, tokenizeFlags);
}

void ZrProgramStore::tokenize(StrStoreEx &text, uint32_t tokenizeFlags)
{
    tokenizeFrom(text, tokenizeFlags, nullptr);
}

// The program refers to kept itself as its source and takes no ownership, so kept must outlive
// every use of the source, error excerpts included. Only the reading works on a copy.
void ZrProgramStore::tokenizeKept(const StrStore &kept, uint32_t tokenizeFlags)
{
    StrStoreEx located(kept);
    tokenizeFrom(located, tokenizeFlags, &kept);
}

// The order of the passes matters. Classification leaves holes, compaction closes them and
// renumbers targets, and only then can marking look at direct neighbours and the function table
// store lasting indices. Compaction and marking also run after an error, so that the list and the
// error position agree.
void ZrProgramStore::tokenizeFrom(StrStoreEx &text, uint32_t tokenizeFlags, const StrStore *kept)
{
    tokenizeErrorOffset = -1;
    // An old function table would name token indices of the old program.
    if ((flags & ownsFunctions) != 0)
        delete functions;
    functions = nullptr;
    flags &= ~ownsFunctions;
    tokenize_ClassifyFrom(text, kept);
    tokenize_Compact();
    tokenize_MarkTokens();
    // A program with an error gets no function table, and functions stays null.
    if (!hasError() && (tokenizeFlags & buildFunctionTable) != 0)
        tokenize_BuildFunctionTable();
    tokenize_Pack();
}

// Setting position one past the token makes lastConsumedToken return it, so a following
// reportError shows its source. Call this before reporting. An offset of -1 means that no place is
// known.
void ZrProgramStore::setErrorPosition(uint64_t index)
{
    position = index + 1;
    const ProgramTokenClass *token = tokens->getAt(index);
    tokenizeErrorOffset = token != nullptr ? static_cast<int64_t>(token->getSourceOffset()) : -1;
}

void ZrProgramStore::tokenize_Classify(StrStoreEx &text)
{
    tokenize_ClassifyFrom(text, nullptr);
}

void ZrProgramStore::tokenize_ClassifyFrom(StrStoreEx &text, const StrStore *kept)
{
    // The status is used without null checks from here on, so one is created if the caller gave
    // none.
    if (status == nullptr)
        createOwnedStatus();
    releaseTokens();
    tokens = nullptr;
    flags &= ~ownsTokens;
    ensureTokenList();
    status->clear();
    stopped = false;
    if ((flags & ownsSource) != 0)
        delete source;
    source = nullptr;
    flags &= ~ownsSource;
    // An empty text is no error: it ends with a cleared status and a null source, which the
    // excerpt methods accept.
    if (text.isEmpty())
        return;
    if (kept != nullptr) {
        source = kept;
    } else {
        // The program owns this copy, so later changes to the caller's text don't shift the source
        // offsets kept in the tokens.
        source = new StrStore(static_cast<const StrStoreBase &>(text));
        flags |= ownsSource;
    }
    text.setPos(0);

    // Reading, up to the token that ends the text (normally an empty one).
    for (;;) {
        auto *token = new ProgramTokenClass;
        // Pushed before it is read, so a failed read still has its token in the list and
        // setErrorPosition can point to it.
        tokens->push(token);
        uint32_t lexFlags = 0;
        int64_t start = 0;
        const bool read = getSourceToken(*token, &lexFlags, text, *status, sourceOperatorMode, start);
        token->setSourceOffset(static_cast<uint64_t>(start));
        token->setLexFlags(lexFlags);
        if (!read) {
            count = tokens->getCount();
            setErrorPosition(count - 1);
            // The lexer's own excerpt names the character it could not read; the unended
            // comment and string are shown from where they open.
            const uint32_t code = status->getCode();
            if (code == unendedCommentError || code == unendedStringError) {
                StrStore message;
                status->getText(message);
                message.chopLeft(message.find(L": ") + 2);
                message.append(L" (source: ...");
                // Shows just the opening characters, two for a comment and one for a string, since
                // the unended text could run to the end of the program.
                appendSourceExcerpt(message, *source, start, code == unendedCommentError ? 2 : 1);
                message.append(L"...)");
                status->setError(code, message);
            }
            return;
        }
        const wchar_t first = token->isNotEmpty() ? token->getString()[0] : 0;
        token->setFirstChar(first);
        // A string literal gets 0, so its content can't pass for punctuation, and a literal in
        // front of '(' is not taken for the name of a call.
        token->setClassChar((lexFlags & sourceTokenString) != 0 ? 0 : first);
        if ((lexFlags & sourceTokenLast) != 0)
            break;
    }
    count = tokens->getCount();

    // Both stacks hold the indices of brackets still open, the innermost on top.
    IntStore parentheses, braces;
    parentheses.reserve(32);
    braces.reserve(32);
    for (uint64_t i = 0; i < count && !status->isSet(); i++)
        tokenize_ClassifyToken(i, parentheses, braces);
    if (!status->isSet() && braces.isNotEmpty()) {
        // Entry 0 is the outermost bracket left open: for "{ { }" the inner pair is matched and
        // the first '{' is reported. Braces are checked before parentheses, and only one error is
        // set.
        setErrorPosition(static_cast<uint64_t>(braces.get(0)));
        reportError(MessageId::unclosedBraceError, textRow(TextRow::programUnclosedBrace));
    }
    if (!status->isSet() && parentheses.isNotEmpty()) {
        setErrorPosition(static_cast<uint64_t>(parentheses.get(0)));
        reportError(MessageId::unclosedParenthesisError, textRow(TextRow::programUnclosedParenthesis));
    }
    if (status->isSet())
        return;
    // Folding comes first so that the fusions in tokenize_Prepare see -1 as a single integer
    // literal.
    tokenize_FoldNegativeLiterals();
    tokenize_Prepare();
}

void ZrProgramStore::tokenize_ClassifyToken(uint64_t i, IntStore &parentheses, IntStore &braces)
{
    ProgramTokenClass *token = tokens->getAt(i);
    if (token == nullptr)
        return;
    if (token->isStringLiteral()) {
        token->setKind(tkStringLiteral);
        return;
    }
    const wchar_t c = token->getClassChar();
    switch (c) {
    // Empty tokens, such as the one that normally ends the text, and '@' have no part in later
    // passes and become holes.
    case 0:
    case L'@': deleteToken(i); return;
    case L'$':
    case L'#': token->setKind(tkVariableMarker); return;
    case L',': token->setKind(tkComma); return;
    case L';': token->setKind(tkSemicolon); return;
    case L'[': token->setKind(tkLeftBracket); return;
    case L']': token->setKind(tkRightBracket); return;
    case L'.':
        // A number written with a leading point, such as .5, is the float it spells.
        if (token->length() == 1)
            token->setKind(tkDot);
        else if (isPlainFraction(token->getString(), token->length()))
            token->setFloatLiteral(wcstodC(token->getString(), nullptr));
        return;
    case L'(': {
        token->setKind(tkLeftParenthesis);
        parentheses.add(static_cast<int32_t>(i));
        // A word directly before '(' is flagged as a call, judged by its first character alone, so
        // keywords in front of '(' are flagged too. A dot before that name becomes tkMemberDot: in
        // a.b(1) the dot changes, in plain a.b it stays tkDot.
        uint64_t before = 0;
        ProgramTokenClass *name = previousLiveToken(i, &before);
        if (name != nullptr && isAlphaChar(name->getClassChar())) {
            name->setCall(true);
            ProgramTokenClass *dot = previousLiveToken(before, nullptr);
            if (dot != nullptr && dot->getKind() == tkDot)
                dot->setKind(tkMemberDot);
        }
        return;
    }
    case L')':
        // Checked before popping, since an empty stack means that no '(' is waiting for this ')'.
        if (parentheses.isEmpty()) {
            setErrorPosition(i);
            reportError(MessageId::strayRightParenthesisError, textRow(TextRow::programStrayRightParenthesis));
            return;
        }
        token->setKind(tkRightParenthesis);
        // The innermost open '(' gets the index of this ')' as its target. The closing token gets
        // none, so jumps lead forward from the opening bracket only.
        tokens->getAt(static_cast<uint64_t>(parentheses.pop()))->setTarget(static_cast<int64_t>(i));
        return;
    case L'{':
        token->setKind(tkLeftBrace);
        braces.add(static_cast<int32_t>(i));
        return;
    case L'}':
        if (braces.isEmpty()) {
            setErrorPosition(i);
            reportError(MessageId::strayRightBraceError, textRow(TextRow::programStrayRightBrace));
            return;
        }
        token->setKind(tkRightBrace);
        // tokenize_LinkElseChain follows this target to find the end of a block.
        tokens->getAt(static_cast<uint64_t>(braces.pop()))->setTarget(static_cast<int64_t>(i));
        return;
    default: break;
    }
    if (isOperatorChar(c)) {
        token->setKind(operatorKind(token->getString(), token->length()));
        const int32_t kind = token->getKind();
        // tokenize_FoldNegativeLiterals reads the comparison and logical flags to decide whether a
        // following '-' is a sign.
        if (c == L'<' || c == L'>' || kind == tkEquals || kind == tkNotEquals || kind == tkNotIdentical)
            token->setComparison();
        else if (kind == tkNot || kind == tkAnd || kind == tkOr)
            token->setLogical();
    } else if (isDigitChar(c)) {
        tokenize_Number(*token);
    } else if (isAlphaChar(c)) {
        // A word found in the table takes its kind from there, or its number if it names an
        // integer constant. Other words keep the kind they have.
        if (const TokenSpelling *spelling = findTokenSpelling(token->getString(), token->length())) {
            if (spelling->kind == tkIntLiteral)
                setTokenToInt(token, spelling->value, static_cast<int64_t>(i) - 1);
            else
                token->setKind(spelling->kind);
        }
    }
}

void ZrProgramStore::tokenize_Number(ProgramTokenClass &token)
{
    const wchar_t *s = token.getString();
    const size_t n = token.length();
    // A leading zero does not mean octal: "010" is 10 and "0x1F" is 31. A spelling that is neither
    // hexadecimal, all digits nor a plain fraction keeps its kind and gets no value.
    if (s[0] == L'0') {
        if (n >= 2 && (s[1] == L'x' || s[1] == L'X'))
            token.setIntLiteral(readUnsigned(s + 2, n - 2, 16));
        else if (allDigits(s + 1, n - 1))
            token.setIntLiteral(readUnsigned(s, n, 10));
        else if (isPlainFraction(s, n))
            token.setFloatLiteral(wcstodC(s, nullptr));
        return;
    }
    // Without a leading zero, whatever is not all digits becomes a float, so "12" is an integer
    // and "1.5" a float.
    if (allDigits(s, n))
        token.setIntLiteral(readUnsigned(s, n, 10));
    else
        token.setFloatLiteral(wcstodC(s, nullptr));
}

void ZrProgramStore::setTokenToInt(ProgramTokenClass *token, int64_t value, int64_t indexBefore)
{
    token->setIntLiteral(value);
    if (indexBefore < 0 || tokens == nullptr)
        return;
    const ProgramTokenClass *before = tokens->get(static_cast<uint64_t>(indexBefore));
    // A hole before the token reads as null and is left alone. Reads are tested as well as markers
    // because tokenize_MarkTokens turns some markers into tkVariableRead.
    if (before != nullptr && static_cast<uint64_t>(indexBefore) < tokens->getCount() &&
        (before->getKind() == tkVariableMarker || before->getKind() == tkVariableRead))
        deleteToken(static_cast<uint64_t>(indexBefore));
}

// f(-1), f(a, -1), $x == -1 and !-1 hold the literal -1; elsewhere the '-' stays for the
// evaluator, and float literals are never folded.
void ZrProgramStore::tokenize_FoldNegativeLiterals()
{
    const uint64_t n = tokens->getCount();
    for (uint64_t i = 0; i < n; i++) {
        const ProgramTokenClass *minus = tokens->getAt(i);
        if (minus == nullptr || minus->getKind() != tkMinus)
            continue;
        ProgramTokenClass *literal = nextLiveToken(i, nullptr);
        if (literal == nullptr || !literal->isIntLiteral())
            continue;
        // The token to the left tells a sign from a subtraction: in f(-1) it is '(' and the minus
        // folds, in $a - 1 it is a name and the minus stays. A '-' that opens the program has
        // nothing before it and stays too.
        const ProgramTokenClass *before = previousLiveToken(i, nullptr);
        if (before == nullptr)
            continue;
        if (!before->isComma() && !before->isLeftParenthesis() && !before->isComparison() && !before->isLogical())
            continue;
        const int64_t value = literal->getIntValue();
        // INT64_MIN has no positive counterpart in 64 bits, so it is kept instead of overflowing.
        literal->setValue(value == INT64_MIN ? value : -value);
        deleteToken(i);
    }
}

// Closes the holes and moves every stored index along with its token. With holes at 1 and 3 in
// five tokens, deletedBefore is 0, 0, 1, 1, 2, 2; a target of 4 becomes 4 - 2 = 2, the new index
// of that token.
void ZrProgramStore::tokenize_Compact()
{
    unpack();
    if (tokens == nullptr)
        return;
    const uint64_t n = tokens->getCount();
    // Deleted tokens before each index (the entry at n is the total).
    std::vector<int64_t> deletedBefore(n + 1);
    int64_t deleted = 0;
    for (uint64_t i = 0; i < n; i++) {
        deletedBefore[i] = deleted;
        if (tokens->getAt(i) == nullptr)
            deleted++;
    }
    deletedBefore[n] = deleted;
    if (deleted == 0)
        return;
    // Targets are renumbered while the old list is still whole, because the check for a deleted
    // target needs the old indices.
    for (uint64_t i = 0; i < n; i++) {
        ProgramTokenClass *token = tokens->getAt(i);
        if (token == nullptr || !token->hasTarget())
            continue;
        const int64_t target = token->getIntValue();
        // A jump to a deleted token has no new index. This holds the earlier passes to their rule
        // that a ')' may be deleted only together with its '('.
        if (target < 0 || static_cast<uint64_t>(target) >= n || tokens->getAt(static_cast<uint64_t>(target)) == nullptr)
            throw Exception(textRow(TextRow::programCompactReferenceToDeletedToken));
        token->setTarget(target - deletedBefore[static_cast<size_t>(target)]);
    }
    auto *compacted = new PointerArrayManagerT<ProgramTokenClass>(true);
    compacted->reserve(n - static_cast<uint64_t>(deleted));
    // takeAt hands each token over to the new list, so deleting the old list below doesn't free
    // it.
    for (uint64_t i = 0; i < n; i++)
        if (ProgramTokenClass *token = tokens->takeAt(i))
            compacted->push(token);
    if ((flags & ownsTokens) != 0)
        delete tokens;
    tokens = compacted;
    flags |= ownsTokens;
    // position may lie past the end, where the last entry, the total, applies. In the example
    // above an error at token 4 had set position 5, which becomes 5 - 2 = 3, so the last consumed
    // token is still the same one.
    const uint64_t at = position < n ? position : n;
    position = at - static_cast<uint64_t>(deletedBefore[at]);
    updateCount();
}

// Expects a compacted list, as it uses neighbours by plain index without null checks.
void ZrProgramStore::tokenize_MarkTokens()
{
    unpack();
    if (tokens == nullptr)
        return;
    // The first '{' at or after each index, so that else chains find their blocks in one
    // step; and the elseif tokens whose chain has been found to run out.
    elseNextBrace.assign(count + 1, -1);
    for (uint64_t i = count; i > 0; i--) {
        const ProgramTokenClass *token = tokens->getAt(i - 1);
        elseNextBrace[i - 1] = token->isLeftBrace() ? static_cast<int64_t>(i - 1) : elseNextBrace[i];
    }
    elseChainFailed.assign(count, 0);
    for (uint64_t i = 1; i < count; i++) {
        ProgramTokenClass *previous = tokens->getAt(i - 1);
        ProgramTokenClass *token = tokens->getAt(i);
        const int32_t kind = token->getKind();
        // The literal is a complete operand when one of these tokens follows, and the flag saves
        // looking ahead again.
        if (previous->isStringLiteral() && (kind == tkComma || kind == tkLeftBrace || kind == tkRightParenthesis))
            previous->addFlags(ProgramTokenClass::standaloneStringFlag);
        // The token after the name decides: "$x)" and "$x," are plain reads, "$x =" is an
        // assignment, and "$x + 1" keeps the general marker. The bound on i + 1 is there because
        // that third token is read.
        if (previous->getKind() == tkVariableMarker && isAsciiLetterOrUnderscore(token->getFirstChar()) &&
            i + 1 < count) {
            const int32_t third = tokens->getAt(i + 1)->getKind();
            if (third == tkLeftBrace || third == tkComma || third == tkRightParenthesis || third == tkSemicolon)
                previous->setKind(tkVariableRead);
            else if (third == tkAssign)
                previous->setKind(tkVariableAssign);
        }
        if (previous->isVariableMarker() || previous->getKind() == tkVariableAssign) {
            // In "$(" no name follows the marker, so there is nothing to compute a slot from. For
            // a name the slot is worked out once here and kept in the token.
            if (!token->isLeftParenthesis())
                token->setNameSlot(SymbolValueStore::cacheSlotOf(token->getString(), token->length()));
        }
        // -1 without a target is the unlinked mark from tokenize_Prepare. An elseif already linked
        // or failed as a member of an earlier chain is skipped, so a long chain isn't walked again
        // from each member.
        if (kind == tkElseif && token->getIntValue() == -1 && !token->hasTarget() && elseChainFailed[i] == 0)
            tokenize_LinkElseChain(i);
    }
    elseNextBrace.clear();
    elseNextBrace.shrink_to_fit();
    elseChainFailed.clear();
    elseChainFailed.shrink_to_fit();
}

// The chain's members are the elseif and every elseif or else that directly follows one of its
// blocks; all of them get the end of the chain's last block as their target.
void ZrProgramStore::tokenize_LinkElseChain(uint64_t index)
{
    // Take elseif at 10, 20 and else at 30, with blocks ending at 19, 29 and 35. The walk goes
    // from each block's '}' to the next token, collects 10, 20 and 30, and gives all three the
    // target 35, so a run that has finished one branch can leave the whole chain in one jump.
    unpack();
    if (tokens == nullptr || index >= count)
        return;
    // Tables of the wrong size mean that the call didn't come from tokenize_MarkTokens, which
    // frees them when it ends; they are rebuilt here.
    if (elseNextBrace.size() != count + 1 || elseChainFailed.size() != count) {
        elseNextBrace.assign(count + 1, -1);
        for (uint64_t i = count; i > 0; i--)
            elseNextBrace[i - 1] = tokens->getAt(i - 1)->isLeftBrace() ? static_cast<int64_t>(i - 1) : elseNextBrace[i];
        elseChainFailed.assign(count, 0);
    }
    std::vector<uint64_t> members{index};
    int64_t lastEnd = -1;
    bool runsOut = false;
    uint64_t search = index + 1;
    for (;;) {
        const int64_t brace = search <= count ? elseNextBrace[search] : -1;
        const ProgramTokenClass *block = brace >= 0 ? tokens->getAt(static_cast<uint64_t>(brace)) : nullptr;
        // No brace ahead, or one that was never closed, means that the chain has no end. The
        // second case can occur because marking also runs after a bracket error.
        if (block == nullptr || !block->hasTarget()) {
            runsOut = true;
            break;
        }
        lastEnd = block->getIntValue();
        const uint64_t after = static_cast<uint64_t>(lastEnd) + 1;
        const ProgramTokenClass *next = getToken(after);
        // Only an elseif or else directly behind the '}' continues the chain; any other token, or
        // the end of the program, completes it.
        if (next == nullptr || (next->getKind() != tkElseif && next->getKind() != tkElse))
            break;
        // A member linked before has the rest of the chain already.
        if (next->hasTarget()) {
            lastEnd = next->getIntValue();
            break;
        }
        // Running into a member that failed before means that this chain fails as well, without
        // walking the rest again.
        if (elseChainFailed[after] != 0) {
            runsOut = true;
            break;
        }
        members.push_back(after);
        search = after + 1;
    }
    if (runsOut) {
        for (uint64_t member : members)
            elseChainFailed[member] = 1;
        // An earlier error is kept: a broken chain is often just its consequence.
        if (!hasError()) {
            setErrorPosition(index);
            reportError(MessageId::unfinishedElseChainError, textRow(TextRow::programUnfinishedElseChain));
        }
        return;
    }
    for (uint64_t member : members)
        tokens->getAt(member)->setTarget(lastEnd);
}

void ZrProgramStore::tokenize_BuildFunctionTable()
{
    if ((flags & ownsFunctions) != 0)
        delete functions;
    functions = new UserFunctionTable;
    flags |= ownsFunctions;
    // Stops one token short of the end because the name is read from i + 1.
    for (uint64_t i = 0; i + 1 < count; i++) {
        const ProgramTokenClass *token = tokens->getAt(i);
        if (token->isStringLiteral() || token->getKind() != tkFunction)
            continue;
        if (token->getFirstChar() != L'f' && token->getFirstChar() != L'F')
            continue;
        // Stores the name token with the index right behind it: for "function" at 7 the name is at
        // 8 and the entry holds 9. These indices fit the present token list only, which is why
        // tokenizeFrom drops the old table first.
        functions->add(*tokens->getAt(i + 1), static_cast<int64_t>(i + 2));
    }
}
