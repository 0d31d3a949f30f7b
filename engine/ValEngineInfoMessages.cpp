// Informational messages that explain a fixed problem once per document, and the named
// counters with which checkers limit how often a note appears.
#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/lang/SymbolValueStore.h"

// Adds explanatory comments to the message store and counts named notes. addInfoMessage does
// nothing when there is no store, when the number is already present, when the table has no such
// row or when the row's program flag is switched off. The two numbers whose text comes from the
// caller skip the test for repeats, since each use can say something different. addInfoText and
// addInfoStr add one to the rule variable of the given name and return what addToInt answers.
void addInfoMessage(ValEngine &engine, int32_t number, const wchar_t *text, int32_t msgId)
{
    MsgStore *store = messageStore(engine);
    if (store == nullptr)
        return;
    const bool callerText = number == InfoMessage::givenComment || number == InfoMessage::givenCssComment;
    if (!callerText && store->hasCommentNumber(number))
        return;
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableInfo, number);
    if (row == nullptr)
        return;
    if (row->programFlag != 0 && !engine.isOptionSet(kFlagProgramByNumber, static_cast<uint32_t>(row->programFlag)))
        return;
    // Declared outside the try block so that the handler can delete a half-built message. If new
    // itself threw, the pointer is still null and delete does nothing.
    MessageClass *message = nullptr;
    try {
        message = new MessageClass(store);
        StrStore composed;
        MessageTable::Args args;
        args.text1 = text;
        MessageTable::compose(composed, row->text(L"text"), args);
        int32_t id = row->msgId;
        // The row leaves the id to the caller; a msgId of 0 or less becomes -1.
        if (id == MessageTable::idGiven)
            id = msgId > 0 ? msgId : -1;
        // The new comment is numbered one above the comments already counted: with 4 in the store
        // it becomes 5.
        message->set(nullptr, static_cast<int32_t>(store->counts.comments) + 1, number, MessageClass::typeComment,
                     composed.getString(), id);
        if (row->has(MessageTable::markCss)) {
            message->addFlags(0x2);
            message->categories |= MessageClass::categoryCss;
        }
        if (row->category != 0 && !message->hasCategoryText()) {
            StrStore category;
            message->setCategoryText(messageCategoryName(engine, category, row->category));
        }
        store->add_TakesMessage(&message);
    } catch (const Exception &e) {
        delete message;
        StrStore prefixed(L"2011041123: ");
        prefixed.append(e.getText());
        throw Exception(prefixed.getString());
    }
}

int64_t addInfoText(ValEngine &engine, const wchar_t *name)
{
    return ruleVariables(engine).addToInt(name, 1);
}

int64_t addInfoStr(ValEngine &engine, const StrStore &name)
{
    return ruleVariables(engine).addToInt(name, 1);
}
