// Program 88 advises a keyboard handler beside each mouse handler (and the other way round),
// 89 finds an earlier sibling identical to the element just started, and 100 asks for the
// "data-" prefix on framework attributes.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "checks/programs/FormAndIdPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// What makes two elements equal for program 89: the name and the attributes, in any order.
std::wstring signatureOf(const ZrNodeClass &node)
{
    // The items are collected before anything is joined, because they have to be sorted first for
    // the order of writing not to matter.
    std::vector<std::wstring> attributes;
    for (uint64_t i = 1; i <= node.getAttributeCount(); i++) {
        NodeAttributeClass *record = node.getAttributeRecord(static_cast<int64_t>(i));
        if (record == nullptr)
            continue;
        std::wstring item(record->name.getString(), record->name.size());
        const StrStore *value = record->getValue();
        // The two marks keep an attribute without a value apart from one with an empty value: they
        // end in \x3 and \x2.
        if (value != nullptr) {
            item.push_back(L'\x2');
            item.append(value->getString(), value->size());
        } else {
            item.push_back(L'\x3');
        }
        attributes.push_back(std::move(item));
    }
    std::sort(attributes.begin(), attributes.end());
    const StrStore *name = node.getTagName();
    std::wstring signature(name != nullptr ? name->getString() : L"");
    // For a p with id="a" and a bare class, the result is p, \x1, class, \x3, \x1, id, \x2, a,
    // whichever attribute was written first.
    for (const std::wstring &item : attributes) {
        signature.push_back(L'\x1');
        signature.append(item);
    }
    return signature;
}

std::wstring pointerKey(const void *pointer)
{
    // The address in decimal tells one parent from another among nodes that exist at the same
    // time.
    return std::to_wstring(reinterpret_cast<uintptr_t>(pointer));
}

// The first earlier sibling equal to the node. The children of each parent are indexed by
// signature once, as they are added (hidden variables of the document), so that a long run of
// siblings is searched in constant time per element.
ZrNodeClass *equalEarlierSibling(InterpreterW &interpreter, ZrNodeClass &node)
{
    ZrNodeClass *parent = node.getParent();
    if (parent == nullptr)
        return nullptr;
    // The index below holds elements only, so other nodes are searched for directly.
    if (!node.isElement())
        return node.findEqualSibling();
    SymbolValueStore &variables = interpreter.getVariables();
    // One array maps parent and signature to the first child that has them; the other maps a
    // parent to the number of its children already indexed.
    VarStore &firsts = variables.findOrAdd(L" siblings:first")->value;
    VarStore &counts = variables.findOrAdd(L" siblings:indexed")->value;
    if (!firsts.isArray())
        firsts.setToEmptyArray();
    if (!counts.isArray())
        counts.setToEmptyArray();
    const std::wstring parentKey = pointerKey(parent);
    VarStore *indexed = counts.getArrayElementByName(parentKey.c_str(), parentKey.size());
    if (indexed == nullptr)
        return node.findEqualSibling();
    const uint64_t total = parent->getChildCount();
    // A parent met for the first time has no integer yet and starts at child 0.
    uint64_t from = indexed->isInt() ? static_cast<uint64_t>(indexed->getInt()) : 0;
    // If the parent now has fewer children than were indexed, the loop has nothing to add and the
    // smaller count is stored.
    if (from > total)
        from = total;
    // Handles just the children added since the last call: with 3 indexed and 5 present, it adds
    // those at 3 and 4 and then stores 5.
    for (uint64_t i = from; i < total; i++) {
        ZrNodeClass *child = parent->getChild(static_cast<int64_t>(i));
        if (child == nullptr || !child->isElement())
            continue;
        const std::wstring key = parentKey + L'\x4' + signatureOf(*child);
        VarStore *slot = firsts.getArrayElementByName(key.c_str(), key.size());
        // A slot that already holds a node is left alone, so the first child in order stays the
        // answer for later equal ones.
        if (slot != nullptr && !slot->isNodePtr())
            slot->setNodePtr(child);
    }
    indexed->setInt(static_cast<int64_t>(total));
    const std::wstring key = parentKey + L'\x4' + signatureOf(node);
    int64_t at = -1;
    if (!firsts.findKeyIndex(key.c_str(), key.size(), at) || at < 0)
        return nullptr;
    const VarStore *slot = firsts.getArrayElement(static_cast<uint64_t>(at));
    ZrNodeClass *first = slot != nullptr ? slot->getNodePtr() : nullptr;
    // The loop above may have indexed the node itself. Finding it under its own signature means
    // that no earlier sibling is equal.
    return first != &node ? first : nullptr;
}

}  // namespace

