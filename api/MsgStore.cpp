/*
 * Decides which messages of a run are kept and holds them in sorted order. add_TakesMessage takes
 * a message over, and addMessage sends it through the gates in a fixed order: closed store,
 * events, ID configuration, category filters, type and limits, repeat of the last two. What passes
 * is merged into an earlier message or placed by bisection with compareMessages; what fails goes
 * to keepRejected, which holds a limited number and deletes the rest. Each store also has a number
 * in a shared table, through which a record finds its store without a lock.
 */
#include "api/MsgStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "api/ChunkPlace.h"
#include "api/EngineLink.h"
#include "api/IntegerValues.h"
#include "api/MessageClass.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"

// Null for a type without a counter. passesTypeGate dereferences the result unchecked, which holds
// because its switch has already returned for such types.
uint32_t *MsgStore::TypeCounts::ofType(int32_t type)
{
    switch (type) {
    case MessageClass::typeError: return &errors;
    case MessageClass::typeWarning: return &warnings;
    case MessageClass::typeComment: return &comments;
    case MessageClass::typeMessage: return &messages;
    default: return nullptr;
    }
}

namespace {

// The live stores by number, in chunks that never move, so that a record finds its store without
// a lock while other threads make and end stores. Chunk k holds 1024 << k numbers.
class StoreSlots {
public:
    // Reuses the number given back last before it counts next up. Throws std::bad_alloc when the
    // numbers are used up or a chunk cannot be had.
    uint32_t take(MsgStore *store)
    {
        std::lock_guard<std::mutex> hold(mutex);
        uint32_t number;
        if (!unused.empty()) {
            number = unused.back();
            unused.pop_back();
        } else {
            if (next > MessageClass::kMostStoreSlot)
                throw std::bad_alloc();
            number = next;
            const ChunkPlace place = placeOf(number);
            // A relaxed load is enough here, since chunks are stored only under this mutex. The
            // release store pairs with the acquire load in at(), so a reader that sees the chunk
            // also sees its entries set to null.
            if (!chunks[place.chunk].load(std::memory_order_relaxed))
                chunks[place.chunk].store(new std::atomic<MsgStore *>[kFirstChunk << place.chunk](),
                                          std::memory_order_release);
            // Counted up only once the chunk exists: if its allocation throws, the number is still
            // there for the next call.
            next++;
        }
        at(number).store(store, std::memory_order_release);
        return number;
    }
    void give(uint32_t number) noexcept
    {
        std::lock_guard<std::mutex> hold(mutex);
        // Cleared before the number can be reused, so that get() gives null for an ended store
        // until another store takes the number.
        at(number).store(nullptr, std::memory_order_relaxed);
        try {
            unused.push_back(number);
        } catch (...) {
            // The number is lost; the store is not.
        }
    }
    // The number must have come from take(): at() follows the chunk pointer without testing it for
    // null.
    MsgStore *get(uint32_t number) const { return at(number).load(std::memory_order_acquire); }

private:
    static constexpr uint32_t kFirstChunk = 1024;
    // The chunk of the highest number, plus one. With 1024 as the first size, number 1023 gives
    // bit_width(2047) - bit_width(1024) = 11 - 11, chunk 0, and number 1024 gives 12 - 11, chunk
    // 1.
    static constexpr int kChunks =
        std::bit_width(MessageClass::kMostStoreSlot + kFirstChunk) - std::bit_width(kFirstChunk) + 1;
    static ChunkPlace placeOf(uint32_t number) { return chunkPlaceOf(number, kFirstChunk); }
    std::atomic<MsgStore *> &at(uint32_t number) const
    {
        const ChunkPlace place = placeOf(number);
        return chunks[place.chunk].load(std::memory_order_acquire)[place.index];
    }
    std::mutex mutex;
    std::vector<uint32_t> unused;
    // 0 is no store; the first chunk's first number goes unused.
    uint32_t next = 1;
    std::atomic<std::atomic<MsgStore *> *> chunks[kChunks] = {};
};

// Never destroyed: a store ended during the program's exit still finds the table.
StoreSlots &storeSlots()
{
    static StoreSlots *slots = new StoreSlots;
    return *slots;
}

}  // namespace

