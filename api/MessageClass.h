#pragma once
// One finding of a run: a typed text with a location, a message id, category bits and the
// numbers that the sort and the report formats need. A record is made bound to the run's
// message store, filled, and handed to MsgStore::add_TakesMessage, which owns it from then on.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "api/MessageKinds.h"
#include "api/MessageRecordPool.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

class FileStore;
class MsgStore;
struct PackedText;
struct SharedCategory;
class ValEngine;
class VarStore;
class ZrNodeClass;

// Recent whole packed texts of one store, which a newly packed text may share its start and end
// with: the messages of one check differ often in a name or a number only.
class PackedTextBases {
public:
    PackedTextBases() = default;
    PackedTextBases(const PackedTextBases &) = delete;
    PackedTextBases &operator=(const PackedTextBases &) = delete;
    ~PackedTextBases() { clear(); }
    void clear();

    static constexpr int kCount = 8;
    PackedText *bases[kCount] = {};
    int next = 0;
    // Texts derived from these since the last new base (see packText): another store's texts
    // make their own bases.
    uint32_t derivedSinceNewBase = 0;
    // Recent category texts, which messages share.
    static constexpr int kCategoryCount = 8;
    SharedCategory *categories[kCategoryCount] = {};
    int nextCategory = 0;
};

class MessageClass {
public:
    enum Type : int32_t { typeNone = 0, typeError = 1, typeWarning = 2, typeComment = 3, typeMessage = 4 };
    enum Status : uint32_t {
        statusExempt = 0x1,         // not counted against the maximum numbers
        statusCancelled = 0x2,      // not stored
        statusForced = 0x4,         // kept although a filter, switch, limit or closed store rejects it
        statusFirstComment = 0x8,   // among comments, sorted first
        statusFirst = 0x10,         // sorted before everything without it
        statusTextFiltered = 0x20,  // disabled by a message-id entry found by its text
    };
    enum Category : uint32_t {
        categoryCss = 0x1,
        categoryAccessibility = 0x2,
        categoryPhp = 0x4,
        categoryTidy = 0x8,
        categoryNsgmls = 0x10,
        categoryJavaScriptLint = 0x20,
        categoryXml = 0x80,
        categoryJsLint = 0x100,
        categoryWcag2Rule = 0x200,
        categoryJsHint = 0x400,
    };
    // Flag-word bits of the WCAG 2 levels A, AA and AAA.
    static constexpr uint32_t flagWcagLevels = 0x38000;
    // Modes of writeText.
    enum WriteMode : int32_t { writeConsole = 1, writeKeyValue = 2, writeResetNumbers = 3 };
    // Bit of formatCustom's flags: the output is HTML.
    static constexpr int32_t formatHtml = 0x1;

    explicit MessageClass(MsgStore *owner);
    ~MessageClass();
    MessageClass(const MessageClass &) = delete;
    MessageClass &operator=(const MessageClass &) = delete;
    // Records are taken from a pool of equal slots (MessageRecordPool.cpp).
    static void *operator new(std::size_t size);
    static void operator delete(void *record, std::size_t size) noexcept;

    // ---- Filling ----
    void set(const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
             const wchar_t *messageText, int32_t id);
    // The same with the whole text: a NUL in it becomes U+FFFD, so that it does not end the text.
    void set(const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
             const StrStoreBase &messageText, int32_t id);
    void setWithCategory(const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
                         const StrStore *messageText, const StrStore *category, int32_t id);
    void setCategoryText(const StrStoreBase &category);
    void setCategoryFromEngine(ValEngine *engine, int32_t category);
    // Moves the value in (it is left undefined); null removes the variables.
    void setVariables(VarStore *value);
    void saveTextBeforeFilter();
    void setAuxText(const wchar_t *value);
    // The id, the engine's code, the flag word, the type and the store are kept as one interned
    // kind (MessageKinds.h); rule programs may set the flag word to any value.
    void setType(int32_t value)
    {
        MessageKind changed = kindValues();
        changed.type = value;
        setKind(changed);
    }
    void setEngineCode(int32_t value)
    {
        MessageKind changed = kindValues();
        changed.engineCode = value;
        setKind(changed);
    }
    void setMsgId(int32_t value)
    {
        MessageKind changed = kindValues();
        changed.msgId = value;
        setKind(changed);
    }
    void setFlags(uint32_t value)
    {
        MessageKind changed = kindValues();
        changed.flags = value;
        setKind(changed);
    }
    void addFlags(uint32_t bits) { setFlags(getFlags() | bits); }
    void setKind(const MessageKind &value);
    void setNumber(int32_t value) { number = value; }
    void setStore(MsgStore *owner);
    void cancel() { status |= statusCancelled; }
    void cancel(bool on) { status = on ? (status | statusCancelled) : (status & ~uint32_t{statusCancelled}); }
    void markTextFiltered() { status |= statusTextFiltered; }

