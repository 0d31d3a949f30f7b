#include "api/MessageClass.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "api/EngineLink.h"
#include "api/MessageRecordPool.h"
#include "api/MsgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/NarrowChars.h"
#include "core/SanitizerBuild.h"
#include "core/TextRows.h"
#include "rules/lang/VarStore.h"

#if QM_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

// A packed text: its own bytes, after the first prefix bytes of its base and before the last
// suffix bytes of it. A base is always a whole text (no base of its own), so that a text is at
// most three runs of bytes. Shared by count; the last owner frees it. The header is narrow and
// comes from the message slots, since a page may keep a text of a few own bytes per message.
// A text with a base is mostly a DerivedText instead (see there).
struct PackedText {
    PackedText *base = nullptr;
    std::atomic<uint32_t> owners{1};
    uint32_t length = 0;  // characters
    uint32_t own = 0;
    uint16_t prefix = 0;
    uint16_t suffix = 0;
    // The most a text shares with its base at either end.
    static constexpr uint32_t kMostShared = UINT16_MAX;

    uint8_t *bytes() { return reinterpret_cast<uint8_t *>(this + 1); }
    const uint8_t *bytes() const { return reinterpret_cast<const uint8_t *>(this + 1); }

    static PackedText *make(uint32_t ownBytes)
    {
        void *memory = takeMessageSlot(sizeof(PackedText) + ownBytes);
        auto *text = new (memory) PackedText;
        text->own = ownBytes;
        return text;
    }
    // Never on a DerivedText, which has one owner.
    static void retain(PackedText *text)
    {
        if (text)
            text->owners.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(PackedText *text);
};

static_assert(sizeof(void *) != 8 || sizeof(PackedText) == 24);
// Message slots are aligned for a pointer.
static_assert(alignof(PackedText) <= alignof(void *));

// A text with a base, in a header a third smaller: the texts made from a recent one are the
// most, and each has one record for owner, so it keeps no count. Its first word is its base
// with the low bit set, where a PackedText has its base pointer or null, so that a pointer to
// either tells which it is. The length is the size less the bytes that continue a character.
struct DerivedText {
    uintptr_t baseWord = 0;
    uint16_t prefix = 0;
    uint16_t suffix = 0;
    uint16_t own = 0;
    uint16_t continuing = 0;
    static constexpr uintptr_t kMark = 1;
    static constexpr uint32_t kMost = UINT16_MAX;

    PackedText *base() const { return reinterpret_cast<PackedText *>(baseWord & ~kMark); }
    uint8_t *bytes() { return reinterpret_cast<uint8_t *>(this + 1); }
    const uint8_t *bytes() const { return reinterpret_cast<const uint8_t *>(this + 1); }
    uint32_t length() const { return uint32_t{prefix} + own + suffix - continuing; }

