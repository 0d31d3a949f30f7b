#include "api/StructureStore.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "api/EngineLink.h"
#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/Hash.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

int32_t compareNameToEntry(const StrStoreBase *name, StructureNameEntry *entry)
{
    return compareNoCase(name->getString(), entry->name.getString());
}

// The key under which names equal but for case meet (as compareNoCase compares them: ASCII by
// ASCII rules), folded into a buffer the thread keeps: every start and end tag asks, and a fresh
// string each time was a heap block each.
const std::wstring &foldedName(const StrStoreBase &name)
{
    thread_local std::wstring key;
    key.assign(name.getString(), name.length());
    for (wchar_t &c : key)
        c = foldAsciiThenWide(c);
    return key;
}

// Folds the characters of the name into out, four at a time, up to the first group holding one
// that is not ASCII or is NUL; answers how many it folded.
size_t foldAsciiRun(std::wstring_view name, wchar_t *out)
{
    size_t i = 0;
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= name.size(); i += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(name.data() + i));
        const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi32(c, zero), _mm_cmplt_epi32(c, _mm_set1_epi32(0x80)));
        if (_mm_movemask_epi8(ascii) != 0xFFFF)
            break;
        const __m128i upper =
            _mm_and_si128(_mm_cmpgt_epi32(c, _mm_set1_epi32(L'A' - 1)), _mm_cmplt_epi32(c, _mm_set1_epi32(L'Z' + 1)));
        const __m128i folded = _mm_add_epi32(c, _mm_and_si128(upper, _mm_set1_epi32(32)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), folded);
    }
#endif
    return i;
}

// Text flags of ZrNodeClass::setText for the text-like item kinds 5 to 8.
uint32_t textFlagsOfKind(int32_t kind)
{
    switch (kind) {
    case StructureItem::kindDeclaration: return 0x3;
    case StructureItem::kindRawText: return 0x4;
    case StructureItem::kindCdata: return 0x18;
    default: return 0;
    }
}

// From start up through its ancestors, the first element named so (any case). The store's
// own root is not a document element and never matches.
ZrNodeClass *findOpenElement(ZrNodeClass *start, const StrStore &name)
{
    for (ZrNodeClass *node = start; node && node->getParent(); node = node->getParent())
        if (node->isElement() && node->hasNameNoCase(name))
            return node;
    return nullptr;
}

}  // namespace

StructureStore::StructureStore(ValEngine *runEngine, ErrorStore *errorRecord)
    : names(true), engine(runEngine), error(errorRecord)
{}

StructureStore::~StructureStore()
{
    delete lineLocations;
    delete customElements;
}

bool StructureStore::reset(ErrorStore *errorRecord)
{
    typeCounters.clear();
    typeCounters.setAt(9, 0, 0);
    for (size_t i = 0; i <= 9; ++i) {
        if (getTypeCounter(i) != 0) {
            setError(kResetCounterError, textRow(TextRow::structureStoreStructurestoreResetGettypecounterIDoes));
            return false;
        }
    }
    error = errorRecord;
    stateFlags = 0;
    root.reset(2);
    arena.release();
    for (PooledName &slot : pooledNames)
        slot = PooledName{};
    root.useArena(&arena);
    root.setTagName(kRootName);
    current = &root;
    last = nullptr;
    lastClosed = nullptr;
    foreignAsked = nullptr;
    return true;
}

void StructureStore::incrementTypeCounter(unsigned kind)
{
    if (kind < typeCounters.size())
        typeCounters[static_cast<uint64_t>(kind)] += 1;
    else
        typeCounters.setAt(kind, 1, 0);
}

int StructureStore::getTypeCounter(size_t kind) const
{
    return kind < typeCounters.size() ? typeCounters.get(kind) : -1;
}

