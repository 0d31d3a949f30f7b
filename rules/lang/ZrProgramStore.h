#pragma once
// One tokenised rule program (its tokens, its user-function table and its source, a copy or kept)
// with a cursor over the tokens and a status for errors. A program is tokenised once into an
// owning store; every run reads it through a view, a second store with its own cursor and stop
// flag that owns nothing but possibly its status, so one program can run nested in itself.
// The cursor operations are how the evaluator and the built-ins read their arguments: each
// says what it consumes and what it reports.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ErrorStore.h"
#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/UserFunctionEntry.h"
#include "rules/lang/ZrPrgStoreNoMoreTokensException.h"

class FileStore;

class ZrProgramStore {
public:
    // Ownership bits of the flags word.
    enum : uint32_t {
        ownsTokens = 0x1,
        ownsStatus = 0x2,
        ownsFunctions = 0x4,
        ownsSource = 0x8,
        ownsAnything = ownsTokens | ownsStatus | ownsFunctions | ownsSource
    };
    // tokenize: flag 1 builds the user-function table.
    enum : uint32_t { buildFunctionTable = 0x1 };
    // reportTokenError modes.
    enum : int { messageMode = 1, formatMode = 2 };

    // ---- Life cycle ----
    // The status is shared as given; without one, flag 1 makes the store an owned one.
    ZrProgramStore(ErrorStore *givenStatus, int constructorFlags) : status(givenStatus)
    {
        if (status == nullptr && (constructorFlags & 1) != 0)
            createOwnedStatus();
    }
    ZrProgramStore(const ZrProgramStore &) = delete;
    ZrProgramStore &operator=(const ZrProgramStore &) = delete;
    // Inline for a view, which owns nothing: a run makes one for every program.
    ~ZrProgramStore()
    {
        if ((flags & ownsAnything) != 0)
            clear(false);
    }

    // Deletes what the ownership bits say the store owns (the status only without keepStatus)
    // and nulls those pointers; flags, position and count stay.
    void clear(bool keepStatus);
    // This store becomes a view of other: same tokens, functions and source, own cursor and
    // status. The owner must outlive the view.
    void attach(const ZrProgramStore &other)
    {
        if (&other == this)
            return;
        if ((flags & ownsAnything) != 0)
            clear(true);
        position = 0;
        count = other.count;
        tokens = other.tokens;
        functions = other.functions;
        source = other.source;
        marks = other.marks;
        flags = (flags & ownsStatus) | (other.flags & ~ownsAnything);
    }
    // A deep copy of other that owns its copies; the status stays this store's.
    void copyFrom(const ZrProgramStore &other);
    void setStatus(ErrorStore *newStatus, bool owned);
    // Joins the lines with line feeds and tokenises them.
    void loadFromFileStore(const FileStore &file, uint32_t tokenizeFlags);
    void loadFromString(const StrStore &text, uint32_t tokenizeFlags);

    // ---- Tokenising (ZrProgramStoreTokenize.cpp, ZrProgramStorePrepare.cpp) ----
    // Replaces the program by the tokens of the source, whose read position is used and left
    // at the end. Errors go into the status; the tokens made so far stay.
    void tokenize(StrStoreEx &source, uint32_t tokenizeFlags);
    void tokenize(const StrStoreEx &source, uint32_t tokenizeFlags);
    // As tokenize, for a text that outlives the program and does not change while it lives
    // (a configuration entry's kept source): the program reads it where it is, without a copy.
    void tokenizeKept(const StrStore &kept, uint32_t tokenizeFlags);
    // Where the last tokenising stopped with an error: the source index of the offending token
    // or character; -1 after a tokenising without error.
    int64_t getTokenizeErrorOffset() const { return tokenizeErrorOffset; }