    // The record's share of base passes to the text.
    static PackedText *make(PackedText *base, uint32_t prefix, uint32_t suffix, const uint8_t *ownBytes,
                            uint32_t ownCount, uint32_t length)
    {
        void *memory = takeMessageSlot(sizeof(DerivedText) + ownCount);
        auto *text = new (memory) DerivedText;
        text->baseWord = reinterpret_cast<uintptr_t>(base) | kMark;
        text->prefix = static_cast<uint16_t>(prefix);
        text->suffix = static_cast<uint16_t>(suffix);
        text->own = static_cast<uint16_t>(ownCount);
        text->continuing = static_cast<uint16_t>(prefix + ownCount + suffix - length);
        if (ownCount > 0)
            std::memcpy(text->bytes(), ownBytes, ownCount);
        return reinterpret_cast<PackedText *>(text);
    }
    static bool fits(uint32_t prefix, uint32_t suffix, uint32_t ownCount, uint32_t length)
    {
        return prefix <= kMost && suffix <= kMost && ownCount <= kMost && prefix + ownCount + suffix - length <= kMost;
    }
    // The text when it is one, else null.
    static const DerivedText *of(const PackedText *text)
    {
        uintptr_t first;
        std::memcpy(&first, static_cast<const void *>(text), sizeof first);
        return (first & kMark) ? reinterpret_cast<const DerivedText *>(text) : nullptr;
    }
};

static_assert(sizeof(void *) != 8 || sizeof(DerivedText) == 16);
static_assert(alignof(DerivedText) <= alignof(void *) && alignof(PackedText) > DerivedText::kMark);

void PackedText::release(PackedText *text)
{
    if (!text)
        return;
    if (const DerivedText *derived = DerivedText::of(text)) {
        PackedText *base = derived->base();
        const std::size_t bytes = sizeof(DerivedText) + derived->own;
        derived->~DerivedText();
        giveMessageSlot(text, bytes);
        release(base);
        return;
    }
    if (text->owners.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    PackedText *base = text->base;
    const std::size_t bytes = sizeof(PackedText) + text->own;
    text->~PackedText();
    giveMessageSlot(text, bytes);
    release(base);
}

namespace {

uint32_t packedLength(const PackedText *text)
{
    const DerivedText *derived = DerivedText::of(text);
    return derived ? derived->length() : text->length;
}

}  // namespace

// A category text, shared by count among the messages of a store. From the message slots, so
// that a record keeps it by handle beside its text's.
struct SharedCategory {
    std::atomic<uint32_t> owners{1};
    StrStore text;

    static SharedCategory *make() { return new (takeMessageSlot(sizeof(SharedCategory))) SharedCategory; }
    static void retain(SharedCategory *category)
    {
        if (category)
            category->owners.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(SharedCategory *category)
    {
        if (category && category->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            category->~SharedCategory();
            giveMessageSlot(category, sizeof(SharedCategory));
        }
    }
};

static_assert(alignof(SharedCategory) <= alignof(void *));

void PackedTextBases::clear()
{
    for (PackedText *&base : bases) {
        PackedText::release(base);
        base = nullptr;
    }
    next = 0;
    for (SharedCategory *&category : categories) {
        SharedCategory::release(category);
        category = nullptr;
    }
    nextCategory = 0;
}

namespace {

// The ring's next slot takes a share of item, releasing the share of what it held.
template <class T, int N>
void putInRing(T *(&ring)[N], int &next, T *item)
{
    T::release(ring[next]);
    T::retain(item);
    ring[next] = item;
    next = (next + 1) % N;
}

// An owner's share of the category text: a recent equal one of the store, or a new one.
SharedCategory *shareCategory(const wchar_t *text, PackedTextBases *bases)
{
    for (int i = 0; bases && i < PackedTextBases::kCategoryCount; i++) {
        SharedCategory *recent = bases->categories[i];
        if (recent && recent->text.equals(text)) {
            SharedCategory::retain(recent);
            return recent;
        }
    }
    SharedCategory *made = SharedCategory::make();
    made->text.setString(text);
    if (bases)
        putInRing(bases->categories, bases->nextCategory, made);
    return made;
}

}  // namespace

MessageClass::MessageClass(MsgStore *owner)
{
    setStore(owner);
}

void MessageClass::setStore(MsgStore *owner)
{
    MessageKind changed = kindValues();
    changed.store = owner ? owner->slot() : 0;
    setKind(changed);
}

MsgStore *MessageClass::getStore() const
{
    return MsgStore::ofSlot(kindValues().store);
}

PackedText *MessageClass::packedText() const
{
    const uint32_t handle = extras.packedHandle();
    return handle ? static_cast<PackedText *>(messageSlotAt(handle)) : nullptr;
}

void MessageClass::setPackedText(PackedText *text) const
{
    extras.setPackedHandle(messageSlotHandle(text));
}

void MessageClass::setKind(const MessageKind &value)
{
    const uint32_t index = internMessageKind(value);
    if (index < kWideKind) {
        kind = index;
        if (extras)
            extras->hasOwnKind = false;
        return;
    }
    Extras &more = ensureExtras();
    more.kind = value;
    more.hasOwnKind = true;
    kind = kWideKind;
}

MessageClass::~MessageClass()
{
    releasePacked();
}

MessageClass::ExtrasSlot::~ExtrasSlot()
{
    // The tag bits are free in the block's pointer.
    static_assert(alignof(Extras) > kTagBits);
    if (Extras *block = get()) {
        SharedCategory::release(block->category);
        block->category = nullptr;
        giveBlock(block);
    } else
        SharedCategory::release(category());
}

namespace {

// The poisoned block and its text's room while kept, so that a sanitized build still sees a use
// of them after their record let them go.
template <class Block>
void poisonKept(Block *block, bool poisoned)
{
#if QM_ADDRESS_SANITIZER
    if (poisoned) {
        if (block->text.capacity() != 0)
            ASAN_POISON_MEMORY_REGION(block->text.data(), block->text.capacity() * sizeof(wchar_t));
        ASAN_POISON_MEMORY_REGION(block, sizeof(Block));
    } else {
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Block));
        if (block->text.capacity() != 0)
            ASAN_UNPOISON_MEMORY_REGION(block->text.data(), block->text.capacity() * sizeof(wchar_t));
    }
#else
    (void)block;
    (void)poisoned;
#endif
}

// The thread's kept block; a record freed after the thread's end of life frees its own.
template <class Block>
struct KeptBlock {
    static Block *&spare()
    {
        thread_local Block *kept = nullptr;
        return kept;
    }
    static bool &gone()
    {
        thread_local bool ended = false;
        return ended;
    }
    struct Holder {
        ~Holder()
        {
            if (Block *block = spare()) {
                poisonKept(block, false);
                delete block;
            }
            spare() = nullptr;
            gone() = true;
        }
    };
    static void hold()
    {
        thread_local Holder holder;
        (void)holder;
    }
};

}  // namespace

MessageClass::Extras *MessageClass::ExtrasSlot::takeBlock()
{
    using Kept = KeptBlock<Extras>;
    Extras *block = Kept::spare();
    if (block == nullptr)
        return new Extras;
    Kept::spare() = nullptr;
    poisonKept(block, false);
    return block;
}

void MessageClass::ExtrasSlot::giveBlock(Extras *block)
{
    using Kept = KeptBlock<Extras>;
    if (Kept::spare() != nullptr || Kept::gone() || !block->holdsOnlyTextAndNumbers()) {
        delete block;
        return;
    }
    Kept::hold();
    block->messageFlag = block->messageFlag2 = -1;
    block->kind = MessageKind{};
    if (block->text.capacity() > kMostKeptTextRoom)
        block->text.freeBuffer();
    else
        block->text.clear();
    poisonKept(block, true);
    Kept::spare() = block;
}

MessageClass::Extras &MessageClass::ExtrasSlot::ensure()
{
    if (Extras *block = get())
        return *block;
    Extras *made = takeBlock();
    made->category = category();
    made->packed = packedHandle();
    setWord(reinterpret_cast<uintptr_t>(made));
    return *made;
}

void MessageClass::ExtrasSlot::reset()
{
    Extras *block = get();
    if (!block)
        return;
    SharedCategory *kept = block->category;
    const uint32_t text = block->packed;
    block->category = nullptr;
    block->packed = 0;
    giveBlock(block);
    setWord(handlesWord(messageSlotHandle(kept), text));
}

uint32_t MessageClass::ExtrasSlot::categoryHandle() const
{
    const uint64_t value = word();
    return (value & kTagBits) == kCategoryAndText ? static_cast<uint32_t>(value >> kTagWidth) & kLowMask : 0;
}

SharedCategory *MessageClass::ExtrasSlot::category() const
{
    if (const uint32_t handle = categoryHandle())
        return static_cast<SharedCategory *>(messageSlotAt(handle));
    const Extras *block = get();
    return block ? block->category : nullptr;
}

void MessageClass::ExtrasSlot::setCategory(SharedCategory *value)
{
    if (Extras *block = get()) {
        SharedCategory::release(block->category);
        block->category = value;
        return;
    }
    if (holdsTextInPlace())
        return;
    SharedCategory::release(category());
    setWord(handlesWord(messageSlotHandle(value), packedHandle()));
}

void MessageClass::ExtrasSlot::setPackedHandle(uint32_t handle)
{
    if (Extras *block = get()) {
        block->packed = handle;
        return;
    }
    setWord(handlesWord(categoryHandle(), handle));
}

namespace {

// The place (when given), numbers and type that every set form writes.
void setHead(MessageClass &message, const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
             int32_t id)
{
    if (where)
        message.setLocation(*where);
    message.setNumber(runningNumber);
    MessageKind kind = message.kindValues();
    kind.engineCode = code;
    kind.msgId = id;
    kind.type = messageType;
    message.setKind(kind);
}

}  // namespace

void MessageClass::set(const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
                       const wchar_t *messageText, int32_t id)
{
    try {
        setHead(*this, where, runningNumber, code, messageType, id);
        // The caller's text may be this record's own: the parse copies it before it changes the
        // record's text.
        parseTextPrefixes(messageText ? messageText : L"");
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setFault, e);
    }
}