ZrNodeClass *StructureStore::addItem(StructureItem *item)
{
    item->result = nullptr;
    lastClosed = nullptr;
    if (current && (current->getFlags() & ZrNodeClass::flagMustBeEmpty) && item->kind != StructureItem::kindEndTag)
        reportMustBeEmpty();
    switch (item->kind) {
    case StructureItem::kindStartTag:
    case StructureItem::kindImpliedStartTag: {
        incrementTypeCounter(static_cast<unsigned>(item->kind));
        const bool closedAtOnce = item->optionIndex == 0 && item->optionValue == 2;
        if (item->text)
            openNode(*item->text, item->isImplied(), closedAtOnce, true);
        else
            last = nullptr;  // a start tag without a name makes no node
        if (last) {
            last->setSecondFlags(item->flags2);
            last->createInt16Options(2);
            if (item->optionIndex >= 0 && item->optionIndex < 2)
                last->setInt16Option(static_cast<int>(item->optionIndex), static_cast<int16_t>(item->optionValue));
        }
        item->result = last;
        break;
    }
    case StructureItem::kindCharacterReference: incrementTypeCounter(StructureItem::kindCharacterReference); break;
    case StructureItem::kindEndTag:
        incrementTypeCounter(StructureItem::kindEndTag);
        closeEndTag(*item);
        break;
    case StructureItem::kindCharacterData:
    case StructureItem::kindDeclaration:
    case StructureItem::kindRawText:
    case StructureItem::kindCdata:
        if (current) {
            uint32_t textFlags = textFlagsOfKind(item->kind);
            if (item->textFlags & StructureItem::textPlaceholder)
                textFlags |= 0x20;
            item->result = current->addChildText(item->text, textFlags);
        }
        break;
    default: break;
    }
    return item->result;
}

ZrNodeClass *StructureStore::closeCurrentInside()
{
    if (!current || current == &root || !current->getParent())
        return nullptr;
    ZrNodeClass *closed = current;
    lastClosed = closed;
    current = closed->getParent();
    return closed;
}

// The element marked as one that must be empty got content: report it and put the content
// beside the element instead. Its end stays unmarked.
void StructureStore::reportMustBeEmpty()
{
    const StrStore *tag = current->getTagName();
    StrStore name(tag ? tag->getString() : L"");
    StrStore text(L"The \"");
    text.append(name);
    text.append(textRow(TextRow::structureStoreElementMustEmptyMustSelf));
    text.append(name);
    text.append(textRow(TextRow::structureStoreHaveStartTagImmediatelyFollowed));
    text.append(name);
    text.append(L"></");
    text.append(name);
    text.append(L">).");
    LocStore where;
    current->getTagNameLocation(where);
    // A rule message of the run: shown, no message id, an error, no category.
    if (InterpreterW *interpreter = engine ? engineCalls().interpreter(engine) : nullptr)
        addMessage(*interpreter, 1, -1, InterpreterW::msgError, 0, text, &where);
    if (current->getParent())
        current = current->getParent();
}

void StructureStore::closeEndTag(StructureItem &item)
{
    const bool implied = item.isImplied();
    if (item.text && !implied) {
        if (StructureNameEntry *entry = findNameRecord(*item.text))
            entry->endTagsInSource += 1;
    }
    if (!current || !item.text)
        return;
    int mark = 0;
    if (implied)
        mark = 1;
    else if (item.tagFlags & StructureItem::tagEndInSource)
        mark = 2;
    ZrNodeClass *found = findOpenElement(current, *item.text);
    if (!found)
        return;
    if (mark == 1)
        found->setFlags(ZrNodeClass::flagImpliedEnd);
    else if (mark == 2)
        found->markEndTagSeen();
    if (mark == 2 || (mark == 1 && item.text->hasLocData()))
        found->setEndTagLocation(item.text->stringLocation());
    else
        found->clearEndTagLocation();
    found->fitChildList();
    item.result = found;
    lastClosed = found;
    current = found->getParent() ? found->getParent() : &root;
}

void StructureStore::openNode(const StrStoreEx &name, bool implied, bool closedAtOnce, bool count)
{
    const StrStore *key = nullptr;
    if (!current) {
        last = nullptr;
    } else {
        ZrNodeClass *node = current->addChildElement(name, 0);
        elementsOpened++;
        last = node;
        if (closedAtOnce)
            stateFlags |= stateClosedAtOnce;
        else
            current = node;
        if (implied)
            node->markImplied();
        // A new node's name lives in the pool until it is released: its address stands for
        // its spelling.
        key = node->getTagName();
    }
    addName(name, key, implied, count);
}

