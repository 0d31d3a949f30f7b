// Programs 84 and 85: record an attribute whose value names IDs, so that the end of the document
// can say which of them name nothing. The attribute is taken from the tag's outline node, where
// it keeps its place, and recorded once however often it is offered.
#include "api/StructureStore.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

int64_t recordIdReference(InterpreterW &interpreter, bool fromIndex)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    const StrStore *name = nullptr;
    if (fromIndex || interpreter.isEventMode(InterpreterW::programStartTag)) {
        const int64_t index = interpreter.getVariables().getVariableInt(L"p84_attindex");
        TagClass *tag = engine->getCurrentTag();
        if (index <= 0 || tag == nullptr || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index))) return 0;
        name = &tag->tagDis.getEntry(static_cast<uint64_t>(index))->name();
    } else if (interpreter.isEventMode(InterpreterW::programAttribute | InterpreterW::programAttributeValue)) {
        const TagDisAtt *attribute = engine->currentAttribute();
        if (attribute == nullptr) return 0;
        name = &attribute->name();
    } else {
        return 0;
    }
    engine->copyAttributesToOutline();
    ZrNodeClass *node = engine->currentTagNode();
    if (node == nullptr) return 0;
    // Entry 0 is the node's own name, never an attribute.
    NodeAttributeClass *record = node->findAttribute(name->getString(), static_cast<int64_t>(name->length()), 1);
    if (record != nullptr) engine->addIdReferenceRecord(*record);
    return 0;
}

}  // namespace

namespace checks {

int64_t runProgram84(InterpreterW &interpreter) { return recordIdReference(interpreter, false); }

int64_t runProgram85(InterpreterW &interpreter) { return recordIdReference(interpreter, true); }

}  // namespace checks