namespace {

// A message text is read as a C string from here on: a NUL inside stands as U+FFFD, as the
// reports show it.
StrStore withoutNul(const StrStoreBase &text)
{
    StrStore copy;
    copy.setStringAndStringLength(text.getString(), static_cast<int64_t>(text.length()));
    wchar_t *chars = copy.data();
    for (size_t i = 0; chars != nullptr && i < copy.length(); i++)
        if (chars[i] == 0)
            chars[i] = 0xFFFD;
    return copy;
}

}  // namespace

void MessageClass::set(const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
                       const StrStoreBase &messageText, int32_t id)
{
    // Copied only when a NUL must become U+FFFD.
    if (messageText.isEmpty() || std::wmemchr(messageText.getString(), 0, messageText.length()) == nullptr) {
        set(where, runningNumber, code, messageType, messageText.getString(), id);
        return;
    }
    const StrStore source = withoutNul(messageText);
    set(where, runningNumber, code, messageType, source.getString(), id);
}

void MessageClass::setWithCategory(const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
                                   const StrStore *messageText, const StrStore *category, int32_t id)
{
    try {
        setHead(*this, where, runningNumber, code, messageType, id);
        const StrStore none;
        setCategoryText(category ? *category : none);
        const StrStore source = withoutNul(messageText ? *messageText : StrStore());
        parseTextPrefixes(source.getString());
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setWithCategoryFault, e);
    }
}

void MessageClass::setCategoryText(const StrStoreBase &text)
{
    if (extras.holdsTextInPlace() && text.isNotEmpty())
        moveTextOutOfPlace();
    MsgStore *store = getStore();
    extras.setCategory(text.isNotEmpty() ? shareCategory(text.getString(), store ? &store->packedTextBases() : nullptr)
                                         : nullptr);
}

const wchar_t *MessageClass::getCategoryText() const
{
    const SharedCategory *category = extras.category();
    return category ? category->text.getString() : L"";
}

const StrStore *MessageClass::getCategory() const
{
    const SharedCategory *category = extras.category();
    return category ? &category->text : nullptr;
}

bool MessageClass::hasCategoryText() const
{
    const SharedCategory *category = extras.category();
    return category && category->text.isNotEmpty();
}

void MessageClass::setCategoryFromEngine(ValEngine *engine, int32_t category)
{
    if (!engine)
        return;
    StrStore name;
    askEngine(engine, EngineQuestion::categoryName, category, this, &name);
    setCategoryText(name);
}

void MessageClass::setVariables(VarStore *value)
{
    if (extras)
        extras->variables.reset();
    if (value) {
        Extras &more = ensureExtras();
        more.variables = std::make_unique<VarStore>();
        more.variables->move(*value);
    }
}

void MessageClass::saveTextBeforeFilter()
{
    if (getTextBeforeFilter())
        return;
    auto saved = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(getText()));
    ensureExtras().textBeforeFilter = std::move(saved);
}

void MessageClass::setAuxText(const wchar_t *value)
{
    if (extras && extras->auxText)
        extras->auxText->setString(value ? value : L"");
    else if (value && *value)
        ensureExtras().auxText = std::make_unique<StrStore>(value);
}

MessageClass::Extras &MessageClass::ensureExtras() const
{
    int32_t numbers[2] = {-1, -1};
    const bool restore = numbersInText != 0;
    if (restore) {
        numbers[0] = textNumber(0);
        numbers[1] = textNumber(1);
        numbersInText = 0;
    }
    if (extras.holdsTextInPlace())
        moveTextOutOfPlace();
    Extras &more = extras.ensure();
    if (restore) {
        more.messageFlag = numbers[0];
        more.messageFlag2 = numbers[1];
    }
    return more;
}

int32_t MessageClass::textNumber(int which) const
{
    StrStore scratch{0, 0, 0};
    int32_t numbers[2];
    readNumberGroups(textIn(scratch).getString(), numbers);
    return numbers[which];
}

bool MessageClass::Extras::holdsOnlyText() const
{
    return holdsOnlyTextAndNumbers() && messageFlag == -1 && messageFlag2 == -1;
}

bool MessageClass::Extras::holdsOnlyTextAndNumbers() const
{
    return !variables && !textBeforeFilter && !auxText && !textBeforeRepeats && !repeats && !place && !hasOwnKind &&
           repeatCount == 0;
}