int64_t StructureStore::findNameEntry(const StrStoreBase &name) const
{
    sortNames();
    int64_t at = names.findSorted(&name, compareNameToEntry);
    return at == kSortedNotFound ? -1 : at;
}

StructureNameEntry *StructureStore::findNameRecord(const StrStoreBase &name) const
{
    const size_t length = name.length();
    const wchar_t *chars = name.getString();
    // Case bits set so that both cases of an ASCII name meet in one slot.
    const size_t slot = length == 0 ? 0
                                    : length * 5 + static_cast<size_t>(chars[0] | 0x20) * 3 +
                                          static_cast<size_t>(chars[length - 1] | 0x20);
    RecentName &recent = recentNames[slot & (kRecentNameSlots - 1)];
    if (recent.key != nullptr && recent.key->size() == length) {
        const wchar_t *key = recent.key->data();
        size_t i = 0;
        while (i < length && foldAsciiThenWide(chars[i]) == key[i])
            i++;
        if (i == length)
            return recent.entry;
    }
    const auto found = nameIndex.find(foldedName(name));
    if (found == nameIndex.end())
        return nullptr;
    recent = {&found->first, found->second};
    return found->second;
}

void StructureStore::sortNames() const
{
    if (namesSorted)
        return;
    StructureNameEntry **first = names.slots();
    std::sort(first, first + names.getCount(), [](const StructureNameEntry *a, const StructureNameEntry *b) {
        return compareNoCase(a->name.getString(), b->name.getString()) < 0;
    });
    namesSorted = true;
}

void StructureStore::addName(const StrStoreBase &name, const StrStore *key, bool implied, bool count)
{
    PooledName *slot =
        key != nullptr ? &pooledNames[(reinterpret_cast<uintptr_t>(key) >> 4) % kPooledNameSlots] : nullptr;
    StructureNameEntry *entry = slot != nullptr && slot->name == key ? slot->entry : findNameRecord(name);
    if (entry == nullptr) {
        auto added = std::make_unique<StructureNameEntry>(name);
        entry = added.get();
        names.push(added.get());
        added.release();
        nameIndex.emplace(foldedName(name), entry);
        namesSorted = false;
    }
    if (slot != nullptr)
        *slot = PooledName{key, entry};
    // As countNameUse counts it, without looking the name up again.
    if (count) {
        entry->uses += 1;
        entry->startTagsAll += 1;
        if (!implied)
            entry->startTagsInSource += 1;
    }
}

bool StructureStore::countNameUse(const StrStoreBase &name, bool lookOnly)
{
    StructureNameEntry *entry = findNameRecord(name);
    if (entry == nullptr)
        return false;
    if (!lookOnly)
        entry->uses += 1;
    return true;
}

void StructureStore::addNameEntry(const StrStoreEx *name, unsigned char contextCode)
{
    if (name != nullptr)
        addNameEntry(std::wstring_view(name->getString(), name->length()), contextCode);
}

void StructureStore::addNameEntry(std::wstring_view name, unsigned char contextCode)
{
    if (!name.empty())
        isNewPropertyName(name, contextCode);
}

bool StructureStore::isNewPropertyName(std::wstring_view name, unsigned char contextCode)
{
    // Context 0 matches a name recorded in any context.
    if (contextCode == 0 && findName(std::wstring(name).c_str(), contextCode, false) >= 0)
        return false;
    // The key is folded into a buffer kept between calls and copied only when new; ASCII folds
    // by ASCII rules, where the locale's mapping is the same. The key ends at a first NUL, as
    // the name's text does.
    if (propertyNameKey.size() < name.size() + 1)
        propertyNameKey.resize(name.size() + 1);
    wchar_t *out = propertyNameKey.data();
    out[0] = static_cast<wchar_t>(contextCode);
    size_t n = 1;
    size_t i = foldAsciiRun(name, out + 1);
    n += i;
    for (; i < name.size(); ++i) {
        const wchar_t c = name[i];
        if (c == 0)
            break;
        out[n++] = foldAsciiThenWide(c);
    }
    const std::wstring_view key(out, n);
    const size_t hash = wideTextHash(key);
    const auto same = [&](size_t at) {
        return propertyNames[at].hash == hash && propertyKeyText(propertyNames[at]) == key;
    };
    if (propertyNameIndex.find(hash, same) != PositionIndex::none)
        return false;
    const size_t offset = propertyNameText.size();
    propertyNameText.insert(propertyNameText.end(), out, out + n);
    propertyNames.push_back({hash, static_cast<uint32_t>(offset), static_cast<uint32_t>(n)});
    propertyNameIndex.add(hash, [&](size_t at) { return propertyNames[at].hash; });
    return true;
}

