// Stand-in answers about a declaration until the CSS value engine (StyleObject) exists: every
// declaration is a plain property value outside any HTML attribute, with no hint to add.
#include "css/StyleChecker.h"
#include "engine/StyleObjectLink.h"

void installStyleObjectStandIn()
{
    StyleObjectCalls calls;
    calls.contextText = [](const StyleObject *) { return L"value"; };
    calls.nodeKindText = [](const StyleObject *) { return L"property"; };
    calls.argumentKind = [](const StyleObject *) { return static_cast<int>(StyleObjectCalls::plainValue); };
    calls.context = [](const StyleObject *) { return static_cast<int>(StyleObjectCalls::noContext); };
    calls.isInHtmlAttribute = [](const StyleObject *) { return false; };
    calls.hasFlag0x8 = [](const StyleObject *) { return false; };
    calls.propertyNumber = [](const StyleObject *) { return int32_t{-1}; };
    calls.appendValueHint = [](StyleChecker *, StyleObject *, StrStore &, const wchar_t *, int) { return false; };
    setStyleObjectCalls(calls);
}