namespace {

// From -1 (unknown) up to what the bits hold as the value plus one, less one kept for "wide".
bool fitsBits(int64_t value, int bits)
{
    return value >= -1 && value < (int64_t{1} << bits) - 2;
}

}  // namespace

LocStore MessageClass::getLocation() const
{
    if (linePlusOne == kWidePlace)
        return widePlace();
    return LocStore(getLineNum(), getCharNum(), getCharLength());
}

void MessageClass::setLocation(const LocStore &where)
{
    const int64_t length = where.getLength();
    if (fitsBits(where.getLine(), kLineBits) && fitsBits(where.getColumn(), kColumnBits) &&
        fitsBits(length, kLengthBits)) {
        linePlusOne = static_cast<uint32_t>(where.getLine() + 1);
        columnPlusOne = static_cast<uint32_t>(where.getColumn() + 1);
        const auto lengthPlusOne = static_cast<uint32_t>(length + 1);
        lengthLow = lengthPlusOne & ((1u << kLengthLowBits) - 1);
        lengthHigh = lengthPlusOne >> kLengthLowBits;
        if (extras)
            extras->place.reset();
        return;
    }
    Extras &more = ensureExtras();
    if (more.place)
        *more.place = where;
    else
        more.place = std::make_unique<LocStore>(where);
    linePlusOne = kWidePlace;
    columnPlusOne = 0;
    lengthLow = 0;
    lengthHigh = 0;
}

void MessageClass::setLine(int64_t value)
{
    LocStore where = getLocation();
    where.setLine(value);
    setLocation(where);
}

const StrStore &MessageClass::noText()
{
    static const StrStore empty;
    return empty;
}

int64_t MessageClass::getJobHandle() const
{
    const MsgStore *store = getStore();
    return store ? store->getJobHandle() : -1;
}

int64_t MessageClass::getContextWidth() const
{
    const MsgStore *store = getStore();
    return store ? store->contextWidth : 150;
}

bool MessageClass::isAriaText() const
{
    StrStore scratch{0, 0, 0};
    const wchar_t *p = textIn(scratch).getString();
    for (; *p; p++) {
        if (*p != L'"')
            continue;
        if (asciiToLower(p[1]) == L'a' && asciiToLower(p[2]) == L'r' && asciiToLower(p[3]) == L'i' &&
            asciiToLower(p[4]) == L'a' && p[5] == L'-')
            return true;
    }
    return false;
}

bool MessageClass::isSameAs(const MessageClass &other) const
{
    // The place first: repeats of one check differ mostly there, and the texts are long.
    if (getMsgId() != other.getMsgId() || getType() != other.getType() || getCharLength() != other.getCharLength() ||
        getLineNum() != other.getLineNum() || getCharNum() != other.getCharNum())
        return false;
    if (extras.category() != other.extras.category() && std::wcscmp(getCategoryText(), other.getCategoryText()) != 0)
        return false;
    return textEquals(other);
}

void MessageClass::addRepeat(const MessageClass &later)
{
    Extras &more = ensureExtras();
    if (!more.repeats)
        more.repeats = std::make_unique<PointerArrayManagerT<LocStore>>(true);
    more.repeats->push(new LocStore(later.getLocation()));
}

void MessageClass::finishRepeats()
{
    if (getRepeatLocationCount() > 0)
        repeatSummary();
}

void MessageClass::repeatSummary()
{
    uint64_t repeatCount = 0;
    setRepeatCount(0);
    StrStore list;
    const uint64_t n = getRepeatLocationCount();
    for (uint64_t i = 0; i < n; i++) {
        const LocStore *at = extras->repeats->get(i);
        if (!at || at->getLine() <= 0)
            continue;
        if (repeatCount > 0)
            list.append(L", ");
        repeatCount++;
        list.appendLong(static_cast<long>(at->getLine()));
        list.appendChar(L':');
        list.appendLong(static_cast<long>(at->getColumn()));
    }
    if (repeatCount == 0)
        return;
    setRepeatCount(repeatCount);
    StrStore &text = editText();
    extras->textBeforeRepeats = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(text));
    text.append(textRow(TextRow::messageRepeated));
    text.appendULong(static_cast<unsigned long>(repeatCount));
    text.append(textRow(repeatCount == 1 ? TextRow::messageRepeatedTime : TextRow::messageRepeatedTimes));
    text.append(textRow(TextRow::messageRepeatedPlaces));
    text.append(list);
    text.appendChar(L'.');
}

namespace {

const wchar_t *pickName(int32_t type, const wchar_t *const names[5])
{
    return type >= 1 && type <= 4 ? names[type - 1] : names[4];
}

}  // namespace

const wchar_t *MessageClass::typeName(int32_t messageType)
{
    static const wchar_t *const names[5] = {L"Error", L"Warning", L"Comment", L"Message", L"Unknown"};
    return pickName(messageType, names);
}

const wchar_t *MessageClass::typeNameLower(int32_t messageType)
{
    static const wchar_t *const names[5] = {L"error", L"warning", L"comment", L"message", L"unknown"};
    return pickName(messageType, names);
}

const wchar_t *MessageClass::typeNameUpper(int32_t messageType)
{
    static const wchar_t *const names[5] = {L"ERROR", L"WARNING", L"COMMENT", L"MESSAGE", L"UNKNOWN"};
    return pickName(messageType, names);
}

const wchar_t *MessageClass::typeNameShort(int32_t messageType)
{
    static const wchar_t *const names[5] = {L"Error", L"Warning", L"Info", L"Info", L"Unknown"};
    return pickName(messageType, names);
}

const wchar_t *MessageClass::typeNameShortLower(int32_t messageType)
{
    static const wchar_t *const names[5] = {L"error", L"warning", L"info", L"info", L"unknown"};
    return pickName(messageType, names);
}