long StructureStore::findName(const wchar_t *name, unsigned char contextCode, bool other) const
{
    if (!name)
        return -1;
    const size_t length = std::wcslen(name);
    for (size_t i = 0; i < propertyNames.size(); ++i) {
        const std::wstring_view key = propertyKeyText(propertyNames[i]);
        if (key.size() != length + 1 || caseCompareN(key.data() + 1, name, length) != 0)
            continue;
        const auto context = static_cast<unsigned char>(key[0]);
        if (contextCode == 0 || (other ? context != contextCode : context == contextCode))
            return static_cast<long>(i);
    }
    return -1;
}

void StructureStore::addCustomElement(const StrStoreEx *name)
{
    if (!name || name->isEmpty())
        return;
    if (!customElements)
        customElements = new PointerArrayManagerT<CustomElementEntry>(true);
    long at = findCustomElement(*name);
    if (at >= 0) {
        customElements->get(static_cast<uint64_t>(at))->uses += 1;
    } else {
        auto entry = std::make_unique<CustomElementEntry>(*name);
        customElements->push(entry.get());
        entry.release();
        customElementIndex.emplace(std::wstring(name->getString(), name->length()), customElements->getCount() - 1);
    }
    if (customElementLocation.getLength() <= 0 && name->hasLocData())
        name->getStringLocation(customElementLocation);
}

long StructureStore::findCustomElement(const StrStore &name) const
{
    if (!customElements)
        return -1;
    auto at = customElementIndex.find(std::wstring(name.getString(), name.length()));
    return at != customElementIndex.end() ? static_cast<long>(at->second) : -1;
}

CustomElementEntry *StructureStore::getCustomElement(size_t index) const
{
    return customElements ? customElements->get(index) : nullptr;
}

CustomElementEntry *StructureStore::findCustomElementEntry(const StrStore &name) const
{
    long at = findCustomElement(name);
    return at >= 0 ? getCustomElement(static_cast<size_t>(at)) : nullptr;
}

void StructureStore::getCustomElementLocation(LocStore &target) const
{
    if (customElements)
        target = customElementLocation;
    else
        target.reset();
}

// Pre-order below start, the children of each element taken from the last to the first.
ZrNodeClass *StructureStore::findUnclosedElement(ZrNodeClass *start, bool skipReported, bool openOnly) const
{
    if (!start)
        return nullptr;
    std::vector<ZrNodeClass *> pending;
    auto pushChildren = [&pending](const ZrNodeClass *node) {
        for (uint64_t i = 0; i < node->getChildCount(); ++i) {
            ZrNodeClass *child = node->getChild(static_cast<int64_t>(i));
            if (child && child->isElement())
                pending.push_back(child);
        }
    };
    pushChildren(start);
    while (!pending.empty()) {
        ZrNodeClass *node = pending.back();
        pending.pop_back();
        const uint32_t second = node->getSecondFlags();
        bool passes = node->getValue(0) == 0;
        if (passes && openOnly)
            passes = !(node->getFlags() & (ZrNodeClass::flagEndTagSeen | ZrNodeClass::flagImpliedEnd));
        else if (passes)
            passes = !(second & notReported);
        if (passes && skipReported)
            passes = !(second & reportedUnclosed);
        if (passes)
            return node;
        pushChildren(node);
    }
    return nullptr;
}