    // The passes, in order, and their helpers; they work while deleted tokens leave holes.
    void tokenize_Classify(StrStoreEx &source);
    void tokenize_Compact();
    void tokenize_MarkTokens();
    void tokenize_LinkElseChain(uint64_t index);
    void setTokenToInt(ProgramTokenClass *token, int64_t value, int64_t indexBefore);
    void tokenize_GetSingleStringArg(uint64_t index);
    void tokenize_GetSingleIntArg(uint64_t index);
    void tokenize_GetIntParamList(uint64_t index);
    void tokenize_GetSingleIntOrStringArg2(uint64_t index, bool numeric);
    void tokenize_DeleteLeftParenthesis(uint64_t index);
    // The last pass: the list, its slots, the tokens with their sub-tokens and parameter lists
    // move into one block, so that a run reads a few neighbouring cache lines instead of a
    // chain of separate allocations; the token texts too, so that a program holds no block
    // per token. Changing a packed program (a pass, addToken) unpacks it first.
    void tokenize_Pack();
    bool isPacked() const { return block != nullptr; }
    // The prepared form, which the packing writes into the block: a mark per token, so that a
    // run finds its commonest statements without reading their tokens. Its low bits count the
    // lone calls that follow one another from the token (a built-in call whose integer
    // literals the tokenizer took into its token, then ';'). preparedPlainBody at a '{' says
    // that nothing after its '}' continues the block; at the '(' of a user function, that
    // "() {" opens its body and the block is plain.
    // Null for a program that is not packed; gone with every change, which unpacks it first.
    enum : uint8_t { preparedRunMask = 0x7f, preparedPlainBody = 0x80 };
    const uint8_t *getPreparedMarks() const { return marks; }

    // ---- The cursor (ZrProgramStoreCursor.cpp); nothing reads past the last token ----
    ProgramTokenClass *nextToken();
    ProgramTokenClass *nextTokenOrThrow()
    {
        if (position >= count)
            raiseNoMoreTokens();
        return tokens->getAt(position++);
    }
    bool nextTokenText(StrStore &text);
    ProgramTokenClass *peekToken() const { return position < count ? tokens->getAt(position) : nullptr; }
    void skipToken() { position++; }
    void backUp()
    {
        if (position > 0)
            position--;
    }
    void setPosition(uint64_t index)
    {
        if (index <= count)
            position = index;
    }
    uint64_t getPosition() const { return position; }
    uint64_t getCount() const { return count; }
    ErrorStore *getStatus() const { return status; }
    bool isEmpty() const { return count == 0; }
    bool hasTokens() const { return count != 0; }
    bool isAtEndOfTokens() const { return position >= count; }
    bool isStopped() const { return stopped; }
    void setStop(bool value) { stopped = value; }
    bool isDone() const { return stopped || position >= count; }
    bool hasError() const { return status != nullptr && status->isSet(); }
    ProgramTokenClass *getToken(uint64_t index) const { return index < count ? tokens->getAt(index) : nullptr; }
    ProgramTokenClass *getTokenUnchecked(uint64_t index) const { return tokens->getAt(index); }
    // Asks for the first tokens ahead of a run. A tag's programs are small and cold, their
    // tokens lie apart on the heap, and loads asked for together overlap instead of queueing.
    void prefetchTokens(uint64_t limit) const;
    // The first non-null token after index (and its index), or null.
    ProgramTokenClass *nextLiveToken(uint64_t index, uint64_t *found) const;
    // The last non-null token before index (and its index), or null.
    ProgramTokenClass *previousLiveToken(uint64_t index, uint64_t *found) const;
    bool isKindAt(uint64_t index, int32_t kind) const;
    bool isNextKind(int32_t kind) const;
    bool isNextBinaryOperator() const;