const wchar_t *MessageClass::categoryName(uint32_t bits)
{
    // First match in this order.
    static const struct {
        uint32_t bit;
        const wchar_t *name;
    } names[] = {
        {categoryCss, L"CSS"},
        {categoryAccessibility, L"Accessibility"},
        {categoryJavaScriptLint, L"JavaScript Lint"},
        {categoryTidy, L"HTML Tidy"},
        {categoryPhp, L"PHP"},
        {categoryNsgmls, L"Nsgmls"},
        {categoryJsLint, L"JSLint"},
        {categoryXml, L"XML"},
        {categoryJsHint, L"JSHint"},
    };
    for (const auto &entry : names)
        if (bits & entry.bit)
            return entry.name;
    return L"";
}

const wchar_t *MessageClass::groupName() const
{
    if (categories & categoryAccessibility)
        return L"accessibility";
    if (categories & categoryCss)
        return L"css";
    return L"normal";
}

namespace {

// Each character as seven bits a byte, low bits first, the high bit set on every byte but its
// last: a byte for ASCII, and one text has one form, so equal forms mean equal texts.
template <class Emit>
void encodeChar(uint32_t c, Emit emit)
{
    while (c >= 0x80) {
        emit(static_cast<uint8_t>((c & 0x7F) | 0x80));
        c >>= 7;
    }
    emit(static_cast<uint8_t>(c));
}

// A text in place, in the word of the rare fields beside its base's handle: the first prefix
// bytes of its base, then up to four characters of its own, each a 4-bit code (the first code 0
// ends them), then the last suffix bytes of the base. The base is ASCII, so that the length is
// the sum. A message that differs from a recent one in a number so keeps its text without a
// block or a text of its own.
constexpr uint32_t kMostInPlace = 4;
constexpr int kPrefixBits = 8;
constexpr int kSuffixBits = 7;
constexpr int kCodeBits = 4;
constexpr uint32_t kMostPrefix = (1u << kPrefixBits) - 1;
constexpr uint32_t kMostSuffix = (1u << kSuffixBits) - 1;
constexpr int kInPlaceBits = kPrefixBits + kSuffixBits + kCodeBits * kMostInPlace;
// What code k (from 1) stands for: the digits first, as the texts that differ in a place's
// number are the most.
constexpr char kInPlaceChars[] = "0123456789 ,.-)";
static_assert(sizeof kInPlaceChars == 1u << kCodeBits);

struct TextInPlace {
    uint32_t prefix = 0;
    uint32_t suffix = 0;
    uint32_t count = 0;
    uint8_t own[kMostInPlace] = {};
};

// The code of an ASCII byte, 0 for none.
uint32_t inPlaceCode(uint8_t b)
{
    if (b >= '0' && b <= '9')
        return b - '0' + 1u;
    for (uint32_t k = 10; k + 1 < sizeof kInPlaceChars; k++)
        if (static_cast<uint8_t>(kInPlaceChars[k]) == b)
            return k + 1;
    return 0;
}

// Every code of the own characters is known not 0.
uint32_t encodeInPlace(const TextInPlace &text)
{
    uint32_t fields = text.prefix | text.suffix << kPrefixBits;
    for (uint32_t i = 0; i < text.count; i++)
        fields |= inPlaceCode(text.own[i]) << (kPrefixBits + kSuffixBits + kCodeBits * i);
    return fields;
}

TextInPlace decodeInPlace(uint32_t fields)
{
    TextInPlace text;
    text.prefix = fields & kMostPrefix;
    text.suffix = (fields >> kPrefixBits) & kMostSuffix;
    for (; text.count < kMostInPlace; text.count++) {
        const uint32_t code = (fields >> (kPrefixBits + kSuffixBits + kCodeBits * text.count)) & 0xF;
        if (code == 0)
            break;
        text.own[text.count] = static_cast<uint8_t>(kInPlaceChars[code - 1]);
    }
    return text;
}

// The runs of bytes of a packed text or a text in place, in order: at most three.
struct ByteRuns {
    const uint8_t *from[3];
    const uint8_t *to[3];
    int count = 0;
    uint8_t own[kMostInPlace];

    // inPlace: the fields of the text in place, whose base text is; 0 when text is the whole.
    ByteRuns(const PackedText *text, uint32_t inPlace)
    {
        if (inPlace) {
            const TextInPlace t = decodeInPlace(inPlace);
            std::memcpy(own, t.own, kMostInPlace);
            add(text->bytes(), t.prefix);
            add(own, t.count);
            add(text->bytes() + text->own - t.suffix, t.suffix);
        } else if (const DerivedText *derived = DerivedText::of(text)) {
            const PackedText *base = derived->base();
            add(base->bytes(), derived->prefix);
            add(derived->bytes(), derived->own);
            add(base->bytes() + base->own - derived->suffix, derived->suffix);
        } else if (const PackedText *base = text->base) {
            add(base->bytes(), text->prefix);
            add(text->bytes(), text->own);
            add(base->bytes() + base->own - text->suffix, text->suffix);
        } else
            add(text->bytes(), text->own);
    }
    ByteRuns(const ByteRuns &) = delete;
    ByteRuns &operator=(const ByteRuns &) = delete;
    void add(const uint8_t *bytes, uint32_t n)
    {
        if (n == 0)
            return;
        from[count] = bytes;
        to[count] = bytes + n;
        count++;
    }
    uint64_t size() const
    {
        uint64_t n = 0;
        for (int r = 0; r < count; r++)
            n += static_cast<uint64_t>(to[r] - from[r]);
        return n;
    }
};

// Decoded straight into the string's own buffer, a run at a time: a character's bytes may
// straddle two runs, so the decoder's state goes on across them.
void decodeInto(StrStore &out, const ByteRuns &runs, uint32_t length)
{
    const wchar_t fill = L' ';
    out.setStringLength(size_t{length} + 1, &fill);
    wchar_t *chars = out.data();
    wchar_t *const charsEnd = chars + length;
    uint32_t c = 0;
    int shift = 0;
    for (int r = 0; r < runs.count; r++) {
        const uint8_t *p = runs.from[r];
        const uint8_t *const end = runs.to[r];
        while (p != end && chars != charsEnd) {
            if (shift == 0) {
                // A stretch of ASCII, a byte a character, eight at a time while it lasts.
                size_t room = std::min(static_cast<size_t>(end - p), static_cast<size_t>(charsEnd - chars));
                for (; room >= 8; room -= 8) {
                    uint64_t eight;
                    std::memcpy(&eight, p, 8);
                    if ((eight & 0x8080808080808080u) != 0)
                        break;
                    for (int k = 0; k < 8; k++)
                        chars[k] = static_cast<wchar_t>(p[k]);
                    chars += 8;
                    p += 8;
                }
                while (room > 0 && *p < 0x80) {
                    *chars++ = static_cast<wchar_t>(*p++);
                    room--;
                }
                if (p == end || chars == charsEnd)
                    break;
            }
            const uint8_t b = *p++;
            c |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0 || shift >= 28) {
                *chars++ = static_cast<wchar_t>(c);
                c = 0;
                shift = 0;
            } else
                shift += 7;
        }
    }
}

