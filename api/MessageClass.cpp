#include "api/MessageClass.h"

#include <cstring>
#include <cwctype>

#include "api/EngineLink.h"
#include "api/MsgStore.h"
#include "rules/lang/VarStore.h"
#include "core/AsciiCase.h"

MessageClass::MessageClass(MsgStore *owner) : store(owner) {}

MessageClass::~MessageClass() = default;

namespace {

// The place (when given), numbers and type that every set form writes.
void setHead(MessageClass &message, const LocStore *where, int32_t runningNumber, int32_t code, int32_t messageType,
             int32_t id)
{
    if (where)
        message.location = *where;
    message.setNumber(runningNumber);
    message.setEngineCode(code);
    message.setType(messageType);
    message.setMsgId(id);
}

}  // namespace

void MessageClass::set(const LocStore *where, int32_t runningNumber, int32_t code,
                       int32_t messageType, const wchar_t *messageText, int32_t id)
{
    try {
        setHead(*this, where, runningNumber, code, messageType, id);
        // A copy: the caller's text may be this record's own.
        StrStore source(messageText ? messageText : L"");
        parseTextPrefixes(source.getString());
    } catch (const Exception &e) {
        rethrowWithCode(2011041169, e);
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
    const StrStore source = withoutNul(messageText);
    set(where, runningNumber, code, messageType, source.getString(), id);
}

void MessageClass::setWithCategory(const LocStore *where, int32_t runningNumber, int32_t code,
                                   int32_t messageType, const StrStore *messageText,
                                   const StrStore *category, int32_t id)
{
    try {
        setHead(*this, where, runningNumber, code, messageType, id);
        if (category && category->isNotEmpty())
            categoryText = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(*category));
        else
            categoryText.reset();
        const StrStore source = withoutNul(messageText ? *messageText : StrStore());
        parseTextPrefixes(source.getString());
    } catch (const Exception &e) {
        rethrowWithCode(2013120900, e);
    }
}

void MessageClass::setCategoryText(const StrStoreBase &category)
{
    if (category.isEmpty()) {
        categoryText.reset();
        return;
    }
    if (!categoryText)
        categoryText = std::make_unique<StrStore>();
    categoryText->setString(category.getString());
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
    variables.reset();
    if (value) {
        variables = std::make_unique<VarStore>();
        variables->move(*value);
    }
}

void MessageClass::saveTextBeforeFilter()
{
    if (!textBeforeFilter)
        textBeforeFilter = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(getText()));
}

void MessageClass::setAuxText(const wchar_t *value)
{
    if (auxText)
        auxText->setString(value ? value : L"");
    else if (value && *value)
        auxText = std::make_unique<StrStore>(value);
}

int64_t MessageClass::getJobHandle() const
{
    return store ? store->getJobHandle() : -1;
}

int64_t MessageClass::getContextWidth() const
{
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
    if (msgId != other.msgId || type != other.type || !textEquals(other))
        return false;
    StrStore mine(getCategoryText());
    if (!mine.equals(other.getCategoryText()))
        return false;
    return location.getLength() == other.location.getLength() &&
           location.getLine() == other.location.getLine() &&
           location.getColumn() == other.location.getColumn();
}

void MessageClass::addRepeat(const MessageClass &later)
{
    if (!repeats)
        repeats = std::make_unique<PointerArrayManagerT<LocStore>>(true);
    repeats->push(new LocStore(later.location));
}

void MessageClass::finishRepeats()
{
    if (repeats && repeats->getCount() > 0)
        repeatSummary();
}

void MessageClass::repeatSummary()
{
    repeatCount = 0;
    StrStore list;
    uint64_t n = repeats ? repeats->getCount() : 0;
    for (uint64_t i = 0; i < n; i++) {
        const LocStore *at = repeats->get(i);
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
    StrStore &text = editText();
    textBeforeRepeats = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(text));
    text.append(L" Message repeated ");
    text.appendULong(static_cast<unsigned long>(repeatCount));
    text.append(repeatCount == 1 ? L" time" : L" times");
    text.append(L" for (line:char): ");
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
        {categoryCss, L"CSS"},     {categoryAccessibility, L"Accessibility"},
        {categoryJavaScriptLint, L"JavaScript Lint"}, {categoryTidy, L"HTML Tidy"},
        {categoryPhp, L"PHP"},     {categoryNsgmls, L"Nsgmls"},
        {categoryJsLint, L"JSLint"}, {categoryXml, L"XML"},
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

uint32_t decodeChar(const uint8_t *&p)
{
    uint32_t c = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        c |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0 || shift >= 28)
            return c;
    }
}

void decodeInto(StrStore &out, const uint8_t *bytes, uint32_t length)
{
    std::unique_ptr<wchar_t[]> chars(new wchar_t[length + 1]);
    const uint8_t *p = bytes;
    for (uint32_t i = 0; i < length; i++)
        chars[i] = static_cast<wchar_t>(decodeChar(p));
    chars[length] = 0;
    out.setStringAndStringLength(chars.get(), length);
}

}  // namespace

void MessageClass::packText()
{
    const uint64_t length = wideText.length();
    if (packed || length == 0 || length > UINT32_MAX / 8)
        return;
    const wchar_t *chars = wideText.getString();
    uint64_t bytes = 0;
    for (uint64_t i = 0; i < length; i++)
        encodeChar(static_cast<uint32_t>(chars[i]), [&](uint8_t) { bytes++; });
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes]);
    uint8_t *out = buffer.get();
    for (uint64_t i = 0; i < length; i++)
        encodeChar(static_cast<uint32_t>(chars[i]), [&](uint8_t b) { *out++ = b; });
    packed = std::move(buffer);
    packedBytes = static_cast<uint32_t>(bytes);
    packedLength = static_cast<uint32_t>(length);
    wideText.init();
}

void MessageClass::unpackText() const
{
    decodeInto(wideText, packed.get(), packedLength);
    packed.reset();
    packedBytes = 0;
    packedLength = 0;
}

const StrStore &MessageClass::textIn(StrStore &scratch) const
{
    if (!packed)
        return wideText;
    decodeInto(scratch, packed.get(), packedLength);
    return scratch;
}

bool MessageClass::textEquals(const MessageClass &other) const
{
    if (packed && other.packed)
        return packedBytes == other.packedBytes && std::memcmp(packed.get(), other.packed.get(), packedBytes) == 0;
    if (!packed && !other.packed)
        return wideText.equals(&other.wideText);
    const MessageClass &compact = packed ? *this : other;
    const StrStore &wide = packed ? other.wideText : wideText;
    if (compact.packedLength != wide.length())
        return false;
    const uint8_t *p = compact.packed.get();
    const wchar_t *chars = wide.getString();
    for (uint32_t i = 0; i < compact.packedLength; i++)
        if (decodeChar(p) != static_cast<uint32_t>(chars[i]))
            return false;
    return true;
}

void MessageClass::compact()
{
    wideText.shrinkToFit();
    for (StrStore *owned : {categoryText.get(), textBeforeFilter.get(), auxText.get(), textBeforeRepeats.get()})
        if (owned)
            owned->shrinkToFit();
    if (variables)
        variables->shrinkToFit();
    if (repeats)
        repeats->shrinkToFit();
}
