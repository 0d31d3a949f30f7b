// What the message builders share: table texts with the record's arguments, the last step of
// a builder, the rule language's value strings and the display names of message categories.
#include <cwchar>

#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "config/CfgStore.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// Tells whether the template holds the placeholder mark directly followed by the code. Looking at
// p[1] stays within the string, because after the last character it reads the terminating zero.
bool quotes(const wchar_t *templateText, wchar_t code)
{
    for (const wchar_t *p = templateText; *p; p++)
        if (*p == MessageTable::placeholderMark && p[1] == code)
            return true;
    return false;
}

}  // namespace

// Fills the engine's shared message text from a template and the builder's record. The record's
// int1 serves both as a plain number and as the id for the name look-ups below.
void appendTableText(ValEngine &engine, const wchar_t *templateText, const ValEngine::printErrorArgsClass &a,
                     bool asWord)
{
    MessageTable::Args args;
    args.text1 = a.text1;
    args.text2 = a.text2;
    args.text3 = a.text3;
    args.text1Length = a.text1Length;
    args.text2Length = a.text2Length;
    args.int1 = a.int1;
    args.number = a.msgnum;
    // A name is looked up only if the template quotes it. The same int1 would be an id in three
    // different tables, so the template alone decides which table it belongs to; without a
    // database the names stay unset.
    if (engine.run().cfg != nullptr) {
        if (quotes(templateText, L'e'))
            args.element = engine.run().cfg->name(CfgStore::tagNames, CfgStore::byId, a.int1).getString();
        if (quotes(templateText, L'a'))
            args.attribute = engine.run().cfg->name(CfgStore::attributes, CfgStore::byId, a.int1).getString();
        if (quotes(templateText, L'v'))
            args.value = engine.run().cfg->name(CfgStore::attributeValues, CfgStore::byId, a.int1).getString();
    }
    if (asWord)
        MessageTable::composeWord(engine.messageTexts().text, templateText, args);
    else
        MessageTable::compose(engine.messageTexts().text, templateText, args);
}

// The last step of a builder: the category text, engine code and message id are put on the message
// before the store gets it. The store receives the address of the record's pointer, so builders
// should finish their own work on the message before calling this.
void storeBuiltMessage(ValEngine &engine, ValEngine::printErrorArgsClass &a, int32_t category, int32_t msgId)
{
    // Category 0 means none, and the message's category text is then not touched.
    if (category != 0) {
        StrStore name;
        a.message->setCategoryText(messageCategoryName(engine, name, category));
    }
    a.message->setEngineCode(a.msgnum);
    a.message->setMsgId(msgId);
    messageStore(engine)->add_TakesMessage(&a.message);
}

const wchar_t *ruleValueString(const ValEngine &engine, int32_t number)
{
    // The result lives in one buffer of the engine, so the pointer returned by an earlier call
    // must not be kept across this one. Clearing first also makes the answer an empty string when
    // there is no interpreter.
    engine.messageTexts().ruleValue.clear();
    if (engine.getInterpreter() != nullptr)
        engine.getInterpreter()->getValueString(engine.messageTexts().ruleValue, number);
    return engine.messageTexts().ruleValue.getString();
}

// The interpreter owns the category table and its renaming variables.
StrStore &messageCategoryName(ValEngine &engine, StrStore &out, int32_t category)
{
    return messageCategoryText(out, category, engine.getInterpreter()->getVariables(), &engine);
}
