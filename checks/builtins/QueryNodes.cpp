/*
 * Derives the outline's reference nodes from the engine's current node and its latest tag node.
 * The kind of program running decides which of the two parentElement starts from. The ancestor
 * search keeps its last start, name and answer in the engine's tag rule state, so a repeated
 * question about one name can end early.
 */
#include "checks/builtins/QueryNodes.h"

#include "config/ZrNodeClass.h"
#include "engine/EngineServices.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRuleState.h"
#include "rules/interp/InterpreterW.h"

namespace queries {

bool isElementNode(const ZrNodeClass *node)
{
    return node != nullptr && node->isElement() && node->getParent() != nullptr;
}

ZrNodeClass *closedElement(const ValEngine *engine)
{
    return engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
}

ZrNodeClass *parentElement(const InterpreterW &interpreter)
{
    const ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return nullptr;
    constexpr uint32_t insideCurrent =
        InterpreterW::programText | InterpreterW::programEndTag | InterpreterW::programForcedUserFunction;
    ZrNodeClass *node = nullptr;
    if (interpreter.isEventMode(insideCurrent)) {
        node = currentNode(*engine);
    } else {
        const ZrNodeClass *latest = currentTagNode(*engine);
        node = latest != nullptr ? latest->getParent() : nullptr;
    }
    return isElementNode(node) ? node : nullptr;
}

ZrNodeClass *findAncestor(const ValEngine &engine, const StrStore &name)
{
    ZrNodeClass *node = currentNode(engine);
    if (node != nullptr && node == currentTagNode(engine))
        node = node->getParent();
    // Asked at every level of deep nesting, the walk stops where the last one began.
    TagRuleState::AncestorAnswer &last = engine.tagRules().lastAncestor;
    const bool sameName = last.from != nullptr && last.name == name.getString();
    const ZrNodeClass *const from = node;
    ZrNodeClass *found = nullptr;
    // End tags ask from each parent in turn, outward: the last answer stands there too unless it
    // was the last node itself.
    if (sameName && from != nullptr && last.from->getParent() == from && last.found != last.from) {
        found = last.found;
        node = nullptr;
    }
    // The root has no parent, so the walk ends before testing it and the root is never an answer.
    for (; node != nullptr && node->getParent() != nullptr; node = node->getParent()) {
        // With p remembered as the last start, a walk from its child b tests b alone and then
        // takes p's stored answer, a stored null included.
        if (sameName && node == last.from) {
            found = last.found;
            break;
        }
        if (node->isElement() && node->hasNameNoCase(name)) {
            found = node;
            break;
        }
    }
    // A null start is stored too; it switches reuse off for the next call, which then walks and
    // rewrites the name.
    last.from = from;
    if (!sameName)
        last.name = name.getString();
    last.found = found;
    return found;
}

}  // namespace queries
