// Programs 84, 85 and 91: register the attributes whose values name IDs or image maps, for the
// engine's end-of-document reference checks.
#include "checks/programs/ReferencePrograms.h"

#include "checks/programs/AdvicePrograms.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/refs/ReferenceState.h"
#include "engine/refs/References.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace checks {

namespace {

constexpr uint32_t kAttributePrograms = InterpreterW::programAttribute | InterpreterW::programAttributeValue;

// The current tag's attribute at index, or null.
TagDisAtt *attributeAt(ValEngine &engine, int64_t index)
{
    if (engine.tagCursor().tag == nullptr || index < 1)
        return nullptr;
    TagDis &dis = engine.tagCursor().tag->tagDis;
    if (!dis.isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return dis.getEntry(static_cast<uint64_t>(index));
}

// The attribute that names IDs: in start-tag programs the one at "p84_attindex", in attribute
// programs the one whose program runs.
TagDisAtt *referringAttribute(InterpreterW &interpreter, ValEngine &engine, bool fromVariable)
{
    if (!fromVariable)
        return attributeAt(engine, engine.tagCursor().entryIndex);
    SymbolValueEntry *index = interpreter.getVariables().find(L"p84_attindex");
    return index != nullptr ? attributeAt(engine, index->value.getInt()) : nullptr;
}

}  // namespace

int64_t runProgram84(InterpreterW &interpreter, int32_t number)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const bool fromVariable = number == 85 || interpreter.isEventMode(InterpreterW::programStartTag);
    if (!fromVariable && !interpreter.isEventMode(kAttributePrograms))
        return 0;
    TagDisAtt *attribute = referringAttribute(interpreter, *engine, fromVariable);
    if (attribute == nullptr)
        return 0;
    LocStore location;
    attribute->fillValueLocation(location);
    // The same attribute registered twice (program 79 and an attribute program) counts once.
    const StrStore element(engine->tagCursor().tag->tagDis.getEntry(0)->name());
    addIdReferenceAttributeOnce(*engine, element, attribute->name(), attribute->resolvedValue(), location);
    return 0;
}

int64_t runProgram84(InterpreterW &interpreter)
{
    return runProgram84(interpreter, 84);
}
int64_t runProgram85(InterpreterW &interpreter)
{
    return runProgram84(interpreter, 85);
}

int64_t runProgram91(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !interpreter.isEventMode(kAttributePrograms))
        return 0;
    runProgram21(interpreter);
    TagDisAtt *attribute = attributeAt(*engine, engine->tagCursor().entryIndex);
    if (attribute == nullptr)
        return 0;
    LocStore location;
    attribute->fillValueLocation(location);
    // Called twice for one attribute (an attribute and a value program), it records it once; the
    // same attribute can only be the one recorded last.
    const auto &known = engine->referenceChecks().usemapReferences;
    if (!known.empty() && known.back().location.getLine() == location.getLine() &&
        known.back().location.getColumn() == location.getColumn())
        return 0;
    addUsemapAttribute(*engine, attribute->resolvedValue(), location);
    return 0;
}

}  // namespace checks
