// The message and category built-ins: Message() and MessageEx() hand a message to the funnel;
// getMessageCategory names a message category; activateCategory, activateCategories,
// isCatActive, pushActiveCategories and popActiveCategories steer the configuration's active
// categories; clearMessages empties the run's message store.
#include "api/MsgStore.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/TextRows.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/ValEngine.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

constexpr uint32_t kSyntaxMessageId = 0x4;   // MessageEx: a message id follows the flags
constexpr uint32_t kSyntaxNoCategory = 0x8;  // MessageEx: no category argument
constexpr uint32_t kStartTagProgram = 1;
// A tag whose categories were pushed: a later nesting error at it ends the check.
constexpr uint32_t kNodeCategoriesPushed = 0x8000;
constexpr int32_t kMissingPointerError = 99090501;

// The tokenizer removes the '(' of Message and MessageEx; a call it left alone still has one.
bool openUnlessRemoved(BuiltinCall &call, const wchar_t *context)
{
    return call.token.hasFlag(ProgramTokenClass::openRemovedFlag) ? !call.failed() : call.open(context);
}

// [, location] ")": the location value when one is given.
bool readLocationAndClose(BuiltinCall &call, const wchar_t *context, LocStore &location, bool &given)
{
    given = false;
    if (call.view.acceptComma()) {
        VarStore value;
        if (!call.argValue(value))
            return false;
        value.getLocationInto(location);
        given = true;
    }
    return call.close(context);
}

CfgStore *cfgOf(BuiltinCall &call)
{
    ValEngine *engine = call.interpreter.getEngine();
    return engine != nullptr ? engine->getCfgStore() : nullptr;
}

void reportMissingPointer(BuiltinCall &call, const wchar_t *name)
{
    StrStore text(textRow(TextRow::messageBuiltinMissingPointer));
    text.append(name);
    call.interpreter.getStatus().setError(kMissingPointerError, text);
}

void switchCategory(CfgStore &cfg, int64_t id, bool on)
{
    if (on)
        cfg.enableCategory(id);
    else
        cfg.disableCategory(id);
}

}  // namespace

// Message(show, kind, text [, location])
int64_t process_Message(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for Message()";
    int64_t show = 0, kind = 0;
    StrStore text;
    if (!openUnlessRemoved(call, context) || !call.argInt(show) || !call.comma(context) || !call.argInt(kind) ||
        !call.comma(context) || !call.argText(text))
        return 0;
    LocStore location;
    bool given = false;
    if (!readLocationAndClose(call, context, location, given))
        return 0;
    return addMessage(call.interpreter, show != 0 ? 1 : 0, -1, static_cast<int32_t>(kind), 0, text,
                      given ? &location : nullptr);
}

// MessageEx(flags, [id,] kind, [category,] text [, location])
int64_t process_MessageEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for MessageEx()";
    int64_t flags = 0, id = -1, kind = 0;
    if (!openUnlessRemoved(call, context) || !call.argInt(flags) || !call.comma(context))
        return 0;
    if ((flags & kSyntaxMessageId) != 0 && (!call.argInt(id) || !call.comma(context)))
        return 0;
    if (!call.argInt(kind) || !call.comma(context))
        return 0;
    VarStore category;
    if ((flags & kSyntaxNoCategory) == 0 && (!call.argValue(category) || !call.comma(context)))
        return 0;
    StrStore text;
    if (!call.argText(text))
        return 0;
    LocStore location;
    bool given = false;
    if (!readLocationAndClose(call, context, location, given))
        return 0;
    const uint32_t word = static_cast<uint32_t>(flags) & ~(kSyntaxMessageId | kSyntaxNoCategory);
    return addMessageCatVar(call.interpreter, word, static_cast<int32_t>(id), static_cast<int32_t>(kind), &category,
                            text, given ? &location : nullptr);
}

// getMessageCategory(n): the display text of message category n.
int64_t process_getMessageCategory(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getMessageCategory()";
    int64_t number = 0;
    call.text().clear();
    if (!call.open(context) || !call.argInt(number) || !call.close(context))
        return 0;
    getMessageCategoryName(call.interpreter, call.text(), static_cast<int32_t>(number));
    return 0;
}

// activateCategory(id, on); -1 with 0 empties the whole active set.
int64_t process_activateCategory(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for activateCategory()";
    int64_t id = 0, on = 0;
    if (!call.open(context) || !call.argInt(id) || !call.comma(context) || !call.argInt(on) || !call.close(context))
        return 0;
    CfgStore *cfg = cfgOf(call);
    if (cfg == nullptr) {
        reportMissingPointer(call, L"activateCategory()");
        return 0;
    }
    if (id == -1 && on == 0)
        cfg->resetEnabledCategories();
    else
        switchCategory(*cfg, id, on != 0);
    return 0;
}

// activateCategories(on, id1 [, id2 ...])
int64_t process_activateCategories(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for activateCategories()";
    int64_t on = 0;
    if (!call.open(context) || !call.argInt(on))
        return 0;
    CfgStore *cfg = cfgOf(call);
    if (cfg == nullptr) {
        reportMissingPointer(call, L"activateCategories()");
        return 0;
    }
    while (call.view.acceptComma()) {
        int64_t id = 0;
        if (!call.argInt(id))
            return 0;
        switchCategory(*cfg, id, on != 0);
    }
    call.close(context);
    return 0;
}

// isCatActive(id); the tokenizer keeps a literal id in the call token.
int64_t process_isCatActive(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for isCatActive()";
    int64_t id = 0;
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        id = call.token.getSubToken()->getIntValue();
    } else if (!call.argInt(id) || !call.close(context)) {
        return 0;
    }
    const CfgStore *cfg = cfgOf(call);
    return cfg != nullptr && cfg->isCategoryEnabled(id) ? 1 : 0;
}

int64_t process_pushActiveCategories(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for pushActiveCategories()";
    if (!call.open(context) || !call.close(context))
        return 0;
    ValEngine *engine = call.interpreter.getEngine();
    CfgStore *cfg = cfgOf(call);
    if (cfg == nullptr)
        return 0;
    call.interpreter.pushActiveCategories(cfg->enabledCategories());
    if (call.interpreter.getEventMode() == kStartTagProgram)
        if (ZrNodeClass *node = currentNode(*engine))
            node->setFlags(kNodeCategoriesPushed);
    return 0;
}

int64_t process_popActiveCategories(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for popActiveCategories()";
    if (!call.open(context) || !call.close(context))
        return 0;
    CfgStore *cfg = cfgOf(call);
    IntStore saved;
    if (cfg != nullptr && call.interpreter.popActiveCategories(saved))
        cfg->setEnabledCategories(saved);
    return 0;
}

// clearMessages() empties the store; while the store runs its message events the message being
// added lives in it, so the call then does nothing.
int64_t process_clearMessages(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for clearMessages()";
    if (!call.open(context) || !call.close(context))
        return 0;
    ValEngine *engine = call.interpreter.getEngine();
    MsgStore *store = engine != nullptr ? messageStore(*engine) : nullptr;
    if (store == nullptr || areMessageEventsRunning(*engine))
        return 0;
    store->reset();
    return 0;
}
