// Membership in the rule arrays the configuration fills while the document is read (header
// cell ids, label targets, access keys). The arrays only grow, so each array's own index of its
// element texts (VarArray::holdsText) takes in only the new elements on each lookup, and goes
// with the array. It is built again only for another array: one made anew, or one whose
// elements were taken out or stored over (the array's identity tells).
#include <cwchar>
#include <string>
#include <string_view>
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

// The elements taken into the indexes, for the tests that show the work stays linear.
thread_local uint64_t elementsIndexed = 0;

// An array's entry, found once: a rule program may remove variables, so the pointer is kept
// only while the store's entries marker says none went away.
struct KeptEntries {
    const SymbolValueStore *store = nullptr;
    uint64_t marker = 0;
    std::wstring arrayName;
    SymbolValueEntry *array = nullptr;
};

// The kept entries of the array, or null when there is no such variable. A few arrays are
// asked for, so the list stays short; an entry is renewed in place once its marker has gone
// stale.
KeptEntries *keptEntries(SymbolValueStore &variables, const wchar_t *arrayName)
{
    constexpr size_t kMostKept = 16;
    thread_local std::vector<KeptEntries> kept;
    const uint64_t marker = variables.entriesMarker();
    KeptEntries *stale = nullptr;
    for (KeptEntries &k : kept) {
        if (k.arrayName != arrayName)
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
    }
    stale->store = &variables;
    stale->marker = marker;
    stale->array = entry;
    return stale;
}

// This runs at every link of a page: the entries are kept between calls, and the array's own
// index answers where a sorted set compared texts.
bool holds(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length, bool caseSensitive)
{
    SymbolValueStore &variables = interpreter.getVariables();
    KeptEntries *entries = keptEntries(variables, arrayName);
    if (entries == nullptr || entries->array->value.isUndefined())
        return false;
    VarStore &array = entries->array->value;
    length = cStringLength(text, length);
    if (!array.isArray()) {
        thread_local std::wstring key;
        key.assign(text, length);
        return array.findString(key.c_str(), 0, caseSensitive) >= 0;
    }
    uint64_t taken = 0;
    const bool found = array.getArray()->holdsText(std::wstring_view(text, length), caseSensitive, taken);
    elementsIndexed += taken;
    return found;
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