    // ---- Optional tokens: consumed only when they fit ----
    bool acceptComma();
    bool acceptRightParenthesis();
    void skipRightParenthesis();
    bool acceptSemicolon() { return takeIfKind(tkSemicolon); }
    bool acceptKind(int32_t kind);
    bool acceptEitherKind(int32_t *kindOut, int32_t first, int32_t second);
    bool acceptVariableMarker();
    ProgramTokenClass *acceptTokenWithFlag(uint32_t mask);
    // Inline as far as the answer is none: every evaluation asks.
    ProgramTokenClass *acceptCallOrMemberCall()
    {
        const ProgramTokenClass *token = peekToken();
        if (token == nullptr || (!token->isLeftParenthesis() && !token->isMemberDot()))
            return nullptr;
        return acceptCallOrMemberCallAt();
    }

    // ---- Expected tokens: the context is appended to the message (" for isChildOf()") ----
    // The expected token found is taken inline; the others go to expectToken and its report.
    bool expectComma(const wchar_t *context) { return takeIfKind(tkComma) || expectCommaAfterMiss(context); }
    bool expectLeftParenthesis(const wchar_t *context)
    {
        return takeIfKind(tkLeftParenthesis) || expectLeftParenthesisAfterMiss(context);
    }
    bool expectRightParenthesis(const wchar_t *context)
    {
        return takeIfKind(tkRightParenthesis) || expectRightParenthesisAfterMiss(context);
    }
    bool expectSemicolon(const wchar_t *context);
    bool expectEndBracket(const wchar_t *context);

    // ---- Skipping ----
    void skipStatementOrBlock();
    void skipStatement(ProgramTokenClass *first);
    void skipParenthesised();
    // After an opening bracket was consumed: up to and with its closing bracket, which is
    // returned.
    ProgramTokenClass *skipBlock(wchar_t close, wchar_t open);
    // Inside an argument list: up to and with the ')' that closes it, counting the calls whose
    // '(' the tokenizer removed; null, with an error, when the program ends first.
    ProgramTokenClass *skipArgumentList();

    // ---- Errors and source excerpts (ZrProgramStoreErrors.cpp) ----
    // The token (by default the last consumed one) in its source: "before [[[ token ]]] after",
    // with wrap " (source: ..." + that + "...)"; empty without a source copy or a token.
    void getSourceExcerpt(StrStore &text, const ProgramTokenClass *token, bool wrap) const;
    // About the token at the position. Message mode: "misplaced or missing " + argument +
    // " where token '" + its text (or "(na)") + "' found" + text; format mode: the text with
    // "%s" standing for the argument. Both end with that token's excerpt.
    void reportTokenError(uint32_t number, const wchar_t *text, const wchar_t *argument, int mode);
    // The text with the excerpt of the last consumed token.
    void setError(ErrorStore *target, uint32_t number, const wchar_t *text) const;
    void reportError(uint32_t number, const wchar_t *text);
    void reportErrorText(uint32_t number, const StrStore &text);
    void addSourceToError();
    ProgramTokenClass *setNoMoreTokensError();
    [[noreturn]] void raiseNoMoreTokens();
    // The source from the first token to the end of the last one's text.
    void getSourceRange(StrStore &text, uint64_t first, uint64_t last) const;
    // The source of the variable reference just read, for "undefined variable" messages.
    void getVariableSourceText(StrStore &text) const;
    // The whole source copy (empty when there is none).
    const StrStore &getSource() const;

    // ---- User functions ----
    // The first entry at or after start with exactly that name, or -1.
    int64_t findFunction(const wchar_t *name, int64_t start) const;
    int64_t findFunction(std::wstring_view name, int64_t start) const;
    // The next entry after entry with entry's name, or -1. Inline, with the two below: every
    // event call reads them.
    int64_t findNextFunction(int64_t entry) const
    {
        if (functions == nullptr || entry < 0)
            return -1;
        return functions->nextOfSameName(static_cast<uint64_t>(entry));
    }
    int64_t getFunctionStart(int64_t entry) const
    {
        const UserFunctionEntry *found =
            functions != nullptr && entry >= 0 ? functions->get(static_cast<uint64_t>(entry)) : nullptr;
        return found != nullptr ? found->start : -1;
    }
    uint64_t getFunctionCount() const { return functions != nullptr ? functions->getCount() : 0; }
    const StrStore *getFunctionName(uint64_t entry) const
    {
        const UserFunctionEntry *found = functions != nullptr ? functions->get(entry) : nullptr;
        return found != nullptr ? &found->name : nullptr;
    }