    // ---- The place ----
    // Kept as a 24-bit line, a 26-bit column and a 14-bit length in the record; a place that does
    // not fit them is kept whole beside the record, so that every value reads back as set.
    LocStore getLocation() const;
    void setLocation(const LocStore &where);
    // As LocStore::setLine: a line below -1 is ignored.
    void setLine(int64_t value);

    // ---- Queries ----
    int32_t getMsgId() const { return kindValues().msgId; }
    int32_t getEngineCode() const { return kindValues().engineCode; }
    uint32_t getFlags() const { return kindValues().flags; }
    const MessageKind &kindValues() const { return kind != kWideKind ? messageKindAt(kind) : extras->kind; }
    int64_t getLineNum() const
    {
        return linePlusOne != kWidePlace ? static_cast<int64_t>(linePlusOne) - 1 : widePlace().getLine();
    }
    int64_t getCharNum() const
    {
        return linePlusOne != kWidePlace ? static_cast<int64_t>(columnPlusOne) - 1 : widePlace().getColumn();
    }
    int64_t getCharLength() const
    {
        return linePlusOne != kWidePlace ? static_cast<int64_t>(lengthLow | lengthHigh << kLengthLowBits) - 1
                                         : widePlace().getLength();
    }
    bool hasLocation() const { return getLineNum() >= 0; }
    bool hasLineNum() const { return getLineNum() > 0; }
    bool hasCharNum() const { return getCharNum() > 0; }
    bool hasCharLength() const { return getCharLength() > 0; }
    const wchar_t *getCategoryText() const;
    // Null when the message has none.
    const StrStore *getCategory() const;
    const wchar_t *getAuxText() const { return extras && extras->auxText ? extras->auxText->getString() : L""; }
    const StrStore *getAux() const { return extras ? extras->auxText.get() : nullptr; }
    bool hasCategoryText() const;
    VarStore *getVariables() const { return extras ? extras->variables.get() : nullptr; }
    const StrStore *getTextBeforeFilter() const { return extras ? extras->textBeforeFilter.get() : nullptr; }
    const StrStore *getTextBeforeRepeats() const { return extras ? extras->textBeforeRepeats.get() : nullptr; }
    uint64_t getRepeatCount() const { return extras ? extras->repeatCount : 0; }
    // The numbers of the text's leading "[N]" and "[N] [M]" groups; -1 without.
    int32_t getMessageFlag() const { return extras ? extras->messageFlag : numbersInText ? textNumber(0) : -1; }
    int32_t getMessageFlag2() const { return extras ? extras->messageFlag2 : numbersInText ? textNumber(1) : -1; }
    void setRepeatCount(uint64_t value) { ensureExtras().repeatCount = value; }
    int32_t getType() const { return kindValues().type; }
    bool isError() const { return getType() == typeError; }
    bool isWarning() const { return getType() == typeWarning; }
    bool isComment() const { return getType() == typeComment; }
    bool isMessage() const { return getType() == typeMessage; }
    bool isCss() const { return (categories & categoryCss) != 0; }
    bool isTidy() const { return (categories & categoryTidy) != 0; }
    bool hasCategoryBits(uint32_t mask) const { return (categories & mask) != 0; }
    bool isForced() const { return (status & statusForced) != 0; }
    bool isCancelled() const { return (status & statusCancelled) != 0; }
    bool isTextFiltered() const { return (status & statusTextFiltered) != 0; }
    bool isExemptFromLimits() const { return (status & statusExempt) != 0; }
    bool hasWcagLevel() const { return (getFlags() & flagWcagLevels) != 0; }
    bool hasStore() const { return kindValues().store != 0; }
    MsgStore *getStore() const;
    int64_t getJobHandle() const;
    int64_t getContextWidth() const;
    // A double quote followed by "aria-", ignoring case.
    bool isAriaText() const;
    bool isSameAs(const MessageClass &other) const;
    int32_t typeNumber() const
    {
        const int32_t type = getType();
        return type >= typeError && type <= typeMessage ? type : -1;
    }

