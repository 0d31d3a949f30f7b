// IDs the configuration collects and the references that name them: program 70 records the ids
// of labelable elements, 71 judges the menu, list, for, form and popovertarget references once
// the document is read, 80 and 90 answer whether an id value was used before (90 also where).
// Every look-up goes through a set or an index kept with the document's variables, so that a
// page of many references or duplicate ids stays linear; nothing here is kept across calls.
#include <cwchar>
#include <vector>

#include "api/StructureStore.h"
#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/FormAndIdPrograms.h"
#include "checks/programs/NameSet.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

const wchar_t *const kFormAssociated[] = {L"input", L"textarea", L"label", L"fieldset", L"output", L"keygen"};
// Every element program 71 judges a reference of: button (menu), input (list), label (for) and
// the form-associated ones (form).
const wchar_t *const kReferencingNames[] = {L"button",   L"input",  L"textarea", L"label",
                                            L"fieldset", L"output", L"keygen",   nullptr};
const checks::NameSet kReferencing{kReferencingNames};

const wchar_t *const kForeignRootNames[] = {L"svg", L"math", nullptr};
const checks::NameSet kForeignRoots{kForeignRootNames};

// Both asked of every element by program 71's walk, by one probe.
enum : uint32_t { kForeignRootClass = 1, kReferencingClass = 2 };
const checks::NameClasses kWalkClasses{&kForeignRoots, &kReferencing};

// The walk's classes of the element's name.
uint32_t classesOf(const ZrNodeClass &node)
{
    const StrStore *name = node.getTagName();
    return name != nullptr ? kWalkClasses.of(name->getString()) : 0;
}

bool isNamed(const ZrNodeClass &node, const wchar_t *wanted)
{
    const StrStore *name = node.getTagName();
    return name != nullptr && name->equalsNoCase(wanted);
}

// The next element after node in document order below root, not entering svg or math.
// The walks start at the root and go on from what this answered, which is never svg or math:
// each element's name is asked once, and its classes are kept for the caller.
ZrNodeClass *nextElement(const ZrNodeClass *node, const ZrNodeClass *root, uint32_t &classes)
{
    bool enter = true;
    for (ZrNodeClass *next = nextNodeInSubtree(node, root, enter); next != nullptr;
         next = nextNodeInSubtree(next, root, enter)) {
        enter = true;
        if (!next->isElement())
            continue;
        classes = classesOf(*next);
        if ((classes & kForeignRootClass) != 0) {
            enter = false;
            continue;
        }
        return next;
    }
    return nullptr;
}

// The next element after node in document order below root, svg and math content included: an
// id in SVG is one of the document's ids.
ZrNodeClass *nextElementWithForeign(const ZrNodeClass *node, const ZrNodeClass *root)
{
    for (ZrNodeClass *next = nextNodeInSubtree(node, root, true); next != nullptr;
         next = nextNodeInSubtree(next, root, true))
        if (next->isElement())
            return next;
    return nullptr;
}

bool variableExists(InterpreterW &interpreter, const wchar_t *name)
{
    SymbolValueEntry *entry = interpreter.getVariables().find(name);
    return entry != nullptr && !entry->value.isUndefined();
}

// ---- Program 71 ----

class ReferenceCheck {
public:
    ReferenceCheck(InterpreterW &interpreter, ValEngine &engine)
        : in(interpreter), engine(engine), menus(variableExists(interpreter, L"menuattused")),
          lists(variableExists(interpreter, L"listattused")), labels(variableExists(interpreter, L"labelforattused")),
          forms(variableExists(interpreter, L"formattused"))
    {}

    // Whether any of the references the walk judges were written at all.
    bool judgesReferences() const { return menus || lists || labels || forms; }

