// Values the configuration's rule programs leave for a client of the engine in the rule array
// "_BatchWizard", read back by key. Whether the run has such an array is decided at the first
// look-up with a key; the array is found again by name at every call, so a rule that removed it
// since leaves no dangling reference behind (its keys then answer "no value").
#include "api/EngineWideValues.h"
#include "engine/EngineEvents.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/lang/SymbolValueStore.h"

void lookupBatchValue(ValEngine &engine, ZEQBatchRecord &record, const wchar_t *key)
{
    if (key == nullptr) {
        record.kind = 1;
        return;
    }
    SymbolValueEntry *batch =
        engine.getInterpreter() != nullptr ? ruleVariables(engine).find(L"_BatchWizard") : nullptr;
    const bool isCollection = batch != nullptr && batch->value.isArray();
    if (!engine.tagRules().batchLookedUp) {
        engine.tagRules().batchLookedUp = true;
        engine.tagRules().batchFound = isCollection;
    }
    if (!engine.tagRules().batchFound) {
        record.kind = 0;
        return;
    }
    const VarStore *value = isCollection ? batch->value.getArrayElementByKey(StrStore(key)) : nullptr;
    if (value == nullptr) {
        record.kind = 1;
    } else if (value->isString()) {
        const StrStore *text = value->getStringIfString();
        if (text == nullptr) {
            record.kind = 1;
            return;
        }
        record.kind = 2;
        record.text = text->getString();
        record.length = static_cast<int64_t>(text->length());
    } else if (value->isInt()) {
        record.kind = 3;
        record.integer = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value->getInt())));
    } else if (value->isFloat()) {
        record.kind = 4;
        record.number = static_cast<float>(value->getFloat());
    } else {
        record.kind = 1;
    }
}