// Whether the runs decode (as decodeInto does) to the length characters of text.
bool decodesTo(const ByteRuns &runs, const wchar_t *text, uint32_t length)
{
    const wchar_t *chars = text;
    const wchar_t *const charsEnd = text + length;
    uint32_t c = 0;
    int shift = 0;
    for (int r = 0; r < runs.count; r++) {
        const uint8_t *p = runs.from[r];
        const uint8_t *const end = runs.to[r];
        while (p != end && chars != charsEnd) {
            if (shift == 0) {
                size_t room = std::min(static_cast<size_t>(end - p), static_cast<size_t>(charsEnd - chars));
#ifdef __SSE2__
                // Eight ASCII bytes at a time against eight characters.
                const __m128i zero = _mm_setzero_si128();
                for (; room >= 8; room -= 8) {
                    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
                    if (_mm_movemask_epi8(bytes) != 0)
                        break;
                    const __m128i units = _mm_unpacklo_epi8(bytes, zero);
                    const __m128i low = _mm_unpacklo_epi16(units, zero), high = _mm_unpackhi_epi16(units, zero);
                    const __m128i same = _mm_and_si128(
                        _mm_cmpeq_epi32(low, _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars))),
                        _mm_cmpeq_epi32(high, _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + 4))));
                    if (_mm_movemask_epi8(same) != 0xFFFF)
                        return false;
                    chars += 8;
                    p += 8;
                }
#endif
                for (; room > 0 && *p < 0x80; room--) {
                    if (*chars++ != static_cast<wchar_t>(*p++))
                        return false;
                }
                if (p == end || chars == charsEnd)
                    break;
            }
            const uint8_t b = *p++;
            c |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0 || shift >= 28) {
                if (*chars++ != static_cast<wchar_t>(c))
                    return false;
                c = 0;
                shift = 0;
            } else
                shift += 7;
        }
    }
    // decodeInto leaves spaces where the bytes end early.
    for (; chars != charsEnd; chars++)
        if (*chars != L' ')
            return false;
    return true;
}

// Bytes equal at the start of a and b, up to n; eight at a time.
size_t commonPrefix(const uint8_t *a, const uint8_t *b, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        i++;
    return i;
}

// Bytes equal at the ends of a and b (each n long at least), up to n.
size_t commonSuffix(const uint8_t *aEnd, const uint8_t *bEnd, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, aEnd - i - 8, 8);
        std::memcpy(&y, bEnd - i - 8, 8);
        if (x != y)
            break;
    }
    while (i < n && aEnd[-1 - static_cast<ptrdiff_t>(i)] == bEnd[-1 - static_cast<ptrdiff_t>(i)])
        i++;
    return i;
}

// Bytes a run of bytes shares with a whole base at its start and, after those, at its end.
void sharedEnds(const std::vector<uint8_t> &bytes, const PackedText &base, uint32_t &prefix, uint32_t &suffix)
{
    const uint8_t *b = base.bytes();
    const size_t most = std::min<size_t>(bytes.size(), base.own);
    const size_t p = commonPrefix(bytes.data(), b, most);
    const size_t s = commonSuffix(bytes.data() + bytes.size(), b + base.own, most - p);
    prefix = static_cast<uint32_t>(p);
    suffix = static_cast<uint32_t>(s);
}

// Fewer shared bytes than this are not worth holding a base for.
constexpr uint32_t kLeastShared = 16;

// The recent base that a run of bytes shares most with, and what it shares.
struct SharedWith {
    PackedText *base = nullptr;
    uint32_t prefix = 0;
    uint32_t suffix = 0;
    bool whole(size_t size) const { return base && prefix == size && prefix == base->own; }
};

SharedWith findBase(const std::vector<uint8_t> &bytes, PackedTextBases *bases)
{
    SharedWith best;
    for (int i = 0; bases && i < PackedTextBases::kCount; i++) {
        PackedText *base = bases->bases[i];
        if (!base)
            continue;
        uint32_t prefix = 0, suffix = 0;
        sharedEnds(bytes, *base, prefix, suffix);
        if (prefix + suffix > best.prefix + best.suffix) {
            best.base = base;
            best.prefix = prefix;
            best.suffix = suffix;
        }
    }
    return best;
}

