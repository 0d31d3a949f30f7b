// Membership in the rule arrays the configuration fills while the document is read (header
// cell ids, label targets, access keys). The arrays only grow, so a hidden set variable next to
// each one indexes the elements seen so far and takes in only the new ones on each lookup. The
// hidden names begin with a space, which no rule program can write; both go with the
// document's variables.
#include <cwchar>
#include <string>

#include "rules/checks/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// Set members are never empty, so every member carries a leading marker.
StrStore memberOf(const wchar_t *text, size_t length)
{
    StrStore member(L"=");
    member.append(StrStore(std::wstring(text, length).c_str()));
    return member;
}

// The hidden set beside the array: "index:" compares with case, "index-nocase:" without.
bool holds(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length, bool caseSensitive)
{
    SymbolValueStore &variables = interpreter.getVariables();
    SymbolValueEntry *entry = variables.find(arrayName);
    if (entry == nullptr || entry->value.isUndefined()) return false;
    VarStore &array = entry->value;
    const std::wstring wanted(text, length);
    if (!array.isArray()) return array.findString(wanted.c_str(), 0, caseSensitive) >= 0;

    StrStore setName(caseSensitive ? L" index:" : L" index-nocase:");
    setName.append(arrayName);
    StrStore countName(caseSensitive ? L" indexed:" : L" indexed-nocase:");
    countName.append(arrayName);
    VarStore &set = variables.findOrAdd(setName)->value;
    VarStore &indexed = variables.findOrAdd(countName)->value;
    const uint64_t size = array.arraySize();
    uint64_t from = indexed.isInt() ? static_cast<uint64_t>(indexed.getInt()) : 0;
    if ((caseSensitive ? !set.isSetCase() : !set.isSetNoCase()) || from > size) {
        if (caseSensitive)
            set.setToEmptySetCase();
        else
            set.setToEmptySetNoCase();
        from = 0;
    }
    for (uint64_t i = from; i < size; i++) {
        const VarStore *element = array.getArrayElement(i);
        if (element == nullptr) continue;
        const wchar_t *elementText = array.getElementText(i);
        if (elementText == nullptr) continue;
        set.addToSet(memberOf(elementText, std::wcslen(elementText)));
    }
    indexed.setInt(static_cast<int64_t>(size));
    return set.setContainsWcs(memberOf(text, length).getString());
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