    // ---- Text operations ----
    void parseTextPrefixes(const wchar_t *source);
    // The ENGLISH value of a language block such as { FRENCH : "..." ENGLISH : "..." }; any
    // other text is taken whole.
    static void pickEnglish(StrStore &target, const wchar_t *source);
    // The text without its leading bracketed numbers ("[65] [3] text" gives "text").
    static void stripLeadingGroups(const wchar_t *source, StrStore &out);
    // Reads the next marker such as "[A, 4.1.1; G134]" at or after position; true when a
    // complete one was found, and position then stands on its closing bracket.
    static bool parseWcagMarker(const StrStoreBase &source, int64_t &position, StrStore &level, StrStore &criterion,
                                StrStore &technique);

    // ---- Repeats ----
    void addRepeat(const MessageClass &later);
    void finishRepeats();
    void repeatSummary();
    uint64_t getRepeatLocationCount() const { return extras && extras->repeats ? extras->repeats->getCount() : 0; }

    // ---- Names ----
    static const wchar_t *typeName(int32_t messageType);
    static const wchar_t *typeNameLower(int32_t messageType);
    static const wchar_t *typeNameUpper(int32_t messageType);
    static const wchar_t *typeNameShort(int32_t messageType);
    static const wchar_t *typeNameShortLower(int32_t messageType);
    const wchar_t *typeName() const { return typeName(getType()); }
    const wchar_t *typeNameLower() const { return typeNameLower(getType()); }
    const wchar_t *typeNameUpper() const { return typeNameUpper(getType()); }
    const wchar_t *typeNameShort() const { return typeNameShort(getType()); }
    const wchar_t *typeNameShortLower() const { return typeNameShortLower(getType()); }
    static const wchar_t *categoryName(uint32_t bits);
    const wchar_t *categoryNames() const { return categoryName(categories); }
    const wchar_t *groupName() const;

    // ---- Text formats ----
    bool writeText(FileStore *out, int32_t mode, int64_t width, bool marker, int32_t extra);
    static bool wrapText(FileStore &out, const wchar_t *source, int64_t width);
    static bool wrapChars(FileStore &out, const wchar_t *text, size_t length, int64_t width);
    void formatCustom(StrStore &out, const wchar_t *format, int32_t formatFlags) const;
    // Fills a "message" element of the XML report: attributes, then the text as its child.
    void writeXml(ZrNodeClass &element) const;

    void compact();

    // ---- The text ----
    // A stored message keeps its text packed (a byte per ASCII character) and unpacks it for the
    // first reader or editor, after which it stays unpacked: pointers into it stay valid until
    // it is edited.
    const StrStore &getText() const
    {
        if (extras.packedHandle())
            unpackText();
        return extras ? extras->text : noText();
    }
    StrStore &editText()
    {
        if (extras.packedHandle())
            unpackText();
        return ensureExtras().text;
    }
    uint64_t textLength() const;
    // The text without unpacking it in place: from the record when unpacked, else decoded
    // into scratch. For walks over every message, which would otherwise unpack them all.
    const StrStore &textIn(StrStore &scratch) const;
    // Appends the text when it is all printable ASCII, which needs no cleaning; false (out as it
    // was) otherwise.
    bool appendPrintableText(StrStore &out) const;
    bool textEquals(const MessageClass &other) const;
    // Packs the text, sharing what it has in common with a recent text of its store.
    void packText();
    bool isTextPacked() const { return extras.packedHandle() != 0; }
    // Packed into the record itself, beside its base: no text of its own.
    bool isTextInPlace() const { return extras.holdsTextInPlace(); }