// The text in place, when the bytes fit one: an ASCII base, ends that fit their fields and a few
// characters of its own that have a code.
bool fitInPlace(const std::vector<uint8_t> &bytes, const SharedWith &best, TextInPlace &text)
{
    if (!best.base || best.base->base || best.base->length != best.base->own || best.prefix > kMostPrefix ||
        best.suffix > kMostSuffix)
        return false;
    const size_t count = bytes.size() - best.prefix - best.suffix;
    if (count > kMostInPlace)
        return false;
    const uint8_t *own = bytes.data() + best.prefix;
    for (size_t i = 0; i < count; i++) {
        const uint8_t b = own[i];
        if (inPlaceCode(b) == 0)
            return false;
        text.own[i] = b;
    }
    text.prefix = best.prefix;
    text.suffix = best.suffix;
    text.count = static_cast<uint32_t>(count);
    return true;
}

// A text that differs from its base in a few bytes too many to lie in place is kept whole, as a
// base of its own, once this many texts were derived since the last: when a counted number
// grows a digit (a line or column past a million), no recent base has the digits its successors
// share, and each would pay a derived text. The count bounds what texts that never share cost.
constexpr uint32_t kDerivedBeforeNewBase = 16;
// Up to a number of 12 digits.
constexpr uint32_t kMostOwnOfNewBase = 12;

bool makesNewBase(const std::vector<uint8_t> &bytes, uint32_t length, uint32_t own, const SharedWith &best,
                  PackedTextBases &bases)
{
    if (own > kMostInPlace && own <= kMostOwnOfNewBase && length == bytes.size() && best.prefix <= kMostPrefix &&
        best.suffix <= kMostSuffix && bases.derivedSinceNewBase >= kDerivedBeforeNewBase) {
        bases.derivedSinceNewBase = 0;
        return true;
    }
    bases.derivedSinceNewBase++;
    return false;
}

PackedText *packBytes(const std::vector<uint8_t> &bytes, uint32_t length, PackedTextBases *bases, SharedWith best)
{
    if (best.whole(bytes.size())) {
        PackedText::retain(best.base);
        return best.base;
    }
    const uint32_t bestPrefix = std::min(best.prefix, PackedText::kMostShared);
    const uint32_t bestSuffix = std::min(best.suffix, PackedText::kMostShared);
    if (best.base && bestPrefix + bestSuffix >= kLeastShared &&
        !(bases &&
          makesNewBase(bytes, length, static_cast<uint32_t>(bytes.size()) - bestPrefix - bestSuffix, best, *bases))) {
        const uint32_t own = static_cast<uint32_t>(bytes.size()) - bestPrefix - bestSuffix;
        if (DerivedText::fits(bestPrefix, bestSuffix, own, length)) {
            PackedText *text =
                DerivedText::make(best.base, bestPrefix, bestSuffix, bytes.data() + bestPrefix, own, length);
            PackedText::retain(best.base);
            return text;
        }
        PackedText *text = PackedText::make(own);
        if (own > 0)
            std::memcpy(text->bytes(), bytes.data() + bestPrefix, own);
        text->length = length;
        text->prefix = static_cast<uint16_t>(bestPrefix);
        text->suffix = static_cast<uint16_t>(bestSuffix);
        text->base = best.base;
        PackedText::retain(best.base);
        return text;
    }
    PackedText *text = PackedText::make(static_cast<uint32_t>(bytes.size()));
    std::memcpy(text->bytes(), bytes.data(), bytes.size());
    text->length = length;
    if (bases)
        putInRing(bases->bases, bases->next, text);
    return text;
}

}  // namespace

void MessageClass::packText()
{
    const uint64_t length = extras ? extras->text.length() : 0;
    if (extras.packedHandle() || length == 0 || length > UINT32_MAX / 8)
        return;
    const wchar_t *chars = extras->text.getString();
    // One buffer for every text packed on this thread. Most texts are ASCII, a byte a character:
    // they are copied so in the pass that tells whether they are.
    thread_local std::vector<uint8_t> bytes;
    bytes.resize(length);
    uint8_t *ascii = bytes.data();
    const uint32_t any = narrowChars(chars, static_cast<size_t>(length), ascii);
    if (any >= 0x80) {
        size_t size = 0;
        for (uint64_t k = 0; k < length; k++)
            encodeChar(static_cast<uint32_t>(chars[k]), [&](uint8_t) { size++; });
        bytes.resize(size);
        uint8_t *to = bytes.data();
        for (uint64_t k = 0; k < length; k++)
            encodeChar(static_cast<uint32_t>(chars[k]), [&](uint8_t b) { *to++ = b; });
    }
    MsgStore *store = getStore();
    PackedTextBases *bases = store ? &store->packedTextBases() : nullptr;
    const SharedWith best = findBase(bytes, bases);
    bool onlyText = extras->holdsOnlyText();
    if (!onlyText && extras->holdsOnlyTextAndNumbers()) {
        // Numbers that the text itself gives are read from it again when asked for.
        int32_t numbers[2];
        readNumberGroups(chars, numbers);
        if (numbers[0] == extras->messageFlag && numbers[1] == extras->messageFlag2) {
            onlyText = true;
            numbersInText = 1;
        }
    }
    TextInPlace inPlace;
    if (onlyText && !extras->category && !best.whole(bytes.size()) && fitInPlace(bytes, best, inPlace)) {
        extras.reset();
        PackedText::retain(best.base);
        extras.setTextInPlace(encodeInPlace(inPlace), messageSlotHandle(best.base));
        return;
    }
    setPackedText(packBytes(bytes, static_cast<uint32_t>(length), bases, best));
    if (onlyText)
        extras.reset();
    else
        extras->text.init();
}

void MessageClass::moveTextOutOfPlace() const
{
    static_assert(kInPlaceBits <= ExtrasSlot::kLowBits);
    const TextInPlace t = decodeInPlace(extras.textInPlace());
    // The record's share of the base passes to the text; the base and the own bytes are ASCII.
    PackedText *text =
        DerivedText::make(packedText(), t.prefix, t.suffix, t.own, t.count, t.prefix + t.count + t.suffix);
    extras.replaceTextInPlace(messageSlotHandle(text));
}

