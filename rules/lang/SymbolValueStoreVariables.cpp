// The symbol table's variable operations and the list helpers on values.
#include "rules/lang/SymbolValueStore.h"

// The text goes to a moving setter, so the caller should not rely on its contents afterwards. Use
// setStringValue when the text must be kept.
void SymbolValueStore::setVariableString(const wchar_t *name, StrStore &text)
{
    findOrAdd(name)->value.setStrStoreMove(text);
}

void SymbolValueStore::setStringValue(const wchar_t *name, const StrStoreBase &text)
{
    findOrAdd(name)->value.setStrStore(text);
}

void SymbolValueStore::setText(const wchar_t *name, const wchar_t *text)
{
    // findOrAdd runs inside the test, so a null text neither changes the variable nor creates it.
    if (text != nullptr)
        findOrAdd(name)->value.setWcs(text);
}

void SymbolValueStore::setVariableInt(const wchar_t *name, int64_t number)
{
    findOrAdd(name)->value.setInt(number);
}

void SymbolValueStore::setVariableInt(const StrStoreBase &name, int64_t number)
{
    findOrAdd(name)->value.setInt(number);
}

void SymbolValueStore::setIntValue(const wchar_t *name, const int32_t *number)
{
    // As in setText, a null pointer leaves the store without a new entry.
    if (number != nullptr)
        findOrAdd(name)->value.setInt(*number);
}

void SymbolValueStore::setInt(const wchar_t *name, const uint32_t *number)
{
    if (number != nullptr)
        findOrAdd(name)->value.setInt(*number);
}

int64_t SymbolValueStore::addToInt(const wchar_t *name, int64_t n)
{
    return findOrAdd(name)->value.addToInt(n);
}

int64_t SymbolValueStore::addToInt(const StrStoreBase &name, int64_t n)
{
    return findOrAdd(name)->value.addToInt(n);
}

int64_t SymbolValueStore::addArrayValue(const wchar_t *name, const wchar_t *text)
{
    // The name is looked up with findOrAdd before anything is appended, so it exists afterwards
    // even when the result is -1.
    VarStore &value = findOrAdd(name)->value;
    return value.addArrayText(text) != nullptr ? value.lastIndex() : -1;
}

int64_t SymbolValueStore::addArrayValue(const wchar_t *name, const StrStoreBase &text)
{
    VarStore &value = findOrAdd(name)->value;
    return value.addArrayText(text) != nullptr ? value.lastIndex() : -1;
}

int64_t SymbolValueStore::addArrayValue(const wchar_t *name, const VarStore &element)
{
    VarStore &value = findOrAdd(name)->value;
    // Goes through appendArrayValue because element may be this same variable's value, which that
    // function copies before changing the array.
    return appendArrayValue(value, element) != nullptr ? value.lastIndex() : -1;
}

// The text stays the property of the variable. Copy it before the variable is changed or removed.
const wchar_t *SymbolValueStore::getVariableWcs(const wchar_t *name)
{
    StrStore *text = getVariableString(name);
    return text != nullptr ? text->getString() : nullptr;
}

StrStore *SymbolValueStore::getVariableString(const wchar_t *name)
{
    // Uses find, so reading an unknown name gives null and adds no entry.
    SymbolValueEntry *entry = find(name);
    return entry != nullptr ? entry->value.getStringOrNumberText() : nullptr;
}

const wchar_t *SymbolValueStore::getArrayElementString(const wchar_t *name, uint64_t index)
{
    SymbolValueEntry *entry = find(name);
    return entry != nullptr ? entry->value.getElementText(index) : nullptr;
}

int64_t SymbolValueStore::getVariableInt(const wchar_t *name)
{
    SymbolValueEntry *entry = find(name);
    // A missing name gives -1, which a stored -1 gives as well; ask isVariableDefined first where
    // the difference matters.
    return entry != nullptr ? entry->value.getInt() : -1;
}

uint64_t SymbolValueStore::getArraySize(const wchar_t *name)
{
    SymbolValueEntry *entry = find(name);
    // 0 stands for a missing name, so a loop over the indexes needs no separate test.
    return entry != nullptr ? entry->value.arraySize() : 0;
}

int64_t SymbolValueStore::findInArrayVariable(const wchar_t *name, const wchar_t *text, bool caseSensitive)
{
    SymbolValueEntry *entry = find(name);
    // The search starts at index 0, and a missing name gives -1, which is no valid index.
    return entry != nullptr ? entry->value.findString(text, 0, caseSensitive) : -1;
}

int64_t SymbolValueStore::findValueInVariable(const wchar_t *name, const StrStoreBase &text, bool caseSensitive)
{
    SymbolValueEntry *entry = find(name);
    return entry != nullptr ? entry->value.findValue(text, 0, caseSensitive) : -1;
}

bool getIntInto(const VarStore &value, int64_t &out)
{
    // The result is true whatever the value holds, so it does not tell whether the value was a
    // number.
    out = value.getInt();
    return true;
}

bool getIntAt(const VarStore &value, uint64_t index, int64_t &out)
{
    // With a plain value of 7, index 0 gives 7, while index 1 gives false and leaves out
    // untouched. An array is asked for the element itself, and a null answer also ends in false.
    const VarStore *element = value.isArray() ? value.getArrayElement(index) : (index == 0 ? &value : nullptr);
    if (element == nullptr)
        return false;
    out = element->getInt();
    return true;
}

const wchar_t *getTextAt(VarStore &value, uint64_t index)
{
    return value.getElementText(index);
}

VarStore *setElementText(VarStore &value, uint64_t key, const StrStoreBase &text)
{
    return value.setElementStr(key, text);
}

VarStore *setElementInt(VarStore &value, uint64_t key, int64_t number)
{
    return value.setElementInt64(key, number);
}

VarStore *appendArrayText(VarStore &value, const StrStoreBase &text)
{
    // The value must be an array before its size is read, because that size is the new element's
    // key: with size 3 the text goes to key 3.
    value.makeArray();
    return value.setElementStr(value.arraySize(), text);
}

// The element is copied first: it may be the value itself, which becomes an array.
VarStore *appendArrayValue(VarStore &value, const VarStore &element)
{
    VarStore copy(element);
    VarStore *slot = value.appendNewElement();
    // Without a new element the copy is dropped and null goes back, which addArrayValue reports as
    // -1.
    if (slot != nullptr)
        slot->move(copy);
    return slot;
}