// The number is taken last, so the table does not point to the store before reset() has run. If
// take() throws, no number is held and the destructor does not run.
MsgStore::MsgStore(ValEngine *runEngine) : engine(runEngine)
{
    reset();
    slotNumber = storeSlots().take(this);
}

// The destructor's body runs before the members go, so the table entry is already cleared when the
// message list is destroyed.
MsgStore::~MsgStore()
{
    storeSlots().give(slotNumber);
}

MsgStore *MsgStore::ofSlot(uint32_t number)
{
    return number != 0 ? storeSlots().get(number) : nullptr;
}

// Made at the first request, so a store that packs no text does not pay for it.
PackedTextBases &MsgStore::packedTextBases()
{
    if (!textBases)
        textBases = std::make_unique<PackedTextBases>();
    return *textBases;
}

// Clears the results of a run: counts, limits, first lines, listed and rejected messages. The
// category filters stay, so they also hold for the next run.
void MsgStore::reset()
{
    counts.clear();
    tidyCounts.clear();
    printedCounts.clear();
    cssErrorCount = 0;
    warningLimitReached = 0;
    errorLimitReached = 0;
    limitNotices = 0;
    cursor = -1;
    // These two point at messages placed in the list, so they are dropped before the list is
    // cleared.
    last = nullptr;
    beforeLast = nullptr;
    messages.clear();
    listedCommentCodes.clear();
    rejected.reset();
    rejectedTotal = 0;
    firstErrorLine = 0;
    firstWarningLine = 0;
}

int64_t MsgStore::optionValue(int32_t id) const
{
    return askEngine(engine, EngineQuestion::optionValue, id);
}

// Returns 0 for a message that was kept or merged, otherwise addRejected with the bits that tell
// more. Without an engine or a message it throws before taking anything, and the caller still owns
// the record. An Exception is written to stderr and thrown on with this method's code; other
// exceptions pass through as they are.
int32_t MsgStore::add_TakesMessage(MessageClass **message, const wchar_t *suffix)
{
    try {
        if (!engine || !message || !*message)
            throw Exception(textRow(TextRow::msgStoreMsgstoreAddTakesmessageValargsMsg));
        MessageClass *taken = *message;
        // Taken over before anything can throw: an exception must neither leak the record nor
        // leave it owned twice once it sits in one of the lists.
        *message = nullptr;
        return addMessage(taken, suffix);
    } catch (const Exception &e) {
        std::wstring line = L"Exception: 2011041170: ";
        line += e.getText();
        writeLineToStderr(line.c_str());
        rethrowWithCode(MessageId::addTakesMessageFault, e);
    }
}

