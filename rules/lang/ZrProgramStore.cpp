// ZrProgramStore: life cycle, views and copies, the user-function table and building lists.
#include "rules/lang/ZrProgramStore.h"

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <new>

#include "text/FileStore.h"

// Frees, copies and repacks the token list of one rule program and keeps its table of user
// functions. Four bits in flags say which of tokens, status, functions and source this store must
// delete; without a bit, the pointer is borrowed. Tokens are either separate heap objects in an
// owning list or, after tokenize_Pack, copies in one malloc block together with their slots, texts
// and marks. addToken and deleteToken call unpack before they touch the list, which drops the
// block and its marks. Functions of one name are chained in order of definition, and find walks
// that chain.
void ZrProgramStore::clear(bool keepStatus)
{
    if ((flags & ownsTokens) != 0)
        releaseTokens();
    if ((flags & ownsStatus) != 0 && !keepStatus) {
        delete status;
        status = nullptr;
    }
    if ((flags & ownsFunctions) != 0) {
        delete functions;
        functions = nullptr;
    }
    if ((flags & ownsSource) != 0) {
        delete source;
        source = nullptr;
    }
}

void ZrProgramStore::copyFrom(const ZrProgramStore &other)
{
    if (&other == this)
        return;
    clear(true);
    // A view owns nothing, so clear leaves its borrowed pointers in place; they are nulled here so
    // that nothing of the old program stays reachable. The copy starts unpacked, hence without
    // marks.
    tokens = nullptr;
    marks = nullptr;
    functions = nullptr;
    source = nullptr;
    position = other.position;
    count = other.count;
    // Only the status bit survives from this store. The other ownership bits start at zero and are
    // set one by one as each copy exists, so if a later allocation throws, the destructor still
    // frees just what was made.
    flags = (flags & ownsStatus) | (other.flags & ~(ownsTokens | ownsStatus | ownsFunctions | ownsSource));
    if (other.functions != nullptr) {
        functions = new UserFunctionTable(*other.functions);
        flags |= ownsFunctions;
    }
    if (other.source != nullptr) {
        source = new StrStore(*other.source);
        flags |= ownsSource;
    }
    if (other.tokens != nullptr) {
        tokens = new PointerArrayManagerT<ProgramTokenClass>(true);
        flags |= ownsTokens;
        tokens->reserve(other.tokens->getCount());
        for (uint64_t i = 0; i < other.tokens->getCount(); i++) {
            const ProgramTokenClass *token = other.tokens->getAt(i);
            if (token != nullptr)
                tokens->push(token->copy());
        }
    }
}

void ZrProgramStore::setStatus(ErrorStore *newStatus, bool owned)
{
    // Passing the current status again must not delete it; such a call only changes whether the
    // store owns it.
    if ((flags & ownsStatus) != 0 && status != newStatus)
        delete status;
    status = newStatus;
    if (owned)
        flags |= ownsStatus;
    else
        flags &= ~ownsStatus;
}

void ZrProgramStore::loadFromFileStore(const FileStore &file, uint32_t tokenizeFlags)
{
    StrStore text;
    file.getText(text, 0);
    loadFromString(text, tokenizeFlags);
}

void ZrProgramStore::loadFromString(const StrStore &text, uint32_t tokenizeFlags)
{
    // The read position that tokenize uses up belongs to this local object, so the caller's text
    // stays as it was.
    StrStoreEx located(text);
    tokenize(located, tokenizeFlags);
}

int64_t ZrProgramStore::findFunction(const wchar_t *name, int64_t start) const
{
    if (functions == nullptr || name == nullptr)
        return -1;
    // A negative start counts as 0 and searches from the first entry.
    return functions->find(std::wstring_view(name), start < 0 ? 0 : static_cast<uint64_t>(start));
}

int64_t ZrProgramStore::findFunction(std::wstring_view name, int64_t start) const
{
    if (functions == nullptr)
        return -1;
    return functions->find(name, start < 0 ? 0 : static_cast<uint64_t>(start));
}

// Adding the entries again in their old order gives each one the same index and rebuilds the name
// chains for this table.
UserFunctionTable::UserFunctionTable(const UserFunctionTable &other)
{
    entries.reserve(other.entries.size());
    for (const auto &entry : other.entries)
        add(entry->name, entry->start);
}