    // ---- Members; the creators OR whole words into status and categories ----
    int32_t number = -1;

    // Status and Category bits, narrow so that they share a word with the kind.
    static constexpr int kStatusBits = 6;
    static constexpr int kCategoryBits = 11;
    uint32_t status : kStatusBits = 0;
    uint32_t categories : kCategoryBits = 0;

private:
    // The numbers of the packed text's leading groups are read from it: a block kept for them
    // alone cost a message per line more than its record.
    mutable uint32_t numbersInText : 1 = 0;
    // The index of the interned kind (kWideKind: it is in the rare fields): a million records
    // keep no more than a few thousand kinds.
    static constexpr int kKindBits = 14;
    static constexpr uint32_t kWideKind = (1u << kKindBits) - 1;
    uint32_t kind : kKindBits = 0;
    // The place's line, column and length, each plus one, so that an unknown value (-1) is 0;
    // kWidePlace for the line: the place is in widePlace(). The length's bits share the line's
    // and the column's words.
    static constexpr int kLineBits = 24;
    static constexpr uint32_t kWidePlace = (1u << kLineBits) - 1;
    static constexpr int kColumnBits = 26;
    static constexpr int kLengthLowBits = 32 - kLineBits;
    static constexpr int kLengthBits = kLengthLowBits + 32 - kColumnBits;
    uint32_t linePlusOne : kLineBits = 0;
    uint32_t lengthLow : kLengthLowBits = 0;
    uint32_t columnPlusOne : kColumnBits = 0;
    uint32_t lengthHigh : 32 - kColumnBits = 0;

public:
    // The most live stores (MsgStore::slot).
    static constexpr uint32_t kMostStoreSlot = (1u << 27) - 1;

private:
    // What a kept message seldom has, made on demand: the unpacked text (a stored message keeps
    // its text packed), the rule variables, the texts of filters, repeats and notes.
    struct Extras {
        StrStore text{0, 0, 0};
        std::unique_ptr<VarStore> variables;
        std::unique_ptr<StrStore> textBeforeFilter;
        std::unique_ptr<StrStore> auxText;
        std::unique_ptr<StrStore> textBeforeRepeats;
        std::unique_ptr<PointerArrayManagerT<LocStore>> repeats;
        // The place when it does not fit the record.
        std::unique_ptr<LocStore> place;
        uint64_t repeatCount = 0;
        // The packed text by its slot's handle (MessageRecordPool.h; 0 for none).
        uint32_t packed = 0;
        int32_t messageFlag = -1;
        int32_t messageFlag2 = -1;
        // The kind when the process's table of kinds is full.
        bool hasOwnKind = false;
        MessageKind kind;
        // A share of the category text, owned by the slot below.
        SharedCategory *category = nullptr;
        // Nothing but the text; the category does not count, the slot keeps it without a block.
        bool holdsOnlyText() const;
        // Nothing but the text and its numbers.
        bool holdsOnlyTextAndNumbers() const;
    };
    // The rare fields, or while there are none the packed text and the category by their slots'
    // handles (MessageRecordPool.h): the category is common (the messages of a sheet carry one
    // each) but takes no block of its own, and a word less per record counts when a run keeps a
    // million of them. Without a category, the word may hold a text in place instead: its base's
    // handle, its ends and a few characters of its own (see packText). The low two bits tell
    // which: 0 the block (or nothing), 1 a category and a text, 2 a text in place, 3 a text
    // alone. The text's handle (the base's for a text in place) is the high 31 bits but in a
    // block.
    class ExtrasSlot {
    public:
        ExtrasSlot() = default;
        ExtrasSlot(const ExtrasSlot &) = delete;
        ExtrasSlot &operator=(const ExtrasSlot &) = delete;
        ~ExtrasSlot();
        explicit operator bool() const { return get() != nullptr; }
        Extras *get() const
        {
            const uint64_t value = word();
            return (value & kTagBits) ? nullptr : reinterpret_cast<Extras *>(static_cast<uintptr_t>(value));
        }
        Extras *operator->() const { return get(); }
        Extras &operator*() const { return *get(); }
        // The block, made on demand; the category and the text's handle move into it. Not while
        // a text is in place.
        Extras &ensure();
        // Frees the block and keeps its category and text.
        void reset();
        // The packed text's handle, or the base's of a text in place; 0 for none.
        uint32_t packedHandle() const
        {
            const uint64_t value = word();
            if (value & kTagBits)
                return static_cast<uint32_t>(value >> kHandleShift);
            return value ? reinterpret_cast<const Extras *>(static_cast<uintptr_t>(value))->packed : 0;
        }
        // Not while a text is in place; 0 forgets the text (not releasing it).
        void setPackedHandle(uint32_t handle);
        SharedCategory *category() const;
        // Takes the caller's share (null for none) and releases the one held. A category (not
        // null) only while no text is in place.
        void setCategory(SharedCategory *value);
        bool holdsTextInPlace() const { return (word() & kTagBits) == kTextInPlace; }
        // The fields of a text in place (shifted down to bit 0); 0 when the slot holds none.
        uint32_t textInPlace() const
        {
            return holdsTextInPlace() ? static_cast<uint32_t>(word() >> kTagWidth) & kLowMask : 0;
        }
        // Only into a slot with neither a block nor a category nor a text; fields not 0.
        void setTextInPlace(uint32_t fields, uint32_t baseHandle)
        {
            setWord(uint64_t{baseHandle} << kHandleShift | uint64_t{fields} << kTagWidth | kTextInPlace);
        }
        // The text in place gives way to a packed text (0: none); no category comes with it.
        void replaceTextInPlace(uint32_t handle)
        {
            setWord(handle ? uint64_t{handle} << kHandleShift | kTextAlone : 0);
        }
        static constexpr uint64_t kTagBits = 3;
        static constexpr int kTagWidth = 2;
        static constexpr int kHandleShift = 64 - message_slots::kHandleBits;
        // The bits between the tag and the text's handle: a category's handle, or the fields of
        // a text in place.
        static constexpr int kLowBits = kHandleShift - kTagWidth;
        static constexpr uint32_t kLowMask = static_cast<uint32_t>((uint64_t{1} << kLowBits) - 1);
        static constexpr uint64_t kTextInPlace = 2;

