#include "config/NodeAttributeClass.h"

#include "text/CharacterReferences.h"

NodeAttributeClass::NodeAttributeClass(const wchar_t *attributeName) : name(attributeName ? attributeName : L"") {}

NodeAttributeClass::NodeAttributeClass(int) : name(0, 0, 0) {}

NodeAttributeClass::NodeAttributeClass(const StrStore &attributeName) : name(attributeName) {}

NodeAttributeClass::NodeAttributeClass(const NodeAttributeClass &other)
    : name(other.name), nameLocation(other.nameLocation), kind(other.kind), rawIsValue(other.rawIsValue)
{
    if (other.value)
        value = new StrStore(*other.value);
    if (other.rawValue)
        rawValue = new StrStoreEx(*other.rawValue);
}

NodeAttributeClass::~NodeAttributeClass()
{
    clearValues();
    if (pooled & pooledName)
        name.giveBackLentChars();
}

bool NodeAttributeClass::holdsHeap() const
{
    if (value && !(pooled & pooledValue))
        return true;
    if (!rawValue)
        return false;
    return !(pooled & pooledRaw) || rawValue->hasCharLocTable() || rawValue->hasPieces();
}

const StrStore *NodeAttributeClass::getValue()
{
    if (rawIsValue)
        return rawValue;
    if (value)
        return value;
    if (!rawValue)
        return nullptr;
    if (!rawValue->hasChar(L'&')) {
        rawIsValue = 1;
        return rawValue;
    }
    value = new StrStore(rawValue->getString());
    decodeCharacterReferences(*value, 0);
    return value;
}

bool NodeAttributeClass::copyValueTo(StrStore &out)
{
    const StrStore *v = getValue();
    if (!v) {
        out.clear();
        return false;
    }
    out.setStringAndStringLength(v->getString(), static_cast<int64_t>(v->length()));
    return true;
}

void NodeAttributeClass::clearValues()
{
    // The pool's strings only give back their characters; a pooled located value may still
    // hold its place table on the heap.
    if (pooled & pooledValue)
        value->giveBackLentChars();
    else
        delete value;
    value = nullptr;
    if (pooled & pooledRaw) {
        rawValue->giveBackLentChars();
        rawValue->~StrStoreEx();
    } else {
        delete rawValue;
    }
    rawValue = nullptr;
    rawIsValue = 0;
    pooled &= static_cast<uint8_t>(~(pooledValue | pooledRaw));
}

void NodeAttributeClass::setPlainValue(const wchar_t *text)
{
    clearValues();
    value = new StrStore(text ? text : L"");
}

void NodeAttributeClass::setPlainValue(const StrStore &text)
{
    clearValues();
    value = new StrStore(text);
}

void NodeAttributeClass::setRawValue(const StrStore &text)
{
    clearValues();
    rawValue = new StrStoreEx(text);
}

void NodeAttributeClass::setRawValue(const StrStoreEx &text)
{
    clearValues();
    rawValue = new StrStoreEx(text);
}

void NodeAttributeClass::takeRawValue(StrStoreEx *text)
{
    clearValues();
    rawValue = text;
}

void NodeAttributeClass::getNameLocation(LocStore &out) const
{
    if (nameLocation.isValid())
        out = nameLocation;
    else
        out.reset();
}

bool NodeAttributeClass::equals(NodeAttributeClass &other)
{
    if (!name.equals(&other.name))
        return false;
    const StrStore *a = getValue();
    const StrStore *b = other.getValue();
    if (!a || !b)
        return !a && !b;
    return a->equals(b);
}

void NodeAttributeClass::compact()
{
    // Lent characters are read only.
    if (!(pooled & pooledName))
        name.shrinkToFit();
    if (value && !(pooled & pooledValue))
        value->shrinkToFit();
    if (rawValue && !(pooled & pooledRaw))
        rawValue->shrinkToFit();
}

void assignFromAttribute(StrStoreEx &out, const NodeAttributeClass *record)
{
    if (!record) {
        out.clear(true);
        return;
    }
    out.clear(true);
    out.setString(record->name);
    out.clearLocData();
    if (record->nameLocation.isValid())
        out.setBaseLoc(record->nameLocation);
}
