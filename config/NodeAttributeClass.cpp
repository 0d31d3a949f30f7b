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
    delete value;
    delete rawValue;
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
    delete value;
    value = nullptr;
    delete rawValue;
    rawValue = nullptr;
    rawIsValue = 0;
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
    name.shrinkToFit();
    if (value)
        value->shrinkToFit();
    if (rawValue)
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