    private:
        // A block from the thread's kept one (which keeps its text's room), else a new one; a
        // freed block that held no more than a text becomes the kept one.
        static Extras *takeBlock();
        static void giveBlock(Extras *block);
        static constexpr uint64_t kCategoryAndText = 1;
        static constexpr uint64_t kTextAlone = 3;
        static_assert(kLowBits >= message_slots::kHandleBits);
        // The word without a block, for a category and a text; 0 when neither.
        static uint64_t handlesWord(uint32_t categoryHandle, uint32_t textHandle)
        {
            if (categoryHandle)
                return uint64_t{textHandle} << kHandleShift | uint64_t{categoryHandle} << kTagWidth | kCategoryAndText;
            return textHandle ? uint64_t{textHandle} << kHandleShift | kTextAlone : 0;
        }
        uint32_t categoryHandle() const;
        // Kept aligned for 4 bytes: a pointer's alignment would pad every record by 4.
        uint64_t word() const
        {
            uint64_t value;
            std::memcpy(&value, bytes, sizeof value);
            return value;
        }
        void setWord(uint64_t value) { std::memcpy(bytes, &value, sizeof value); }
        alignas(uint32_t) unsigned char bytes[sizeof(uint64_t)] = {};
    };
    Extras &ensureExtras() const;
    static const StrStore &noText();
    const LocStore &widePlace() const { return *extras->place; }
    void appendDocSource(StrStore &out) const;
    void unpackText() const;
    void releasePacked() const;
    // Number 0 or 1 of the leading groups of the packed text.
    int32_t textNumber(int which) const;
    // The numbers of a text's leading "[N]" and "[N] [M]" groups, -1 for each missing; answers
    // how many it found.
    static int readNumberGroups(const wchar_t *text, int32_t numbers[2]);
    // The text in place becomes a packed text of its own, so that the word is free for the block
    // or a category.
    void moveTextOutOfPlace() const;
    void decodePacked(StrStore &out) const;

    PackedText *packedText() const;
    void setPackedText(PackedText *text) const;

    mutable ExtrasSlot extras;
};