void UserFunctionTable::add(const StrStoreBase &name, int64_t start)
{
    auto entry = std::make_unique<UserFunctionEntry>();
    entry->name.assign(name);
    entry->start = start;
    // The key views the name inside the heap entry, not the argument. Moving the unique_ptr into
    // the vector does not move the entry, so the view stays good for the lookup and the add below.
    const std::wstring_view key(entry->name.getString(), entry->name.length());
    const auto position = static_cast<uint32_t>(entries.size());
    entries.push_back(std::move(entry));
    nextSame.push_back(noNext);
    lastSame.push_back(position);
    const int64_t first = firstByName.find(key);
    if (first < 0) {
        firstByName.add(key, position);
        return;
    }
    // The first definition of the name remembers the last one, where the chain grows.
    uint32_t &last = lastSame[static_cast<size_t>(first)];
    // For the names f, g, f, f the first f is entry 0. Entry 2 sets nextSame[0] to 2 and
    // lastSame[0] to 2; entry 3 then sets nextSame[2] to 3 and lastSame[0] to 3. Appending needs
    // no walk along the chain.
    nextSame[last] = position;
    last = position;
}

// Entries of one name are chained in ascending index, so the first one not below start is the
// answer. With f at 0, 2 and 3, start 1 gives 2 and start 4 runs off the chain.
int64_t UserFunctionTable::find(std::wstring_view name, uint64_t start) const
{
    int64_t at = firstByName.find(name);
    while (at >= 0 && static_cast<uint64_t>(at) < start)
        at = nextOfSameName(static_cast<uint64_t>(at));
    return at;
}

const StrStore &ZrProgramStore::getSource() const
{
    static const StrStore empty(0, 0, 0);
    return source != nullptr ? *source : empty;
}

void ZrProgramStore::releaseTokens()
{
    if ((flags & ownsTokens) != 0) {
        if (block != nullptr) {
            // Nothing in the block is freed by itself: the list neither owns its tokens nor
            // its borrowed slots, and packed tokens own neither sub-tokens nor parameters.
            tokens->~PointerArrayManagerT<ProgramTokenClass>();
            // The tokens were built with placement new, so each destructor is called by hand. The
            // block goes last, because the list object and its slots lie in it as well.
            for (uint64_t k = 0; k < packedTokenCount; k++)
                packedTokens[k].~ProgramTokenClass();
            std::free(block);
        } else {
            delete tokens;
        }
    }
    // Borrowed tokens come straight here and are only forgotten, not freed.
    tokens = nullptr;
    marks = nullptr;
    block = nullptr;
    packedTokens = nullptr;
    packedTokenCount = 0;
    blockBytes = 0;
}

namespace {

// Rounds n up to a multiple of to: roundUp(13, 8) is 20 / 8 * 8 = 16, and roundUp(16, 8) stays 16.
constexpr uint64_t roundUp(uint64_t n, uint64_t to)
{
    return (n + to - 1) / to * to;
}

using TokenList = PointerArrayManagerT<ProgramTokenClass>;

// The statement the statement loops run without their frames (isLoneCallAt, EvaluatorSteps.h):
// a built-in call whose integer literals are in its token, then ';'.
bool isLoneCall(const TokenList &list, uint64_t index)
{
    const ProgramTokenClass *name = list.getAt(index);
    if (name == nullptr || !name->hasPreparsedArgs() || !name->hasIntParams() || name->getKind() == tkLeftBrace ||
        index + 1 >= list.getCount())
        return false;
    const ProgramTokenClass *next = list.getAt(index + 1);
    return next != nullptr && next->isSemicolon();
}

// A '{' at index with its '}' after it, and after the '}' nothing that would call the block,
// take a member of it or join it to another value.
bool isPlainBlock(const TokenList &list, uint64_t index)
{
    const uint64_t n = list.getCount();
    const ProgramTokenClass *brace = index < n ? list.getAt(index) : nullptr;
    if (brace == nullptr || brace->getKind() != tkLeftBrace || !brace->hasTarget())
        return false;
    const int64_t end = brace->getIntValue();
    // The target must lie behind the brace and inside the list. For a '{' at 4 with target 9, the
    // token at 10 decides; if the list ends at 9, nothing can continue the block and it is plain.
    if (end <= static_cast<int64_t>(index) || static_cast<uint64_t>(end) >= n)
        return false;
    const ProgramTokenClass *after =
        static_cast<uint64_t>(end) + 1 < n ? list.getAt(static_cast<uint64_t>(end) + 1) : nullptr;
    return after == nullptr || (!after->isLeftParenthesis() && !after->isMemberDot() && !after->isBinaryOperator());
}

// "( ) {" at start, and the block plain.
bool opensPlainBody(const TokenList &list, uint64_t start)
{
    if (start + 2 >= list.getCount())
        return false;
    const ProgramTokenClass *open = list.getAt(start);
    const ProgramTokenClass *close = list.getAt(start + 1);
    return open != nullptr && open->isLeftParenthesis() && close != nullptr && close->isRightParenthesis() &&
           isPlainBlock(list, start + 2);
}

}  // namespace

