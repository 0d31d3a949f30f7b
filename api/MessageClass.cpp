#include "api/MessageClass.h"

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
        textBeforeFilter = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(text));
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
    const wchar_t *p = text.getString();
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
    if (msgId != other.msgId || type != other.type || !text.equals(&other.text))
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

void MessageClass::compact()
{
    text.shrinkToFit();
    for (StrStore *owned : {categoryText.get(), textBeforeFilter.get(), auxText.get(), textBeforeRepeats.get()})
        if (owned)
            owned->shrinkToFit();
    if (variables)
        variables->shrinkToFit();
    if (repeats)
        repeats->shrinkToFit();
}
