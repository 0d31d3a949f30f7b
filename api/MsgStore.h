#pragma once
// The message list of one run. Every message enters through add_TakesMessage, which lets rule
// programs see, change or cancel it, applies the message-id configuration, the category
// filters, the per-type output switches and the maximum numbers, drops a repeat of either of
// the last two messages, and inserts the rest in report order (or merges it into an earlier
// equal message). The first rejected messages are kept in a secondary list; past
// kKeptRejected only counted, since a document far past the maximum numbers would otherwise
// keep every refused text alive.
#include <cstdint>
#include <memory>
#include <vector>

#include "api/MessageList.h"
#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StringArrayStore.h"

class FileStore;
class LocStore;
class MessageClass;
class PackedTextBases;
class StrStore;
class ValEngine;
class ZrNodeClass;

class MsgStore {
public:
    // Bits of the result word of add_TakesMessage.
    enum : int32_t { addRejected = 0x1, addTextFiltered = 0x2, addRepeated = 0x8 };
    // Bits of flags.
    enum : uint32_t {
        flagMergeRepeats = 0x1,
        flagRepeatsFinished = 0x2,
        flagClosed = 0x4,
        flagEventsRunning = 0x8,
    };

    // Counts by type, in the order the value identifiers read them.
    struct TypeCounts {
        uint32_t messages = 0;
        uint32_t warnings = 0;
        uint32_t errors = 0;
        uint32_t comments = 0;
        // The count of a type 1 to 4; null for any other type.
        uint32_t *ofType(int32_t type);
        void clear() { *this = TypeCounts(); }
    };

    explicit MsgStore(ValEngine *runEngine);
    ~MsgStore();
    MsgStore(const MsgStore &) = delete;
    MsgStore &operator=(const MsgStore &) = delete;

    // Takes the message in every case; *message is null afterwards (unless an Exception
    // escapes, which leaves it as it was).
    int32_t add_TakesMessage(MessageClass **message, const wchar_t *suffix = nullptr);
    void reset();

    // ---- Reading ----
    uint64_t count() const { return messages.size(); }
    MessageClass *at(uint64_t index) const { return messages.at(index); }
    MessageClass *get(uint64_t index) const { return messages.get(index); }
    void push(MessageClass *message)
    {
        noteListed(*message);
        messages.push(message);
    }
    int32_t typeOfIndex(int64_t index) const;
    void setMessageLine(int64_t index, int64_t line);
    MessageClass *findById(int32_t id) const;
    int64_t countById(int32_t id) const;
    int64_t appendTextToId(const wchar_t *suffix, int32_t id);
    bool hasCommentNumber(int32_t code) const;
    bool hasWarningWithText(int32_t code, const wchar_t *value) const;
    uint64_t longestText() const;
    int64_t getJobHandle() const;
    void formatMessage(StrStore &out, int64_t index, const wchar_t *format, int32_t formatFlags) const;
    template <class F>
    bool forEach(F visit) const
    {
        return messages.forEach(visit);
    }

    // ---- After and around the run ----
    void finishRepeats();
    void mergeNestedLocations(const LocStore &where);
    void takeMessagesFrom(MsgStore &other, const wchar_t *suffix);
    static constexpr uint64_t kKeptRejected = 1000;
    // False when the message was deleted (past kKeptRejected).
    bool keepRejected(MessageClass *message);
    // Whether a message of the type (error or warning), id and force, added now, would be
    // turned away by its maximum number or output switch whatever its text: no program, message-id
    // setting or category filter could change it first, and the rejected messages kept to be
    // read are kept already. Then it is counted as rejected, as add_TakesMessage counts it, and
    // the caller need not make it.
    bool turnsAwayUnmade(int32_t type, int32_t id, bool forced);
    // Every rejected message; only the first kKeptRejected can be read.
    uint64_t rejectedCount() const { return rejectedTotal; }
    MessageClass *rejectedAt(uint64_t index) const { return rejected ? rejected->get(index) : nullptr; }
    void compact();
    void close() { flags |= flagClosed; }
    bool isClosed() const { return (flags & flagClosed) != 0; }
    // onMessageAdding or an onMessageID_ program runs for a message being added.
    bool areEventsRunning() const { return (flags & flagEventsRunning) != 0; }

