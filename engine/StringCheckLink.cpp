#include "engine/StringCheckLink.h"

#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/general/StringCheckServices.h"
#include "rules/interp/InterpreterW.h"

namespace {

bool isOptionSet(InterpreterW &interpreter, int32_t id, uint32_t mask)
{
    if (ValEngine *engine = interpreter.getEngine())
        return engine->isOptionSet(id, mask);
    int64_t handle = interpreter.getConfigHandle();
    return handle >= 0 && ZEQGetFlag(handle, id, mask) > 0;
}

void markAriaUse(ValEngine &engine, int generation)
{
    switch (generation) {
    case ariaGeneration12: engine.markAria12Used(); break;
    case ariaGeneration11: engine.markAria11Used(); break;
    case ariaGenerationDpub: engine.markDpubAriaUsed(); break;
    default: engine.markAriaUsed(); break;
    }
}

void placeCommentHyphens(ValEngine &engine, const StrStoreBase &text, int64_t open, int64_t first, int64_t last)
{
    engine.ruleLocations[0].reset();
    engine.ruleLocations[1].reset();
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr || !tag->text.equalsNoCase(&text))
        return;
    tag->text.getLocation(engine.ruleLocations[0], open, 0);
    tag->text.getLocation(engine.ruleLocations[1], first, 0);
    engine.ruleLocations[1].setLength(last - first + 1);
}

bool findTagInText(ValEngine &engine, const wchar_t *text, StrStore *name, int flags)
{
    CfgStore *cfg = engine.getCfgStore();
    return cfg != nullptr && cfg->findTagNameInText(text, name, flags);
}

bool currentControl(ValEngine &engine, StrStore &element, StrStore &typeName, StrStore &typeValue, bool &hasType)
{
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr || tag->tagDis.entryCount == 0 || tag->tagDis.getAtt(0) == nullptr)
        return false;
    element.setString(tag->tagDis.getAtt(0)->name().getString());
    if (element.isEmpty())
        return false;
    hasType = false;
    int64_t type = tag->tagDis.findAttNoCase(L"type");
    TagDisAtt *attribute = type > 0 ? tag->tagDis.getAtt(static_cast<uint64_t>(type)) : nullptr;
    if (attribute != nullptr && !attribute->hasNoValue() && attribute->valueEx().isNotEmpty()) {
        hasType = true;
        typeName.setString(attribute->nameText().getString());
        typeValue.setString(attribute->valueEx().getString());
    }
    return true;
}

}  // namespace

void installStringCheckServices()
{
    StringCheckServices services;
    services.isOptionSet = isOptionSet;
    services.isRunFlag1 = [](ValEngine &engine) { return engine.isRunFlag1(); };
    services.isHtml5OrNoDocType = [](ValEngine &engine) { return engine.isHtml5OrNoDocType(); };
    services.isFeatureNote5 = [](ValEngine &engine) { return engine.isFeatureNote5(); };
    services.markAriaUse = markAriaUse;
    services.placeCommentHyphens = placeCommentHyphens;
    services.findTagInText = findTagInText;
    services.currentControl = currentControl;
    setStringCheckServices(services);
    InterpreterW::setServerCodeTest(
        [](ValEngine &engine, const StrStoreBase &text) { return engine.hasServerCodeMarker(text, 1); });
}
