// Membership in the rule arrays the configuration fills while the document is read (header
// cell ids, label targets, access keys). The arrays only grow, so a hidden keyed array next to
// each one indexes the elements seen so far and takes in only the new ones on each lookup. The
// hidden names begin with a space, which no rule program can write; both go with the
// document's variables. The index is built again only for another array: one made anew, or one
// whose elements were taken out or stored over (the array's identity tells).
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "checks/programs/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"

namespace {

// The text up to its first NUL, as a C string of it would read.
size_t cStringLength(const wchar_t *text, size_t length)
{
    size_t n = 0;
    while (n < length && text[n] != 0)
        n++;
    return n;
}

// The member's key in the hidden keyed array: a marker, then the text, folded per character
// as the case-blind comparisons fold it. Keys are never empty.
void keyOf(std::wstring &key, const wchar_t *text, size_t length, bool caseSensitive)
{
    key.assign(1, L'=').append(text, length);
    if (caseSensitive)
        return;
    for (size_t i = 1; i < key.size(); i++) {
        const wchar_t c = key[i];
        key[i] = c < 0x80 ? (c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c)
                          : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
}

// The elements taken into the indexes, for the tests that show the work stays linear.
thread_local uint64_t elementsIndexed = 0;

// An array's entry with its hidden entries, found once: a rule program may remove
// variables, so the pointers are kept only while the store's entries marker says none went
// away. What the index was built from outlives them: another variable's removal leaves the
// array and its index as they were.
struct KeptEntries {
    const SymbolValueStore *store = nullptr;
    uint64_t marker = 0;
    std::wstring arrayName;
    bool caseSensitive = false;
    SymbolValueEntry *array = nullptr;
    SymbolValueEntry *index = nullptr;  // filled only for an array
    SymbolValueEntry *indexed = nullptr;
    uint64_t indexedArray = 0;  // the identity of the array the index holds the elements of
};

// The kept entries of the array, or null when there is no such variable. A few arrays are
// asked for, so the list stays short; an entry is renewed in place once its marker has gone
// stale.
KeptEntries *keptEntries(SymbolValueStore &variables, const wchar_t *arrayName, bool caseSensitive)
{
    constexpr size_t kMostKept = 16;
    thread_local std::vector<KeptEntries> kept;
    const uint64_t marker = variables.entriesMarker();
    KeptEntries *stale = nullptr;
    for (KeptEntries &k : kept) {
        if (k.caseSensitive != caseSensitive || k.arrayName != arrayName)
            continue;
        if (k.store != &variables)
            continue;
        if (k.marker == marker)
            return &k;
        stale = &k;
    }
    SymbolValueEntry *entry = variables.find(arrayName);
    if (entry == nullptr)
        return nullptr;
    if (stale == nullptr) {
        if (kept.size() >= kMostKept)
            kept.erase(kept.begin());
        stale = &kept.emplace_back();
        stale->arrayName = arrayName;
        stale->caseSensitive = caseSensitive;
    }
    stale->store = &variables;
    stale->marker = marker;
    stale->array = entry;
    stale->index = stale->indexed = nullptr;
    return stale;
}

// The hidden keyed array beside the array: "index:" compares with case, "index-nocase:"
// without. This runs at every link of a page: the entries are kept between calls, keys are
// built in a buffer kept too, and a hashed key answers where a sorted set compared texts.
bool holds(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length, bool caseSensitive)
{
    SymbolValueStore &variables = interpreter.getVariables();
    KeptEntries *entries = keptEntries(variables, arrayName, caseSensitive);
    if (entries == nullptr || entries->array->value.isUndefined())
        return false;
    VarStore &array = entries->array->value;
    length = cStringLength(text, length);
    thread_local std::wstring key;
    if (!array.isArray()) {
        key.assign(text, length);
        return array.findString(key.c_str(), 0, caseSensitive) >= 0;
    }

    if (entries->index == nullptr) {
        std::wstring name(caseSensitive ? L" index:" : L" index-nocase:");
        name.append(arrayName);
        entries->index = variables.findOrAdd(name.c_str(), name.size());
        name.assign(caseSensitive ? L" indexed:" : L" indexed-nocase:").append(arrayName);
        entries->indexed = variables.findOrAdd(name.c_str(), name.size());
    }
    // Another array than the index was built from (its size alone cannot tell): the index is
    // built again from what the array holds now.
    const uint64_t identity = array.getArray()->identity();
    if (entries->indexedArray != identity) {
        entries->index->value.setToEmptyArray();
        entries->indexed->value.setInt(0);
        entries->indexedArray = identity;
    }
    VarStore &index = entries->index->value;
    VarStore &indexed = entries->indexed->value;
    const uint64_t size = array.arraySize();
    uint64_t from = indexed.isInt() ? static_cast<uint64_t>(indexed.getInt()) : 0;
    if (!index.isArray() || from > size) {
        index.setToEmptyArray();
        from = 0;
    }
    for (uint64_t i = from; i < size; i++) {
        if (array.getArrayElement(i) == nullptr)
            continue;
        const wchar_t *elementText = array.getElementText(i);
        if (elementText == nullptr)
            continue;
        keyOf(key, elementText, std::wcslen(elementText), caseSensitive);
        elementsIndexed++;
        if (VarStore *slot = index.getArrayElementByName(key.data(), key.size()))
            slot->setInt(1);
    }
    indexed.setInt(static_cast<int64_t>(size));
    keyOf(key, text, length, caseSensitive);
    return index.findElementByKeyText(key.data(), key.size()) != nullptr;
}

}  // namespace

namespace checks {

bool ruleArrayHolds(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length)
{
    return holds(interpreter, arrayName, text, length, true);
}

bool ruleArrayHoldsNoCase(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length)
{
    return holds(interpreter, arrayName, text, length, false);
}

uint64_t ruleArrayElementsIndexed()
{
    return elementsIndexed;
}

}  // namespace checks