namespace checks {

int64_t runProgram88(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isAccessibilityChecking(*engine))
        return 0;
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute | InterpreterW::programAttributeValue,
                                     L"runProgram(88)"))
        return 0;
    if (!isWcag2Checking(*engine))
        return 0;
    const TagDisAtt *attribute = currentAttribute(*engine);
    if (attribute == nullptr || engine->tagCursor().tag == nullptr)
        return 0;
    const TagDis &dis = engine->tagCursor().tag->tagDis;
    const StrStore &name = attribute->name();
    // An onfocus beside an onmouseover, or an onblur beside an onmouseout, already has its
    // counterpart and needs no advice. Other attributes whose program calls this go on to the
    // message.
    if ((name.equalsNoCase(L"onblur") && dis.findAttNoCase(L"onmouseout") > 0) ||
        (name.equalsNoCase(L"onfocus") && dis.findAttNoCase(L"onmouseover") > 0))
        return 0;
    // Counted after the tests above, so that tags which need no advice do not use up the three
    // messages.
    if (incrementMsgCount(interpreter, L"runprogram88wcag20_msgcount") > 3)
        return 0;
    LocStore place;
    attribute->fillNameLocation(place);
    // A location without a line is not passed on; the report gets null instead.
    report(interpreter, CheckMessage::redundantEventHandlers, place.getLine() > 0 ? &place : nullptr);
    return 0;
}

int64_t runProgram89(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *node = engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
    if (node == nullptr)
        return 0;
    ZrNodeClass *sibling = equalEarlierSibling(interpreter, *node);
    // Leaving here does not touch rp89, which may still hold the line of an earlier match, so a
    // caller should read it only after an answer of 1.
    if (sibling == nullptr)
        return 0;
    LocStore place;
    sibling->getTagNameLocation(place);
    VarStore &result = interpreter.getVariables().findOrAdd(L"rp89")->value;
    if (!result.isArray())
        result.setToEmptyArray();
    if (VarStore *line = result.getArrayElementByName(L"line", 4))
        line->setInt(static_cast<int64_t>(place.getLine()));
    return 1;
}

int64_t runProgram100(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programAttribute))
        return 0;
    // Counted before the tests below, so the number includes attributes that get no message.
    incrementMsgCount(interpreter, L"numAngularJSattusedcount");
    ValEngine *engine = interpreter.getEngine();
    const TagDisAtt *attribute = engine != nullptr ? currentAttribute(*engine) : nullptr;
    // A null engine gives a null attribute, so the first test also guards the dereference in the
    // second.
    if (attribute == nullptr || !isRunFlag1(*engine))
        return 0;
    // As written: a framework may have read the name without its data- prefix.
    const StrStore name(attribute->writtenName().getString());
    // A name written data-ng-app ends here, while ng-app is reported.
    if (name.beginsWithNoCase(L"data-"))
        return 0;
    LocStore place;
    attribute->fillNameLocation(place);
    report(interpreter, CheckMessage::frameworkAttributeWithoutDataPrefix, place.getLine() > 0 ? &place : nullptr,
           {.text1 = name.getString()});
    return 0;
}

}  // namespace checks