    // The classes are those nextElement() gave the node.
    void element(ZrNodeClass &node, uint32_t classes)
    {
        // One set test first: most elements take no reference.
        if ((classes & kReferencingClass) != 0) {
            if (menus && isNamed(node, L"button"))
                reference(node, L"menu", L"menuidarray", CheckMessage::menuReferenceMissing);
            if (lists && isNamed(node, L"input"))
                reference(node, L"list", L"datalistidarray", CheckMessage::datalistReferenceMissing);
            if (labels && isNamed(node, L"label"))
                reference(node, L"for", L"labelableidarray", CheckMessage::labelReferenceMissing);
            if (forms)
                for (const wchar_t *name : kFormAssociated)
                    if (isNamed(node, name)) {
                        reference(node, L"form", L"formidarray", CheckMessage::formReferenceMissing);
                        break;
                    }
        }
    }

    // Step 5: the popovertarget values the configuration recorded, in document order.
    void popovers(ZrNodeClass *root)
    {
        SymbolValueEntry *values = in.getVariables().find(L"popovertarget_valuearray");
        if (values == nullptr || !values->value.isArray())
            return;
        SymbolValueEntry *nodes = in.getVariables().find(L"popovertarget_nodearray");
        const uint64_t count = values->value.arraySize();
        for (uint64_t i = 0; i < count; i++) {
            const VarStore *item = values->value.getArrayElement(i);
            const StrStore *value = item != nullptr ? item->getStringIfString() : nullptr;
            if (value == nullptr || in.hasServerCodeMarker(*value))
                continue;
            if (checks::ruleArrayHolds(in, L"popover_idarray", value->getString(), value->length()))
                continue;
            // The node the configuration recorded; a configuration that cannot hold nodes
            // recorded the values in document order, as the walk met their elements.
            ZrNodeClass *node = nullptr;
            if (nodes != nullptr && nodes->value.isArray())
                if (const VarStore *held = nodes->value.getArrayElement(i); held != nullptr)
                    node = held->getNodePtr();
            if (node == nullptr) {
                collectPopoverTargets(root);
                if (i < popoverTargets.size())
                    node = popoverTargets[i];
            }
            NodeAttributeClass *attribute =
                node != nullptr ? checks::attributeNoCase(*node, L"popovertarget") : nullptr;
            if (attribute == nullptr)
                continue;
            LocStore place;
            attribute->getNameLocation(place);
            report(in, CheckMessage::popoverTargetMissing, place.getLine() > 0 ? &place : nullptr,
                   {.text1 = value->getString()});
        }
    }

private:
    // The elements with a popovertarget attribute in the walk's order, gathered only when a
    // recorded value has no node: most documents have no such values, and asking every element
    // for the attribute was most of this program's time.
    void collectPopoverTargets(ZrNodeClass *root)
    {
        if (popoverTargetsCollected)
            return;
        popoverTargetsCollected = true;
        uint32_t classes = 0;
        for (ZrNodeClass *node = nextElement(root, root, classes); node != nullptr;
             node = nextElement(node, root, classes))
            if (checks::attributeNoCase(*node, L"popovertarget") != nullptr)
                popoverTargets.push_back(node);
    }

    void reference(ZrNodeClass &node, const wchar_t *attributeName, const wchar_t *arrayName, CheckMessage message)
    {
        NodeAttributeClass *attribute = checks::attributeNoCase(node, attributeName);
        if (attribute == nullptr)
            return;
        const StrStore *value = attribute->getValue();
        if (value == nullptr || value->isEmpty() || in.hasServerCodeMarker(*value))
            return;
        if (checks::ruleArrayHolds(in, arrayName, value->getString(), value->length()))
            return;
        const StrStore *tag = node.getTagName();
        const CheckArgs args{.text1 = value->getString(), .text2 = tag != nullptr ? tag->getString() : L""};
        LocStore place;
        attribute->getNameLocation(place);
        const LocStore *at = place.getLine() > 0 ? &place : nullptr;
        report(in, message, at, args);
        if (message != CheckMessage::labelReferenceMissing || !isAccessibilityChecking(engine))
            return;
        if (!isWcag2Checking(engine))
            report(in, CheckMessage::labelReferenceMissingAccess, at, args);
        else if (isWcagParsingNoteWanted(engine))
            report(in, CheckMessage::labelReferenceMissingWcag2, at, args, {L"parsing"});
        else
            report(in, CheckMessage::labelReferenceMissingWcag2, at, args);
    }