// Runs the gates; the message is placed in the list, merged or rejected before it returns, so
// that the store owns it however the later steps end.
int32_t MsgStore::addMessage(MessageClass *message, const wchar_t *suffix)
{
    std::unique_ptr<MessageClass> owned(message);
    MessageClass &m = *message;
    int32_t result = 0;
    if (!m.hasStore())
        m.setStore(this);
    // A forced message still gets into a closed store.
    if (isClosed() && !m.isForced())
        m.cancel();
    bool keep = !m.isCancelled();
    if (keep) {
        // The events and the ID configuration may cancel the message, so its state is read again
        // after each, and a cancelled message skips the gates that follow.
        runMessageEvents(m);
        keep = !m.isCancelled();
    }
    if (keep) {
        applyMessageIdConfig(m);
        keep = !m.isCancelled();
    }
    // One shared bit with any mask is enough. Categories 0x6 against the masks 0x1 and 0x4 give 0
    // and then 4, so the message stays. An empty mask list lets everything through.
    if (keep && categoryMasks.isNotEmpty()) {
        bool shared = false;
        for (uint64_t i = 0; i < categoryMasks.size() && !shared; i++)
            shared = (static_cast<uint32_t>(categoryMasks.get(i)) & m.categories) != 0;
        if (!shared) {
            m.cancel();
            keep = false;
            // With this run flag an aria text gets past the masks: its cancellation is undone, and
            // the gates below still apply to it.
            if ((askEngine(engine, EngineQuestion::runFlags) & 0x80000) && m.isAriaText()) {
                m.cancel(false);
                keep = true;
            }
        }
    }
    // This list has to contain the message's category itself, while categoryList2 below asks
    // whether the category contains one of its entries. A message without a category fails both.
    if (keep && categoryList.getCount() > 0) {
        if (!m.hasCategoryText() || !categoryList.containsNoCase(*m.getCategory())) {
            m.cancel();
            keep = false;
        }
    }
    if (keep && categoryList2.getCount() > 0) {
        bool found = false;
        if (m.hasCategoryText())
            for (uint64_t i = 0; i < categoryList2.getCount() && !found; i++)
                found = m.getCategory()->containsNoCase(categoryList2.getStrStoreOrEmpty(i));
        if (!found) {
            m.cancel();
            keep = false;
            const uint32_t flags2 = static_cast<uint32_t>(optionValue(kFlagValidator2));
            const uint32_t clfOnly = optionMask(ValidatorFlag2::clfChecking | ValidatorFlag2::clfOnly);
            // Both bits have to be set, hence the comparison with the whole mask; errors and
            // warnings then stay in spite of the second list.
            if ((flags2 & clfOnly) == clfOnly && (m.isError() || m.isWarning()))
                keep = true;
        }
    }
    // Forcing overrides the gates above but not those below: the type gate can still refuse a
    // forced error or warning whose output is switched off, and a repeat is still dropped.
    if (!keep && m.isForced())
        keep = true;
    if (keep)
        keep = passesTypeGate(m);
    // Tested after the type gate, which has already counted the message, so a dropped repeat
    // remains in the counts.
    if (keep && isRepeatOfLast(m)) {
        keep = false;
        result |= addRepeated;
    }
    if (!keep) {
        result |= addRejected;
        // Has to be read before keepRejected, which may delete the message.
        if (m.isTextFiltered())
            result |= addTextFiltered;
        keepRejected(owned.release());
        return result;
    }
    // Lines below 1 do not count: a message without a line must not hide the first line
    // already found.
    if (m.hasLineNum() && !isLimitNotice(m)) {
        if (m.isError() && (firstErrorLine == 0 || m.getLineNum() < firstErrorLine))
            firstErrorLine = m.getLineNum();
        else if (m.isWarning() && (firstWarningLine == 0 || m.getLineNum() < firstWarningLine))
            firstWarningLine = m.getLineNum();
    }
    // Added before the message is placed, so that the search for a repeat compares texts with the
    // suffix in them.
    if (suffix)
        m.editText().appendWord(suffix);
    // A repeat merged into an earlier message may be deleted at once; no program sees it then.
    MessageClass *kept = message;
    if ((flags & flagMergeRepeats) && m.hasLocation())
        kept = addOrMergeRepeat(owned.release());
    else
        insertSorted(owned.release());
    // Null means the message was merged and then deleted, so neither message nor m may be used
    // from here on.
    if (kept == nullptr)
        return result;
    if (askEngine(engine, EngineQuestion::hasMessageAddedProgram, -1, kept))
        askEngine(engine, EngineQuestion::messageAdded, -1, kept);
    // Kept messages are many on a bad page: their texts rest packed.
    kept->packText();
    return result;
}

