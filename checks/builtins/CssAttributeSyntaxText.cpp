/*
 * Builds a temporary declaration from the property name and the attribute's value, then has the
 * style database's query write its text for that declaration.
 */
#include "checks/builtins/CssAttributeSyntaxText.h"

#include "config/CfgStore.h"
#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "engine/ValEngine.h"

StrStore cssAttributeSyntaxText(ValEngine *engine, const StrStore &property, const StrStoreBase &value)
{
    StrStore text;
    CfgStore *cfg = engine != nullptr ? engine->getCfgStore() : nullptr;
    // A null engine and an engine without a configuration both end here with empty text.
    if (cfg == nullptr)
        return text;
    StyleObject declaration;
    declaration.setPropertyNameText(property.getString());
    declaration.setAttributeValueText(StrStoreEx(StrStore(value)));
    setFromSyntaxBuiltin(declaration);
    getStyleInvalidValueText(cfg->getStyleProperties(), text, declaration,
                             StyleWordsOption::full | StyleWordsOption::noRecordTexts);
    return text;
}