void ZrProgramStore::tokenize_PrepareMarks(uint8_t *into)
{
    const TokenList &list = *tokens;
    const uint64_t n = list.getCount();
    // Runs backwards because a mark builds on the one two places further on: a lone call takes two
    // tokens, its name and the ';'. Three such calls at 0 to 5 get 1 at index 4, 2 at index 2 and
    // 3 at index 0.
    for (uint64_t i = n; i-- > 0;) {
        uint8_t run = 0;
        if (isLoneCall(list, i)) {
            // The mask drops the block bit of a following '{'. The count stops at 127, since one
            // more would spill into that bit; a longer run reads as 127.
            const uint8_t after = i + 2 < n ? static_cast<uint8_t>(into[i + 2] & preparedRunMask) : 0;
            run = static_cast<uint8_t>(after < preparedRunMask ? after + 1 : after);
        }
        // A block is never a lone call, and a '(' never a block: the bit says one thing per token.
        if (isPlainBlock(list, i))
            run |= preparedPlainBody;
        into[i] = run;
    }
    for (uint64_t entry = 0; entry < getFunctionCount(); entry++) {
        const int64_t start = getFunctionStart(static_cast<int64_t>(entry));
        if (start < 0 || static_cast<uint64_t>(start) >= n)
            continue;
        // At a function's start the bit speaks of "() {" alone: a '{' there ("function f {")
        // loses its block's mark, and the statement path runs it.
        if (opensPlainBody(list, static_cast<uint64_t>(start)))
            into[start] |= preparedPlainBody;
        else
            into[start] &= static_cast<uint8_t>(~preparedPlainBody);
    }
}