// Tells, before a message is built, whether addMessage would be sure to reject it, which saves
// building it. Answers true only once the rejected list is full, because until then a rejected
// message is stored and has to exist. Anything that could change the outcome, such as a filter, an
// ID configuration or an event program, makes it answer false. A true answer also counts as a
// rejection.
bool MsgStore::turnsAwayUnmade(int32_t type, int32_t id, bool forced)
{
    if (forced || engine == nullptr || isClosed() || rejectedTotal < kKeptRejected)
        return false;
    if (type != MessageClass::typeError && type != MessageClass::typeWarning)
        return false;
    if ((msgIdConfig != nullptr && msgIdConfig->getChildCount() > 0) || categoryMasks.isNotEmpty() ||
        categoryList.getCount() > 0 || categoryList2.getCount() > 0)
        return false;
    if ((flags & flagEventsRunning) == 0) {
        // -2 means not asked yet; the engine's answer is kept, and a negative one stands for no
        // such function.
        if (onMessageAddingIndex == -2)
            onMessageAddingIndex = askEngine(engine, EngineQuestion::findAddingFunction);
        if (onMessageAddingIndex >= 0)
            return false;
        if (askEngine(engine, EngineQuestion::hasMessageIdPrograms) != 0 &&
            askEngine(engine, EngineQuestion::findMessageIdProgram, id < 0 ? 0 : id) >= 0)
            return false;
    }
    // The gates of passesTypeGate, for a message that is neither forced nor exempt.
    const uint32_t outputFlags = static_cast<uint32_t>(optionValue(kFlagOutput));
    const bool warning = type == MessageClass::typeWarning;
    if (hasOption(outputFlags, warning ? OutputFlag::warnings : OutputFlag::errors)) {
        const int64_t count = warning ? counts.warnings : counts.errors;
        // The limit itself is still allowed: with a maximum of 50, a count of 49 gives 50 and the
        // message has to be made, while a count of 50 gives 51 and it is turned away. The limit is
        // then marked as reached, as passesTypeGate would do.
        if (count + int64_t{1} <= optionValue(warning ? kIntMaximumWarnings : kIntMaximumErrors))
            return false;
        (warning ? warningLimitReached : errorLimitReached) = 1;
    }
    rejectedTotal++;
    return true;
}

bool MsgStore::isLimitNotice(const MessageClass &m)
{
    return m.isError() && (m.getEngineCode() == kTooManyErrorsCode || m.getEngineCode() == kTooManyWarningsCode);
}

// Passing has side effects: the message is counted, so this must run once per message. Errors and
// warnings need their output switched on even when forced, while messages and comments pass if
// either holds.
bool MsgStore::passesTypeGate(MessageClass &m)
{
    const uint32_t outputFlags = static_cast<uint32_t>(optionValue(kFlagOutput));
    bool keep = true;
    switch (m.getType()) {
    case MessageClass::typeMessage: keep = hasOption(outputFlags, OutputFlag::messages) || m.isForced(); break;
    case MessageClass::typeWarning:
        if (!hasOption(outputFlags, OutputFlag::warnings))
            return false;
        if (counts.warnings + int64_t{1} > optionValue(kIntMaximumWarnings) && !m.isExemptFromLimits()) {
            keep = false;
            // Marked even if the message is forced and gets in after all.
            warningLimitReached = 1;
        }
        keep = keep || m.isForced();
        break;
    case MessageClass::typeError:
        if (!hasOption(outputFlags, OutputFlag::errors))
            return false;
        // The notice that a limit stopped the run is no finding in the document: it is counted
        // apart, so that a page stopped at its warnings does not count as having an error.
        if (isLimitNotice(m)) {
            limitNotices++;
            return true;
        }
        if (counts.errors + int64_t{1} > optionValue(kIntMaximumErrors) && !m.isExemptFromLimits()) {
            keep = false;
            errorLimitReached = 1;
        }
        keep = keep || m.isForced();
        break;
    case MessageClass::typeComment: keep = hasOption(outputFlags, OutputFlag::comments) || m.isForced(); break;
    // Types without a counter pass uncounted; this return also keeps them from the null that
    // ofType gives for them.
    default: return true;
    }
    if (!keep)
        return false;
    (*counts.ofType(m.getType()))++;
    // Tidy messages are counted twice over, in the totals above and here on their own.
    if (m.isTidy())
        (*tidyCounts.ofType(m.getType()))++;
    if (m.isError() && m.isCss()) {
        cssErrorCount++;
        askEngine(engine, EngineQuestion::cssErrorCounted, -1, &m);
    }
    return true;
}