void MessageClass::decodePacked(StrStore &out) const
{
    const ByteRuns runs(packedText(), extras.textInPlace());
    decodeInto(out, runs, static_cast<uint32_t>(textLength()));
}

void MessageClass::releasePacked() const
{
    PackedText::release(packedText());
    if (extras.holdsTextInPlace())
        extras.replaceTextInPlace(0);
    else
        extras.setPackedHandle(0);
    numbersInText = 0;
}

void MessageClass::unpackText() const
{
    StrStore text{0, 0, 0};
    decodePacked(text);
    int32_t numbers[2];
    const bool restore = numbersInText != 0;
    if (restore)
        readNumberGroups(text.getString(), numbers);
    releasePacked();
    Extras &more = ensureExtras();
    more.text.move(text);
    if (restore) {
        more.messageFlag = numbers[0];
        more.messageFlag2 = numbers[1];
    }
}

uint64_t MessageClass::textLength() const
{
    if (!extras.packedHandle())
        return extras ? extras->text.length() : 0;
    if (const uint32_t fields = extras.textInPlace()) {
        const TextInPlace t = decodeInPlace(fields);
        return uint64_t{t.prefix} + t.count + t.suffix;
    }
    return packedLength(packedText());
}

const StrStore &MessageClass::textIn(StrStore &scratch) const
{
    if (!extras.packedHandle())
        return extras ? extras->text : noText();
    decodePacked(scratch);
    return scratch;
}

namespace {

// Widens the printable ASCII bytes of [p, end) into to; the count widened, which stops before
// the first other byte.
size_t widenPrintable(const uint8_t *p, const uint8_t *end, wchar_t *to)
{
    const uint8_t *const start = p;
#ifdef __SSE2__
    const __m128i belowSpace = _mm_set1_epi8(0x1F);
    const __m128i fromDelete = _mm_set1_epi8(0x7F);
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16, to += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed: a byte from 0x80 is below the space.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowSpace), _mm_cmplt_epi8(bytes, fromDelete));
        if (_mm_movemask_epi8(printable) != 0xFFFF)
            break;
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 4), _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 8), _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 12), _mm_unpackhi_epi16(high, zero));
    }
#endif
    for (; p != end && *p >= 0x20 && *p < 0x7F; ++p)
        *to++ = static_cast<wchar_t>(*p);
    return static_cast<size_t>(p - start);
}

bool isPrintableAscii(const wchar_t *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] < 0x20 || p[i] >= 0x7F)
            return false;
    return true;
}

}  // namespace

bool MessageClass::appendPrintableText(StrStore &out) const
{
    if (!extras.packedHandle()) {
        const StrStore &text = extras ? extras->text : noText();
        if (!isPrintableAscii(text.getString(), text.length()))
            return false;
        out.append(text);
        return true;
    }
    const ByteRuns runs(packedText(), extras.textInPlace());
    const size_t length = static_cast<size_t>(textLength());
    // A character past ASCII takes more than one byte.
    if (runs.size() != length)
        return false;
    const size_t before = out.length();
    out.reserve(before + length + 1);
    wchar_t *to = out.data() + before;
    for (int r = 0; r < runs.count; r++) {
        const size_t n = static_cast<size_t>(runs.to[r] - runs.from[r]);
        if (widenPrintable(runs.from[r], runs.to[r], to) != n) {
            out.setWrittenLength(before);
            return false;
        }
        to += n;
    }
    out.setWrittenLength(before + length);
    return true;
}

bool MessageClass::textEquals(const MessageClass &other) const
{
    if (textLength() != other.textLength())
        return false;
    const uint32_t packed = extras.packedHandle(), otherPacked = other.extras.packedHandle();
    if (packed && otherPacked) {
        const uint32_t mine = extras.textInPlace(), theirs = other.extras.textInPlace();
        if (packed == otherPacked && mine == theirs)
            return true;
        // Run against run, the overlap of the two current runs at a time.
        const ByteRuns a(packedText(), mine), b(other.packedText(), theirs);
        if (a.size() != b.size())
            return false;
        int ra = 0, rb = 0;
        const uint8_t *pa = a.count > 0 ? a.from[0] : nullptr;
        const uint8_t *pb = b.count > 0 ? b.from[0] : nullptr;
        while (ra < a.count && rb < b.count) {
            const size_t n = std::min(static_cast<size_t>(a.to[ra] - pa), static_cast<size_t>(b.to[rb] - pb));
            if (std::memcmp(pa, pb, n) != 0)
                return false;
            pa += n;
            pb += n;
            if (pa == a.to[ra] && ++ra < a.count)
                pa = a.from[ra];
            if (pb == b.to[rb] && ++rb < b.count)
                pb = b.from[rb];
        }
        return true;
    }
    if (!packed && !otherPacked)
        return getText().equals(&other.getText());
    // The packed one read against the characters as it is decoded, up to their first
    // difference: a new message meets the packed last ones so.
    const MessageClass &compact = packed ? *this : other;
    const StrStore &wide = packed ? other.getText() : getText();
    const ByteRuns runs(compact.packedText(), compact.extras.textInPlace());
    return decodesTo(runs, wide.getString(), static_cast<uint32_t>(compact.textLength()));
}

void MessageClass::compact()
{
    if (!extras)
        return;
    extras->text.shrinkToFit();
    for (StrStore *owned : {extras->textBeforeFilter.get(), extras->auxText.get(), extras->textBeforeRepeats.get()})
        if (owned)
            owned->shrinkToFit();
    if (extras->variables)
        extras->variables->shrinkToFit();
    if (extras->repeats)
        extras->repeats->shrinkToFit();
}