void ZrProgramStore::tokenize_Pack()
{
    // Packing replaces the list and deletes the old one, so it is done only when the store owns
    // the list, the list owns its tokens, and they are not packed yet.
    if (tokens == nullptr || block != nullptr || (flags & ownsTokens) == 0 || !tokens->owns())
        return;
    const uint64_t n = tokens->getCount();
    if (n == 0)
        return;
    uint64_t objects = 0, extras = 0, chars = 0;
    // Sub-tokens are counted along with the token in the slot, so objects can exceed n: three
    // slots, one with two sub-tokens, make five objects.
    for (uint64_t i = 0; i < n; i++)
        for (const ProgramTokenClass *token = tokens->getAt(i); token != nullptr; token = token->getSubToken()) {
            objects++;
            extras += token->packedExtraBytes();
            chars += token->packedTextUnits();
        }
    using PackedExtra = ProgramTokenClass::PackedExtra;
    // The block holds, in order, the list object, its slots, the token objects, their extra
    // records, the characters and one mark byte per slot. Offsets are rounded up for the stricter
    // types; the marks are bytes and can start anywhere.
    const uint64_t slotsAt = roundUp(sizeof(TokenList), alignof(ProgramTokenClass *));
    const uint64_t tokensAt = roundUp(slotsAt + n * sizeof(ProgramTokenClass *), alignof(ProgramTokenClass));
    const uint64_t extrasAt = roundUp(tokensAt + objects * sizeof(ProgramTokenClass), alignof(PackedExtra));
    static_assert(alignof(wchar_t) <= alignof(PackedExtra), "the characters follow the records");
    const uint64_t charsAt = extrasAt + extras;
    const uint64_t marksAt = charsAt + chars * sizeof(wchar_t);
    const uint64_t bytes = marksAt + n;
    // Without the block the program simply stays as it is.
    char *memory = static_cast<char *>(std::malloc(bytes));
    if (memory == nullptr)
        return;
    // From here on nothing allocates or throws: everything is copied into the block.
    auto *list = new (memory) TokenList(false);
    list->useStorage(reinterpret_cast<ProgramTokenClass **>(memory + slotsAt), n);
    auto *objectsBase = reinterpret_cast<ProgramTokenClass *>(memory + tokensAt);
    char *extraCursor = memory + extrasAt;
    wchar_t *charCursor = reinterpret_cast<wchar_t *>(memory + charsAt);
    uint64_t made = 0;
    for (uint64_t i = 0; i < n; i++) {
        ProgramTokenClass *first = nullptr;
        ProgramTokenClass *previous = nullptr;
        for (ProgramTokenClass *from = tokens->getAt(i); from != nullptr; from = from->getSubToken()) {
            auto *to = new (objectsBase + made++) ProgramTokenClass;
            to->packFrom(*from, extraCursor, charCursor);
            if (previous != nullptr)
                previous->setPackedSubToken(to);
            else
                first = to;
            previous = to;
        }
        // An empty slot is pushed as null, so indices stay the same, and with them the targets
        // stored in tokens.
        list->push(first);
    }
    // The old tokens are the source of the copying above, so they go only after the last one is
    // packed.
    delete tokens;
    tokens = list;
    block = memory;
    packedTokens = objectsBase;
    packedTokenCount = made;
    blockBytes = bytes;
    updateCount();
    // The marks are computed from the member tokens, which must already be the packed list here.
    tokenize_PrepareMarks(reinterpret_cast<uint8_t *>(memory + marksAt));
    marks = reinterpret_cast<const uint8_t *>(memory + marksAt);
}

void ZrProgramStore::unpack()
{
    if (block == nullptr)
        return;
    const uint64_t n = tokens->getCount();
    // The copies are finished before releaseTokens frees the block they are read from. Should one
    // throw, the unique_ptr frees the partial list and the program is still packed.
    auto list = std::make_unique<TokenList>(true);
    list->reserve(n);
    for (uint64_t i = 0; i < n; i++) {
        const ProgramTokenClass *token = tokens->getAt(i);
        // Null slots are copied as null, because brace targets are token indices and must keep
        // their meaning.
        list->push(token != nullptr ? token->copy() : nullptr);
    }
    releaseTokens();
    tokens = list.release();
    flags |= ownsTokens;
}

// The list takes ownership of the token. count is refreshed at once, since the cursor methods
// check against it and not against the list.
void ZrProgramStore::addToken(ProgramTokenClass *token)
{
    unpack();
    ensureTokenList();
    tokens->push(token);
    count = tokens->getCount();
}

void ZrProgramStore::ensureTokenList()
{
    unpack();
    if (tokens != nullptr)
        return;
    tokens = new PointerArrayManagerT<ProgramTokenClass>(true);
    flags |= ownsTokens;
    // Only a newly made list resets the cursor and clears the status; with a list already there,
    // the program and its errors stay.
    position = 0;
    count = 0;
    if (status != nullptr)
        status->clear();
}

void ZrProgramStore::createOwnedStatus()
{
    setStatus(new ErrorStore, true);
}

void ZrProgramStore::copyToken(const ProgramTokenClass &token, int64_t offset)
{
    ProgramTokenClass *copied = token.copy();
    // Targets are indices into the program the token came from. With offset 20, a '{' whose '}'
    // was at 27 now points to 7.
    if (copied->hasTarget())
        copied->setTarget(copied->getIntValue() - offset);
    addToken(copied);
}

void ZrProgramStore::deleteToken(uint64_t index)
{
    unpack();
    // unpack has to come first: a packed token lies in the middle of the block and cannot be
    // deleted by itself.
    delete tokens->takeAt(index);
}