// Compares with the two messages inserted last in time, whatever their places in the sorted list.
bool MsgStore::isRepeatOfLast(const MessageClass &m) const
{
    return (last && last->isSameAs(m)) || (beforeLast && beforeLast->isSameAs(m));
}

// Takes ownership. The position is searched by bisection, which relies on the list being in
// compareMessages order.
void MsgStore::insertSorted(MessageClass *message)
{
    beforeLast = last;
    last = message;
    uint64_t position = 0;
    try {
        // Bisection in the probing order of the sorted lists, so that equal messages land
        // where they always have.
        const uint64_t n = messages.size();
        if (n > 0) {
            // The upper bound starts at n, one past the last entry, yet mid stays below n. With 4
            // entries, a message that sorts after all of them probes 2, then 3, and gets position
            // 4.
            uint64_t lo = 0, hi = n, mid = n / 2;
            MessageList::Probe probe;
            for (;;) {
                int64_t r = compareMessages(message, messages.at(mid, probe));
                // An equal entry ends the search and the new message takes its position; with
                // several equal ones it is the one probed first, not necessarily the first in the
                // list.
                if (r == 0) {
                    position = mid;
                    break;
                }
                if (r < 0) {
                    // Has to come before hi = mid - 1, which would wrap around for an unsigned 0.
                    if (mid == 0) {
                        position = 0;
                        break;
                    }
                    hi = mid - 1;
                    uint64_t next = (lo + hi) / 2;
                    // A probe that no longer moves means the bounds have met: the place is before
                    // this entry here, and after it in the other branch.
                    if (next == mid) {
                        position = mid;
                        break;
                    }
                    mid = next;
                } else {
                    if (mid == n - 1) {
                        position = n;
                        break;
                    }
                    lo = mid + 1;
                    uint64_t next = (lo + hi) / 2;
                    if (next == mid) {
                        position = mid + 1;
                        break;
                    }
                    mid = next;
                }
            }
        }
    } catch (const Exception &e) {
        // The caller has already let go of the message, so it is put in the list even without a
        // sorted place; otherwise nobody would own it.
        push(message);
        rethrowWithCode(20120817123, e);
    }
    noteListed(*message);
    messages.insertAt(message, position);
}

// Takes ownership and returns the message while it still exists, or null once it has been merged
// and deleted. The first match in list order wins, and only messages with a location take part.
MessageClass *MsgStore::addOrMergeRepeat(MessageClass *message)
{
    MessageClass *match = nullptr;
    // Two scratch texts, because both messages' texts are needed at the same time.
    StrStore mine{0, 0, 0};
    StrStore theirs{0, 0, 0};
    messages.forEach([&](MessageClass *p) {
        if (!p->hasLocation())
            return true;
        bool same = p->getMsgId() == message->getMsgId();
        // IDs from 1 up match by number alone, whatever the texts say. When both are below 1 the
        // texts decide, ignoring case, so IDs 0 and -1 with the same text are a repeat; the
        // lengths are compared first to spare fetching most texts.
        if (p->getMsgId() < 1 && message->getMsgId() < 1) {
            same = p->textLength() == message->textLength();
            if (same) {
                const StrStore &a = p->textIn(mine);
                same = a.equalsNoCase(&message->textIn(theirs));
            }
        }
        if (same)
            match = p;
        return !same;
    });
    if (!match) {
        insertSorted(message);
        return message;
    }
    // The repeat is read here, before keepRejected may delete it.
    match->addRepeat(*message);
    return keepRejected(message) ? message : nullptr;
}

// Negative puts a first. A message without a column goes after one that has it, and at the same
// column the shorter range goes first.
int64_t MsgStore::compareLocation(const MessageClass *a, const MessageClass *b)
{
    const int64_t ac = a->getCharNum(), bc = b->getCharNum();
    if (ac <= 0 && bc > 0)
        return 1;
    if (ac > 0 && bc <= 0)
        return -1;
    if (ac > 0 && bc > 0 && a->hasCharLength() && b->hasCharLength()) {
        const int64_t al = a->getCharLength(), bl = b->getCharLength();
        if (ac == bc)
            return al - bl;
        // A range that covers the other's start goes after it, so inner ones come first: a at 10
        // with length 20 reaches to 30, so b at 15 goes before a.
        if (ac < bc && bc < ac + al)
            return 1;
        if (bc < ac && ac < bc + bl)
            return -1;
    }
    return ac - bc;
}

