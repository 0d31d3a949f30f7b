/*
 * Carries the value runner's reports and option questions over to one ValEngine. The reporting
 * methods turn a wording and a style object into the engine's numbered messages, the text builders
 * append syntax words drawn from the configuration store, and the const methods answer yes or no
 * from engine tests. The host keeps nothing but a reference to the engine, so the engine must
 * outlive it. installInvalidValueAnswers stands apart: it needs no host and changes the installed
 * table of StyleObject callbacks.
 */
#include "csscheck/StyleRunnerEngineHost.h"

#include <string>

#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleValueRunner.h"
#include "csscheck/StylePlaces.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/ServerCode.h"
#include "engine/StyleObjectLink.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

// This helper and the three after it return the same output flag, so families 4, 6, 8 and 9 of
// isCompatNoteOn turn on and off together.
static bool isFeatureNote1(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
static bool isFeatureNote3(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
static bool isFeatureNote4(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}
static bool isFeatureNoteStep(const ValEngine &engine)
{
    return isOutputFlag0x800(engine);
}

void StyleRunnerEngineHost::reportLeftover(Leftover wording, StyleObject *style, const StrStore &text,
                                           const LocStore *where)
{
    // The misplaced-token number is the fallback: a wording not tested below is reported under it.
    int32_t number = EngineError::cssMisplacedToken;
    if (wording == Leftover::parseStopped)
        number = EngineError::cssParseStopped;
    else if (wording == Leftover::invalidPart || wording == Leftover::extraText)
        number = EngineError::cssInvalidPart;
    ValEngine::printErrorArgsClass a(number);
    a.style = style;
    a.location = where;
    a.text1 = text.getString();
    // extraText and invalidPart share one message number, so this flag is what tells them apart in
    // the printed message.
    a.flags = wording == Leftover::extraText ? 0x1 : 0;
    printError(engine, a);
}

void StyleRunnerEngineHost::reportInvalidValue(StyleObject &style)
{
    LocStore where = style.getValueLocation();
    // A missing value stands where it should be: after the name.
    if (!where.isValid())
        where = styleValuePlace(style);
    ::reportInvalidValue(engine, &where, &style, -1, nullptr, nullptr, 0);
}

void StyleRunnerEngineHost::appendInvalidValueText(StyleObject &style, StrStore &text, int mode)
{
    // Without a configuration store there are no property definitions to word the text from, and
    // the caller's text stays as it was. Otherwise the words are built in a store of their own and
    // appended, so what the caller already had is kept.
    CfgStore *cfg = engine.getCfgStore();
    if (cfg == nullptr)
        return;
    StrStore words;
    getStyleInvalidValueText(cfg->getStyleProperties(), words, style, static_cast<uint32_t>(mode));
    text.append(words);
}

void StyleRunnerEngineHost::appendFunctionSyntaxText(StyleObject &arguments, StrStore &text)
{
    CfgStore *cfg = engine.getCfgStore();
    if (cfg == nullptr)
        return;
    StrStore words;
    checkStyleFunctionSyntax(cfg->getStyleProperties(), words, arguments, StyleWordsOption::noOpening);
    text.append(words);
}

bool StyleRunnerEngineHost::containsPhpTag(std::wstring_view text) const
{
    // The engine looks for the same tag; without it there is nothing to copy for the engine.
    if (text.find(L"<?php") == std::wstring_view::npos)
        return false;
    // The engine's test takes a StrStore, and a view need not end in a NUL, so the text is copied
    // by its length.
    StrStore copy;
    copy.setStringN(text.data(), text.size());
    return containsPhpInSource(engine, copy);
}

bool StyleRunnerEngineHost::isAmpDocument() const
{
    return isDocTypeFlag0x1000000(engine);
}
bool StyleRunnerEngineHost::isRefLinksOn() const
{
    return showMoreInfoLinks(engine);
}

bool StyleRunnerEngineHost::isCompatNoteOn(int family) const
{
    // A family outside 1 to 10 answers false, so a new family stays silent until it gets a case
    // here.
    switch (family) {
    case 1: return isFeatureNoteAsync(engine);
    case 2: return isFeatureNoteDecoding(engine);
    case 3: return isFeatureNoteSlot(engine);
    case 4: return isFeatureNoteStep(engine);
    case 5: return isFeatureNoteInert(engine);
    case 6: return isFeatureNote1(engine);
    case 7: return isFeatureNote2(engine);
    case 8: return isFeatureNote3(engine);
    case 9: return isFeatureNote4(engine);
    case 10: return isFeatureNote5(engine);
    default: return false;
    }
}

bool StyleRunnerEngineHost::isAlwaysOn() const
{
    return alwaysTrue(engine);
}
bool StyleRunnerEngineHost::isMobileChecking() const
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    return ::isMobileChecking(engine);
}
bool StyleRunnerEngineHost::isClfOn() const
{
    return isClfChecking(engine);
}
bool StyleRunnerEngineHost::isStandardsMode() const
{
    return isRunFlag1(engine);
}

bool StyleRunnerEngineHost::isProgramFlagSet(int32_t number) const
{
    // With no interpreter to ask, the flag counts as set; the null test also has to come before
    // the dereference.
    const InterpreterW *interpreter = engine.getInterpreter();
    return interpreter == nullptr || isProgramFlag(*interpreter, static_cast<uint32_t>(number));
}

void installInvalidValueAnswers()
{
    // Starting from a copy of the installed table keeps the callbacks set earlier; just the three
    // below are replaced. When nothing is installed yet, a default table is the base.
    const StyleObjectCalls *installed = styleObjectCalls();
    StyleObjectCalls calls = installed != nullptr ? *installed : StyleObjectCalls();
    calls.propertyNameText = [](const StyleObject *style, StrStore &out) {
        const std::wstring_view name = style->asPropertyName();
        out.setStringN(name.data(), name.size());
    };
    calls.valueText = [](const StyleObject *style, StrStore &out) {
        const std::wstring_view value = style->getValueText();
        out.setStringN(value.data(), value.size());
    };
    calls.usesVarFunction = [](StyleObject *style) { return matchVarFunction(*style); };
    setStyleObjectCalls(calls);
}