    // ---- Building token lists ----
    void addToken(ProgramTokenClass *token);
    void updateCount() { count = tokens != nullptr ? tokens->getCount() : 0; }
    void ensureTokenList();
    void createOwnedStatus();
    // Appends a deep copy; a target is moved down by offset (a function value's own program
    // is a range of another program's tokens).
    void copyToken(const ProgramTokenClass &token, int64_t offset);

private:
    void fuseSingleLiteralArgument(uint64_t index, bool stringLiteral);
    // Frees the token at index and leaves a hole.
    void deleteToken(uint64_t index);
    // Frees the token list when the store owns it (packed or not); tokens is null after, the
    // flags stay.
    void releaseTokens();
    // Back to separately allocated tokens that the list owns (the same indices and contents).
    void unpack();
    // Writes the prepared form's mark of every token (getPreparedMarks) into the block.
    void tokenize_PrepareMarks(uint8_t *into);
    bool expectToken(bool (ProgramTokenClass::*fits)() const, uint32_t number, const wchar_t *what,
                     const wchar_t *context);
    // Takes the token at the cursor when it is of the kind and no error is set.
    bool takeIfKind(int32_t kind)
    {
        if (position >= count || hasError())
            return false;
        const ProgramTokenClass *token = tokens->getAt(position);
        if (token == nullptr || token->getKind() != kind)
            return false;
        position++;
        return true;
    }
    ProgramTokenClass *acceptCallOrMemberCallAt();
    bool expectCommaAfterMiss(const wchar_t *context);
    bool expectLeftParenthesisAfterMiss(const wchar_t *context);
    bool expectRightParenthesisAfterMiss(const wchar_t *context);
    void setErrorPosition(uint64_t index);
    // The passes of tokenize; the source the program keeps is kept, or else a copy of text.
    void tokenizeFrom(StrStoreEx &text, uint32_t tokenizeFlags, const StrStore *kept);
    void tokenize_ClassifyFrom(StrStoreEx &text, const StrStore *kept);
    void tokenize_ClassifyToken(uint64_t index, IntStore &parentheses, IntStore &braces);
    void tokenize_Number(ProgramTokenClass &token);
    void tokenize_FoldNegativeLiterals();
    void tokenize_Prepare();
    void tokenize_JoinStrings(uint64_t index);
    void tokenize_SetToVar(uint64_t index);
    void tokenize_FuseAttValueEx(uint64_t index);
    void tokenize_BuildFunctionTable();
    void appendExcerptOf(StrStore &text, const ProgramTokenClass *token, bool wrap) const;
    const ProgramTokenClass *lastConsumedToken() const;

    ErrorStore *status = nullptr;
    uint64_t position = 0;
    uint64_t count = 0;
    PointerArrayManagerT<ProgramTokenClass> *tokens = nullptr;
    UserFunctionTable *functions = nullptr;
    // Owned (ownsSource) or kept by the caller (tokenizeKept).
    const StrStore *source = nullptr;
    // The packed block (owned with the tokens) and the token objects in it.
    char *block = nullptr;
    ProgramTokenClass *packedTokens = nullptr;
    uint64_t packedTokenCount = 0;
    uint64_t blockBytes = 0;
    const uint8_t *marks = nullptr;  // in the block
    uint32_t flags = 0;
    bool stopped = false;
    int64_t tokenizeErrorOffset = -1;
    // While else chains are linked: the first '{' at or after each index, and the elseif and
    // else tokens whose chain was found to run out, so that no chain is walked twice.
    std::vector<int64_t> elseNextBrace;
    std::vector<uint8_t> elseChainFailed;
};