// Negative puts a first. The rules apply in turn: marked as first, comments last, line, plain
// messages after errors and warnings on the same line, and then the location.
int64_t MsgStore::compareMessages(const MessageClass *a, const MessageClass *b)
{
    if (a == b)
        return 0;
    const bool aFirst = (a->status & MessageClass::statusFirst) != 0;
    const bool bFirst = (b->status & MessageClass::statusFirst) != 0;
    if (aFirst != bFirst)
        return aFirst ? -1 : 1;
    if (a->isComment() != b->isComment())
        return a->isComment() ? 1 : -1;
    if (a->isComment()) {
        const bool aEarly = (a->status & MessageClass::statusFirstComment) != 0;
        const bool bEarly = (b->status & MessageClass::statusFirstComment) != 0;
        if (aEarly != bEarly)
            return aEarly ? -1 : 1;
        // Comments follow their numbers and never compare as equal unless they are the same
        // object, so the bisection does not stop early among them.
        return a->number < b->number ? -1 : 1;
    }
    if (a->getLineNum() != b->getLineNum())
        return a->getLineNum() - b->getLineNum();
    const bool aPlain = a->isMessage(), bPlain = b->isMessage();
    if (aPlain != bPlain)
        return aPlain ? 1 : -1;
    // Messages of one type without a line keep the order of their numbers; the subtraction is
    // widened so that it cannot overflow.
    if (a->getType() == b->getType() && !a->hasLineNum() && !b->hasLineNum())
        return int64_t{a->number} - b->number;
    return compareLocation(a, b);
}

// Takes ownership: true means the message is stored, false that it was deleted or null. The total
// counts both outcomes, and turnsAwayUnmade relies on it to know that the list is full.
bool MsgStore::keepRejected(MessageClass *message)
{
    if (!message)
        return false;
    rejectedTotal++;
    if (rejected && rejected->getCount() >= kKeptRejected) {
        delete message;
        return false;
    }
    if (!rejected)
        rejected = std::make_unique<PointerArrayManagerT<MessageClass>>(true);
    rejected->push(message);
    return true;
}

// The index counts from 1. Gives -1 when there is no such message and -2 when its type number is
// negative.
int32_t MsgStore::typeOfIndex(int64_t index) const
{
    MessageClass *m = index >= 1 ? messages.get(static_cast<uint64_t>(index - 1)) : nullptr;
    if (!m)
        return -1;
    return m->typeNumber() < 0 ? -2 : m->getType();
}

void MsgStore::setMessageLine(int64_t index, int64_t line)
{
    MessageClass *m = index >= 1 ? messages.get(static_cast<uint64_t>(index - 1)) : nullptr;
    if (!m)
        throw Exception(L"MsgStore::setMessageLine(): msgptr is nullptr");
    m->setLine(line);
}

// Returns the first match in list order, or null; the walk ends as soon as found is set.
MessageClass *MsgStore::findById(int32_t id) const
{
    MessageClass *found = nullptr;
    messages.forEach([&](MessageClass *m) {
        if (m->getMsgId() == id)
            found = m;
        return found == nullptr;
    });
    return found;
}

int64_t MsgStore::countById(int32_t id) const
{
    int64_t n = 0;
    messages.forEach([&](MessageClass *m) {
        n += m->getMsgId() == id;
        return true;
    });
    return n;
}

// Changes every message with this ID and returns how many there were. Editing works on the open
// text, so each one is packed again afterwards.
int64_t MsgStore::appendTextToId(const wchar_t *suffix, int32_t id)
{
    int64_t n = 0;
    messages.forEach([&](MessageClass *m) {
        if (m->getMsgId() == id) {
            m->editText().appendWord(suffix);
            m->packText();
            n++;
        }
        return true;
    });
    return n;
}

