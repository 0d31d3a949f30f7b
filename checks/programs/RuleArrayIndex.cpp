// Membership in the rule arrays the configuration fills while the document is read (header
// cell ids, label targets, access keys). The arrays only grow, so a hidden set variable next to
// each one indexes the elements seen so far and takes in only the new ones on each lookup. The
// hidden names begin with a space, which no rule program can write; both go with the
// document's variables.
#include <cwchar>
#include <string>

#include "checks/programs/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"

namespace {

// The text up to its first NUL, as a C string of it would read.
size_t cStringLength(const wchar_t *text, size_t length)
{
    size_t n = 0;
    while (n < length && text[n] != 0) n++;
    return n;
}

// The hidden set beside the array: "index:" compares with case, "index-nocase:" without. Set
// members are never empty, so every member carries a leading marker. This runs at every link
// of a page: names and members are built in buffers kept between calls.
bool holds(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length, bool caseSensitive)
{
    SymbolValueStore &variables = interpreter.getVariables();
    SymbolValueEntry *entry = variables.find(arrayName);
    if (entry == nullptr || entry->value.isUndefined()) return false;
    VarStore &array = entry->value;
    length = cStringLength(text, length);
    thread_local std::wstring name, member;
    if (!array.isArray()) {
        member.assign(text, length);
        return array.findString(member.c_str(), 0, caseSensitive) >= 0;
    }

    name.assign(caseSensitive ? L" index:" : L" index-nocase:").append(arrayName);
    VarStore &set = variables.findOrAdd(name.c_str(), name.size())->value;
    name.assign(caseSensitive ? L" indexed:" : L" indexed-nocase:").append(arrayName);
    VarStore &indexed = variables.findOrAdd(name.c_str(), name.size())->value;
    const uint64_t size = array.arraySize();
    uint64_t from = indexed.isInt() ? static_cast<uint64_t>(indexed.getInt()) : 0;
    if ((caseSensitive ? !set.isSetCase() : !set.isSetNoCase()) || from > size) {
        if (caseSensitive)
            set.setToEmptySetCase();
        else
            set.setToEmptySetNoCase();
        from = 0;
    }
    if (from < size) {
        StrStore added;
        for (uint64_t i = from; i < size; i++) {
            const VarStore *element = array.getArrayElement(i);
            if (element == nullptr) continue;
            const wchar_t *elementText = array.getElementText(i);
            if (elementText == nullptr) continue;
            member.assign(1, L'=').append(elementText);
            added.setStringN(member.data(), member.size());
            set.addToSet(added);
        }
    }
    indexed.setInt(static_cast<int64_t>(size));
    member.assign(1, L'=').append(text, length);
    const VarSet *members = set.getSet();
    return members != nullptr && members->contains(member);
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

}  // namespace checks
