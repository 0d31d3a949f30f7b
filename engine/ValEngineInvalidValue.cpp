// The report of a CSS declaration value that no grammar accepted. It goes its own road: the
// rule language's "onCSSInvalidValueMessage" may rewrite or cancel it before it is added.
#include "config/CfgStore.h"
#include "core/CheckMessage.h"
#include "core/Exception.h"
#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectValueWords.h"
#include "engine/CheckReport.h"
#include "engine/EngineEventNames.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/StyleObjectLink.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

// Appends the database's sentence for the declaration's invalid value.
static StrStore &invalidValueText(ValEngine &engine, StyleObject *style, StrStore &text);
// Offers the message to "onCSSInvalidValueMessage" through the "oicvm_" variables; the event may
// rewrite it or cancel it (bit 0x1 of "oicvm_msgflags" cleared). Then the message is added.
static void raiseInvalidValueEvent(ValEngine &engine, StyleObject *style, const StrStore &text,
                                   const LocStore *location, int32_t msgId);

namespace {

const StyleObjectCalls &invalidValueCalls()
{
    const StyleObjectCalls *calls = styleObjectCalls();
    if (calls == nullptr || calls->propertyNameText == nullptr || calls->valueText == nullptr ||
        calls->usesVarFunction == nullptr || calls->nodeKindText == nullptr)
        throw Exception(MessageTable::sentence(L"internal-no-style-value-calls"));
    return *calls;
}

// The sentence of the value: "The value [\"v\" ]of the \"p\" property" and its ending.
StrStore valueSentence(StyleObject *style, const StrStore *valueText, uint32_t options, bool links)
{
    const StyleObjectCalls &calls = invalidValueCalls();
    // The calls copy the texts out; these keep their room from report to report.
    thread_local StrStore name, value;
    calls.propertyNameText(style, name);
    calls.valueText(style, value);
    const bool named = (options & 0x1) != 0 && valueText != nullptr;
    const wchar_t *ending = value.isEmpty() ? L"missing" : (options & 0x2) != 0 ? L"misplaced" : L"invalid";
    CheckArgs args;
    args.text1 = named ? valueText->getString() : L"";
    args.text2 = name.getString();
    args.text3 = calls.nodeKindText(style);
    return composeCheckMessage(CheckMessage::cssInvalidValue, args, {named ? L"quoted" : L"plain", ending}, links);
}

// The sentence on the value as written, then what the property's values can be unless a hint or
// another property's suggestion already explained it.
void valueBasedText(ValEngine &engine, StyleObject *style, const StrStore &valueText, uint32_t options, StrStore &text)
{
    CfgStore *cfg = engine.getCfgStore();
    if (cfg == nullptr) {
        text.append(valueSentence(style, &valueText, options, showMoreInfoLinks(engine)));
        return;
    }
    StylePropertyStore &database = cfg->getStyleProperties();
    const int flags = (options & 0x2) != 0 ? StyleObject::invalidOrMisplaced : 0;
    const int out = appendInvalidValueText(*style, text, &database, valueText.getString(), flags);
    if ((out & StyleObject::valueHintGiven) != 0)
        return;
    StrStore allowed;
    getStyleInvalidValueText(database, allowed, *style, StyleWordsOption::full | StyleWordsOption::noValueHint);
    text.appendWord(allowed);
}

}  // namespace

void reportInvalidValue(ValEngine &engine, const LocStore *location, StyleObject *style, int32_t msgId,
                        const StrStore *text, const StrStore *valueText, uint32_t options)
{
    try {
        if (engine.run().documentKind == ValEngine::kindLinkCheck)
            return;
        if (style != nullptr && invalidValueCalls().usesVarFunction(style))
            return;
        StrStore message;
        if (text != nullptr)
            message.append(*text);
        else if ((options & 0x1) != 0 && valueText != nullptr && style != nullptr)
            valueBasedText(engine, style, *valueText, options, message);
        else
            invalidValueText(engine, style, message);
        raiseInvalidValueEvent(engine, style, message, location, msgId < 0 ? -1 : msgId);
    } catch (const Exception &e) {
        StrStore wrapped(L"2011041167: ");
        wrapped.append(e.getText());
        throw Exception(wrapped.getString());
    }
}