    InterpreterW &in;
    ValEngine &engine;
    const bool menus, lists, labels, forms;
    std::vector<ZrNodeClass *> popoverTargets;
    bool popoverTargetsCollected = false;
};

// ---- Program 90's index of the first carriers ----
//
// The first element (document order, outside svg and math) that carries each id, and the first
// <a> of each name, as hidden variables of the document (their names begin with a space, which
// no rule program can write). The outline only grows at its end while the document is read, so
// each call takes in only the elements added since the last one.
class CarrierIndex {
public:
    CarrierIndex(InterpreterW &interpreter, const StructureStore &outline, ZrNodeClass *root)
        : variables(interpreter.getVariables())
    {
        VarStore &owner = variables.findOrAdd(L" carriers:root")->value;
        VarStore &last = variables.findOrAdd(L" carriers:last")->value;
        VarStore &opened = variables.findOrAdd(L" carriers:opened")->value;
        ids = &variables.findOrAdd(L" carriers:id")->value;
        names = &variables.findOrAdd(L" carriers:aname")->value;
        // A different outline (another document on the same variables) starts afresh.
        if (owner.getNodePtr() != root) {
            owner.setNodePtr(root);
            last.setNodePtr(root);
            opened.setInt(int64_t{0});
            ids->setToEmptyArray();
            names->setToEmptyArray();
        }
        ZrNodeClass *at = last.getNodePtr();
        if (at == nullptr)
            at = root;
        // The elements opened since the last call follow the last one taken; once they are all
        // taken the walk stops there, instead of climbing from a deep last element to the root
        // to find nothing after it.
        const int64_t openedNow = static_cast<int64_t>(outline.getElementsOpened());
        int64_t left = openedNow - opened.getInt();
        for (ZrNodeClass *next = left > 0 ? nextElementWithForeign(at, root) : nullptr; next != nullptr;
             next = --left > 0 ? nextElementWithForeign(next, root) : nullptr) {
            take(*next);
            at = next;
        }
        last.setNodePtr(at);
        opened.setInt(openedNow);
    }

    ZrNodeClass *firstWithId(const StrStore &value) const { return find(*ids, value); }
    ZrNodeClass *firstAnchorNamed(const StrStore &value) const { return find(*names, value); }

private:
    void take(ZrNodeClass &node)
    {
        remember(*ids, node, L"id");
        if (isNamed(node, L"a"))
            remember(*names, node, L"name");
    }

    static void remember(VarStore &index, ZrNodeClass &node, const wchar_t *attributeName)
    {
        NodeAttributeClass *attribute = checks::attributeNoCase(node, attributeName);
        const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
        if (value == nullptr)
            return;
        VarStore *slot = index.getArrayElementByName(value->getString(), value->length());
        if (slot != nullptr && !slot->isNodePtr())
            slot->setNodePtr(&node);
    }

    static ZrNodeClass *find(VarStore &index, const StrStore &value)
    {
        int64_t at = -1;
        if (!index.findKeyIndex(value.getString(), value.length(), at) || at < 0)
            return nullptr;
        const VarStore *slot = index.getArrayElement(static_cast<uint64_t>(at));
        return slot != nullptr ? slot->getNodePtr() : nullptr;
    }

    SymbolValueStore &variables;
    VarStore *ids = nullptr;
    VarStore *names = nullptr;
};

// "is a key of": a set's member or an array's key.
bool isKeyOf(InterpreterW &interpreter, const wchar_t *variable, const StrStore &value)
{
    SymbolValueEntry *entry = interpreter.getVariables().find(variable);
    if (entry == nullptr)
        return false;
    VarStore &holder = entry->value;
    if (holder.isSet())
        return holder.setContainsWcs(value.getString());
    int64_t at = -1;
    return holder.isArray() && holder.findKeyIndex(value.getString(), value.length(), at) && at >= 0;
}

}  // namespace