namespace {

// The last node of top's subtree named so (letter case ignored), searched backwards in document
// order from its last node; top itself is asked last when withTop. A loop: no vector of the
// subtree is built, and the search stops at the first match.
ZrNodeClass *lastNamedInSubtree(ZrNodeClass *top, const StrStore &name, bool withTop)
{
    ZrNodeClass *node = top;
    while (node->hasChildren())
        node = node->lastChild();
    while (node != top) {
        if (node->hasNameNoCase(name))
            return node;
        ZrNodeClass *up = node->getParent();
        const int64_t at = up->getIndexInParent(node);
        if (at > 0) {
            node = up->childAt(at - 1);
            while (node->hasChildren())
                node = node->lastChild();
        } else {
            node = up;
        }
    }
    return withTop && top->hasNameNoCase(name) ? top : nullptr;
}

}  // namespace

// As findPrecedingElement(name, 0) of the last node answers: the last node's subtree backwards,
// the node, its earlier element siblings' subtrees backwards, then each ancestor and its earlier
// element siblings' subtrees. It runs at every end tag, so it walks in place.
ZrNodeClass *StructureStore::findNode(const StrStore &name) const
{
    // Right after an end tag, the element it closed: an element of the same name inside it
    // comes later in document order, and the backward search would answer that one.
    if (lastClosed && lastClosed != &root && lastClosed->hasNameNoCase(name))
        return lastClosed;
    if (!last)
        return nullptr;
    ZrNodeClass *found = lastNamedInSubtree(last, name, false);
    for (ZrNodeClass *n = last; n && !found; n = n->getParent()) {
        if (n->hasNameNoCase(name)) {
            found = n;
            break;
        }
        for (ZrNodeClass *s = n->previousSibling(1); s && !found; s = s->previousSibling(1))
            found = lastNamedInSubtree(s, name, true);
    }
    return found == &root ? nullptr : found;
}

ZrNodeClass *StructureStore::findNodeNotImplied(const StrStore &name) const
{
    if (!last)
        return nullptr;
    ZrNodeClass *found = last->findPrecedingElement(name, 8);
    return found == &root ? nullptr : found;
}

unsigned StructureStore::foreignAncestors() const
{
    if (current != nullptr && current == foreignAsked)
        return foreignAskedBits;
    const ZrNodeClass *askedParent = foreignAsked != nullptr ? foreignAsked->getParent() : nullptr;
    unsigned bits = 0, above = 0;
    for (const ZrNodeClass *node = current; node; node = node->getParent()) {
        // Above the current node, a node asked about last (or its parent) knows its chain.
        const bool known = node != current && (node == foreignAsked || node == askedParent);
        unsigned found = 0;
        if (known)
            found = node == foreignAsked ? foreignAskedBits : foreignAboveBits;
        else if (const StrStore *tag = node->isElement() ? node->getTagName() : nullptr)
            found = tag->equalsNoCase(L"math") ? 0x1u : tag->equalsNoCase(L"svg") ? 0x2u : 0u;
        bits |= found;
        if (node != current)
            above |= found;
        if (known)
            break;
    }
    foreignAsked = current;
    foreignAskedBits = bits;
    foreignAboveBits = above;
    return bits;
}

bool StructureStore::isInMathOrSvg() const
{
    return foreignAncestors() != 0;
}

bool StructureStore::isInMath() const
{
    return (foreignAncestors() & 0x1) != 0;
}

bool StructureStore::isInSvg() const
{
    return (foreignAncestors() & 0x2) != 0;
}

int StructureStore::nodeText(StrStoreEx &out, ZrNodeClass *node, int flags, int *count) const
{
    if (!node) {
        if (count)
            *count = 0;
        out.clear(true);
        return -2;
    }
    int answer = node->getTextContent(&out, flags, count);
    return answer < 0 ? -1 : answer;
}

void StructureStore::compact()
{
    propertyNameText.shrink_to_fit();
    propertyNames.shrink_to_fit();
    if (error)
        error->compact();
    root.compact();
    if (lineLocations)
        lineLocations->shrinkToFit();
    typeCounters.shrinkToFit();
}

void StructureStore::setError(unsigned code, const wchar_t *text)
{
    if (error)
        error->addError(code, text);
}