    // ---- Reports ----
    // Appends a "messagelist" element with the counts and one "message" element per message.
    void writeXml(ZrNodeClass *parent) const;
    // The same "messagelist" element with the counts but without its messages; null without a parent.
    ZrNodeClass *writeXmlList(ZrNodeClass *parent) const;
    // Replaces the buffer's lines with the CSV list: a header line, then one line per message.
    void writeCsv(FileStore &buffer) const;

    // ---- The report writer's cursor ----
    void setCursor(int64_t position) { cursor = position; }
    void advanceCursor() { cursor++; }
    int64_t getCursor() const { return cursor; }
    MessageClass *atCursor() const { return cursor >= 0 ? messages.get(static_cast<uint64_t>(cursor)) : nullptr; }

    // ---- Order ----
    static int64_t compareMessages(const MessageClass *a, const MessageClass *b);
    static int64_t compareLocation(const MessageClass *a, const MessageClass *b);

    // The recent packed texts that newly packed texts of this store may share bytes with.
    PackedTextBases &packedTextBases();

    // The store's number among the live stores, which its records keep instead of a pointer; a
    // number is reused once its store is gone.
    uint32_t slot() const { return slotNumber; }
    // The live store of a number; null for 0.
    static MsgStore *ofSlot(uint32_t number);

    ValEngine *getEngine() const { return engine; }
    void setEngine(ValEngine *runEngine) { engine = runEngine; }

    // ---- State read by the summary, statistics and value identifiers ----
    int64_t firstErrorLine = 0;
    int64_t firstWarningLine = 0;
    int32_t warningLimitReached = 0;
    int32_t errorLimitReached = 0;
    // The notices that a limit stopped the run ("too many errors", "too many warnings"): shown as
    // errors but counted here, not in counts.
    uint32_t limitNotices = 0;
    TypeCounts counts;
    uint64_t cssErrorCount = 0;
    TypeCounts printedCounts;  // running numbers of the console headers
    TypeCounts tidyCounts;
    ZrNodeClass *msgIdConfig = nullptr;  // the "msgidcfgset" element, not owned
    StringArrayStore categoryList;       // allowed category texts (equal, ignoring case)
    StringArrayStore categoryList2;      // allowed category text parts (contained, ignoring case)
    IntStore categoryMasks;              // allowed category-bit masks
    int64_t onMessageAddingIndex = -2;   // -2 not looked up yet, -1 none
    uint32_t flags = 0;
    uint32_t contextWidth = 150;

private:
    int32_t addMessage(MessageClass *message, const wchar_t *suffix);
    void runMessageEvents(MessageClass &message);
    void runEvent(MessageClass &message, bool adding, int64_t index);
    void applyMessageIdConfig(MessageClass &message);
    bool passesTypeGate(MessageClass &message);
    // The engine's codes of the two limit notices (rows 50 and 90 of its error table).
    static constexpr int32_t kTooManyErrorsCode = 50;
    static constexpr int32_t kTooManyWarningsCode = 90;
    static bool isLimitNotice(const MessageClass &message);
    bool isRepeatOfLast(const MessageClass &message) const;
    void insertSorted(MessageClass *message);
    // Keeps the engine codes of the listed comments, which hasCommentNumber reads instead of
    // walking a list that holds a message per fault; a listed message keeps its type and code.
    void noteListed(const MessageClass &message);
    // The message when it is still alive (inserted, or merged and kept among the rejected).
    MessageClass *addOrMergeRepeat(MessageClass *message);
    int64_t optionValue(int32_t id) const;

    MessageList messages;
    std::vector<int32_t> listedCommentCodes;
    int64_t cursor = -1;
    ValEngine *engine = nullptr;
    MessageClass *last = nullptr;
    MessageClass *beforeLast = nullptr;
    std::unique_ptr<PointerArrayManagerT<MessageClass>> rejected;
    uint64_t rejectedTotal = 0;
    std::unique_ptr<PackedTextBases> textBases;
    uint32_t slotNumber = 0;
};