bool MsgStore::hasCommentNumber(int32_t code) const
{
    return std::find(listedCommentCodes.begin(), listedCommentCodes.end(), code) != listedCommentCodes.end();
}

// Notes each engine code once. Called from insertSorted, so a comment merged into an earlier one
// is not noted.
void MsgStore::noteListed(const MessageClass &message)
{
    if (message.isComment() && !hasCommentNumber(message.getEngineCode()))
        listedCommentCodes.push_back(message.getEngineCode());
}

bool MsgStore::hasWarningWithText(int32_t code, const wchar_t *value) const
{
    const wchar_t *wanted = value ? value : L"";
    // The callback returns false at a match, which ends the walk and makes forEach return false;
    // hence the negation. A null value is sought as an empty text, but a message with no aux text
    // does not match even that.
    return !messages.forEach([&](MessageClass *m) {
        return !(m->isWarning() && m->getEngineCode() == code && m->getAux() && m->getAux()->equals(wanted));
    });
}

uint64_t MsgStore::longestText() const
{
    uint64_t longest = 0;
    messages.forEach([&](MessageClass *m) {
        if (m->textLength() > longest)
            longest = m->textLength();
        return true;
    });
    return longest;
}

int64_t MsgStore::getJobHandle() const
{
    return engine ? askEngine(engine, EngineQuestion::jobHandle) : -1;
}

// The index counts from 1; without such a message the output is emptied rather than left with its
// former text.
void MsgStore::formatMessage(StrStore &out, int64_t index, const wchar_t *format, int32_t formatFlags) const
{
    MessageClass *m = index >= 1 ? messages.get(static_cast<uint64_t>(index - 1)) : nullptr;
    if (!m) {
        out.clear();
        return;
    }
    m->formatCustom(out, format, formatFlags);
}

void MsgStore::finishRepeats()
{
    if (flags & flagRepeatsFinished)
        return;
    // Set before the merge test, so later calls return at once even if this one had nothing to
    // finish.
    flags |= flagRepeatsFinished;
    if (!(flags & flagMergeRepeats))
        return;
    messages.forEach([](MessageClass *m) {
        m->finishRepeats();
        return true;
    });
}

void MsgStore::mergeNestedLocations(const LocStore &where)
{
    if (where.getLine() <= 0)
        return;
    messages.forEach([&](MessageClass *m) {
        const int64_t line = m->getLineNum();
        if (line < where.getLine() || (line == where.getLine() && m->getCharNum() < where.getColumn()))
            m->setLocation(where);
        return true;
    });
}

// Sends each message through this store's own gates, so some may be rejected or merged here. The
// other store's pointers into its list are dropped, as it no longer owns those messages.
void MsgStore::takeMessagesFrom(MsgStore &other, const wchar_t *suffix)
{
    std::vector<MessageClass *> taken = other.messages.releaseAll();
    other.listedCommentCodes.clear();
    other.last = other.beforeLast = nullptr;
    size_t i = 0;
    try {
        for (; i < taken.size(); i++) {
            // The other store may go before these messages do; they belong here now.
            taken[i]->setStore(this);
            add_TakesMessage(&taken[i], suffix);
        }
    } catch (...) {
        // Begins with the message that failed: its pointer is null if add_TakesMessage had taken
        // it over, and deleting null does nothing. The ones after it have no owner but this
        // vector.
        for (; i < taken.size(); i++)
            delete taken[i];
        throw;
    }
}

void MsgStore::compact()
{
    messages.forEach([](MessageClass *m) {
        m->compact();
        return true;
    });
    messages.shrinkToFit();
    for (StringArrayStore *list : {&categoryList, &categoryList2})
        for (uint64_t i = 0; i < list->getCount(); i++)
            if (StrStore *s = list->get(i))
                s->shrinkToFit();
    categoryMasks.shrinkToFit();
    // The rejected list does not exist until the first rejection.
    if (rejected) {
        for (uint64_t i = 0; i < rejected->getCount(); i++)
            if (MessageClass *m = rejected->get(i))
                m->compact();
        rejected->shrinkArrayLength();
    }
}