static StrStore &invalidValueText(ValEngine &engine, StyleObject *style, StrStore &text)
{
    if (style == nullptr)
        return text;
    if (engine.run().cfg == nullptr) {
        StrStore sentence = valueSentence(style, nullptr, 0, showMoreInfoLinks(engine));
        if (text.isEmpty())
            text.move(sentence);
        else
            text.append(sentence);
        return text;
    }
    // Without reference links the record's own texts are left out too.
    const uint32_t options = StyleWordsOption::missingOrInvalid |
                             (showMoreInfoLinks(engine) ? 0u : uint32_t{StyleWordsOption::noRecordTexts});
    StrStore words;
    getStyleInvalidValueText(engine.run().cfg->getStyleProperties(), words, *style, options);
    text.append(words);
    return text;
}

static void raiseInvalidValueEvent(ValEngine &engine, StyleObject *style, const StrStore &text,
                                   const LocStore *location, int32_t msgId)
{
    const MessageTable::Row &row = MessageTable::check(CheckMessage::cssInvalidValue);
    int64_t flags = row.flagsWord;
    int64_t type = InterpreterW::msgError;
    int64_t id = msgId;
    // The text the event leaves, when an event runs; else the text given is added as it is.
    StrStore eventText;

    int64_t &index = engine.rules().cachedEventIndexes[ValEngine::cachedOnCssInvalidValue];
    if (index == -2)
        index = findUserFunction(engine, EngineEventNames::onCSSInvalidValueMessage);
    SymbolValueStore &variables = ruleVariables(engine);
    // The name goes straight into the variable's own text, which keeps its room from value to value.
    VarStore *category = &variables.findOrAdd(SymbolName(L"oicvm_msgcat"))->value;
    messageCategoryName(engine, category->getStringForWrite(), row.category);
    if (index >= 0) {
        StrStore name, value;
        if (style != nullptr) {
            const StyleObjectCalls &calls = invalidValueCalls();
            calls.propertyNameText(style, name);
            calls.valueText(style, value);
        }
        variables.findOrAdd(SymbolName(L"oicvm_property"))->value.setStrStore(name);
        variables.findOrAdd(SymbolName(L"oicvm_value"))->value.setStrStore(value);
        variables.findOrAdd(SymbolName(L"oicvm_msgtext"))->value.setStrStore(text);
        variables.findOrAdd(SymbolName(L"oicvm_msgflags"))->value.setInt(flags);
        variables.findOrAdd(SymbolName(L"oicvm_msgid"))->value.setInt(id);
        variables.findOrAdd(SymbolName(L"oicvm_msgtype"))->value.setInt(type);
        runEventFunction(engine, StrStore(EngineEventNames::onCSSInvalidValueMessage), index, 1);
        flags = variables.findOrAdd(SymbolName(L"oicvm_msgflags"))->value.getInt();
    }
    if ((flags & 0x1) == 0)
        return;
    if (index >= 0) {
        // The event may have removed the variable and made it anew. The funnel copies the category
        // before anything else can run, so the variable itself is handed on.
        eventText.assign(variables.findOrAdd(SymbolName(L"oicvm_msgtext"))->value.getString());
        id = variables.findOrAdd(SymbolName(L"oicvm_msgid"))->value.getInt();
        type = variables.findOrAdd(SymbolName(L"oicvm_msgtype"))->value.getInt();
        category = &variables.findOrAdd(SymbolName(L"oicvm_msgcat"))->value;
    }
    addMessageCatVar(*engine.getInterpreter(), static_cast<uint32_t>(flags), static_cast<int32_t>(id),
                     static_cast<int32_t>(type), category, index >= 0 ? eventText : text, location);
}