namespace checks {

int64_t runProgram70(InterpreterW &interpreter)
{
    const TagDisAtt *id = CurrentTag(interpreter).attribute(L"id");
    if (id == nullptr)
        return 0;
    interpreter.addArrayValueWcs(L"labelableidarray", id->resolvedValue().getString(), 3);
    return 0;
}

int64_t runProgram71(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    StructureStore *outline = engine != nullptr ? structureStore(*engine) : nullptr;
    if (outline == nullptr)
        return 0;
    ReferenceCheck check(interpreter, *engine);
    ZrNodeClass *root = outline->getRoot();
    uint32_t classes = 0;
    if (check.judgesReferences())
        for (ZrNodeClass *node = nextElement(root, root, classes); node != nullptr;
             node = nextElement(node, root, classes))
            check.element(*node, classes);
    check.popovers(root);
    return 0;
}

int64_t runProgram80(InterpreterW &interpreter)
{
    SymbolValueStore &variables = interpreter.getVariables();
    SymbolValueEntry *value = variables.find(L"value");
    const StrStore *text = value != nullptr ? value->value.getStringIfString() : nullptr;
    const bool used =
        text != nullptr && ruleArrayHoldsNoCase(interpreter, L"idattusedarray", text->getString(), text->length());
    variables.setVariableInt(L"idattused", used ? 1 : 0);
    return 0;
}

int64_t runProgram90(InterpreterW &interpreter)
{
    // Every variable is looked up on each call: the variables are replaced between documents.
    SymbolValueStore &variables = interpreter.getVariables();
    SymbolValueEntry *entry = variables.find(L"value");
    const StrStore *found = entry != nullptr ? entry->value.getStringIfString() : nullptr;
    if (found == nullptr) {
        variables.setVariableInt(L"idattusednocase", 0);
        variables.setVariableInt(L"idattused", 0);
        return 0;
    }
    const StrStore value(*found);
    const bool noCase = isKeyOf(interpreter, L"idattusedarraynocase", value);
    variables.setVariableInt(L"idattusednocase", noCase ? 1 : 0);
    if (!noCase) {
        variables.setVariableInt(L"idattused", 0);
        return 0;
    }
    const bool exact = isKeyOf(interpreter, L"idattusedarraycase", value);
    variables.setVariableInt(L"idattused", exact ? 1 : 0);
    if (!exact)
        return 0;

    ValEngine *engine = interpreter.getEngine();
    StructureStore *outline = engine != nullptr ? structureStore(*engine) : nullptr;
    ZrNodeClass *carrier = nullptr;
    if (outline != nullptr) {
        CarrierIndex index(interpreter, *outline, outline->getRoot());
        carrier = index.firstWithId(value);
        constexpr uint32_t kTagPrograms =
            InterpreterW::programStartTag | InterpreterW::programAttribute | InterpreterW::programAttributeValue;
        if (interpreter.isEventMode(kTagPrograms)) {
            ZrNodeClass *current = currentTagNode(*engine);
            if (carrier == nullptr || carrier == current)
                carrier = index.firstAnchorNamed(value);
            if (carrier == current)
                carrier = nullptr;
        }
    }
    StrStore extra;
    if (carrier != nullptr) {
        LocStore place;
        carrier->getTagNameLocation(place);
        const StrStore *name = carrier->getTagName();
        if (place.getLine() > 0 && name != nullptr) {
            extra.append(textRow(name->beginsWithNoCase(L"a") ? TextRow::idUseInAnTag : TextRow::idUseInATag))
                .append(*name);
            extra.append(textRow(TextRow::idUseTagStartsInLine)).appendLong(place.getLine());
        }
    }
    variables.setText(L"idattused_extrainfo", extra.getString());
    return 0;
}

}  // namespace checks
