// The interpreter's bond with the engine of a run and its message entry: the one road by which
// rule programs, the check programs and the engine's native checkers add a message to the run's
// store. These members of InterpreterW live with the engine, whose state they read.
#include <cstdio>
#include <memory>

#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "config/CfgStore.h"
#include "core/StandardOutput.h"
#include "core/StrStore.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"
#include "config/ValidatorConfigClass.h"
#include "api/FlagValues.h"

namespace {

constexpr int32_t kValidatorFlags2 = 1021;
constexpr int32_t kValidatorFlags3 = 1035;
// The global program slot that holds the user functions.
constexpr int kUserFunctionsSlot = 9;

// Flag-word bits.
constexpr uint32_t kShow = 0x1;
constexpr uint32_t kWcag1Priorities = 0xE0;
constexpr uint32_t kWcag2Levels = 0x38000;
constexpr uint32_t kSplitText = 0x2000000;

struct FlagBit {
    uint32_t flag;
    uint32_t bit;
};

const FlagBit kCategoryBits[] = {
    {0x2, MessageClass::categoryCss},          {0x10, MessageClass::categoryAccessibility},
    {0x200, MessageClass::categoryTidy},       {0x800, MessageClass::categoryNsgmls},
    {0x1000, MessageClass::categoryPhp},       {kWcag2Levels, MessageClass::categoryWcag2Rule},
    {0x80000, MessageClass::categoryJavaScriptLint}, {0x100000, 0x40},
    {0x200000, MessageClass::categoryXml},     {0x400000, MessageClass::categoryJsLint},
    {0x1000000, MessageClass::categoryJsHint},
};

const FlagBit kStatusBits[] = {
    {0x400, MessageClass::statusForced},
    {0x2000, MessageClass::statusFirstComment},
    {0x4000, MessageClass::statusFirst},
};

// The level gate: a WCAG priority or level whose checks are off hides the message.
bool passesLevelGate(const ValEngine &engine, uint32_t flags)
{
    struct Gate {
        uint32_t flag;
        int32_t option;
        uint32_t mask;
    };
    static const Gate gates[] = {
        {0x20, kValidatorFlags2, 0x800000}, {0x40, kValidatorFlags2, 0x1000000},
        {0x80, kValidatorFlags2, 0x2000000}, {0x8000, kValidatorFlags3, 0x2},
        {0x10000, kValidatorFlags3, 0x4},    {0x20000, kValidatorFlags3, 0x8},
    };
    for (const Gate &gate : gates)
        if ((flags & gate.flag) != 0 && !engine.isOptionSet(gate.option, gate.mask)) return false;
    return true;
}

// "statement||explanation||": the explanation stays only with the more-information texts.
void splitText(StrStore &text, bool moreInformation)
{
    int64_t first = text.find(L"||");
    if (first < 0) return;
    int64_t second = text.find(L"||", first + 2);
    const wchar_t *chars = text.getString();
    StrStore result;
    result.append(chars, first);
    if (moreInformation) {
        if (second < 0) {
            result.append(chars + first + 2);
        } else {
            result.append(chars + first + 2, second - first - 2);
            result.append(chars + second + 2);
        }
    } else if (second >= 0) {
        result.append(chars + second + 2);
    }
    text.move(result);
}

void appendSuffix(StrStore &category, const wchar_t *suffix)
{
    if (category.isEmpty()) category.setString(L"No Category");
    category.append(suffix);
}

}  // namespace

void InterpreterW::attachEngine(ValEngine *runEngine)
{
    engine = runEngine;
    if (engine == nullptr) {
        setConfigHandle(-1);
        resetRunCount();
        reset(1);
        return;
    }
    setConfigHandle(engine->getRunConfigHandle());
    cfg = engine->getCfgStore();
    setFunctionsProgram(cfg != nullptr ? cfg->getProgram(kUserFunctionsSlot) : nullptr);
    resetRunCount();
    // Variables, counters among them, belong to one run; the job's own come with the first.
    const JobClass *job = engine->getJobContext().job;
    reset(1, job != nullptr ? job->settings.variables.get() : nullptr);
}

// Only bit 0 (--danger) is read.
void InterpreterW::setPermissions(int64_t handle)
{
    setPermissionWord(handle >= 0 && ZEQGetFlag(handle, kFlagUfSecurity, 1) > 0 ? 1 : 0);
}

int32_t ValEngine::addInterpreterMessage(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                                         int32_t category, const StrStore &messageText, const LocStore *location)
{
    return addRuleMessage(interpreter, flags, messageId, kind, category, nullptr, messageText, location);
}

int32_t ValEngine::addMessageCategoryText(uint32_t flags, int32_t messageId, int32_t kind, const wchar_t *category,
                                          const StrStore &text, const LocStore *location)
{
    return addRuleMessage(*interpreter, flags, messageId, kind, 0, category, text, location);
}

int32_t ValEngine::addRuleMessage(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                                  int32_t category, const wchar_t *categoryName, const StrStore &messageText,
                                  const LocStore *location)
{
    using I = InterpreterW;
    ValEngine *engine = interpreter.getEngine();
    if ((kind & I::msgNone) != 0) return 4;
    if ((flags & (kWcag1Priorities | kWcag2Levels)) != 0) flags |= 0x10;
    if (engine != nullptr && !passesLevelGate(*engine, flags)) flags &= ~kShow;
    StrStore text(messageText);
    if ((flags & kSplitText) != 0) splitText(text, engine != nullptr && engine->isOptionSet(kFlagOutput, outputMoreInfo));
    if ((flags & kShow) == 0) return 0;

    // Printed kinds are the console form of the rule language's message boxes.
    static const struct {
        int32_t kind;
        const char *prefix;
        bool toError;
    } printed[] = {
        {I::msgBoxInformation, "Quillmark v26.0020: Information: ", false},
        {I::msgBoxError, "Quillmark v26.0020: Error: ", true},
        {I::msgBoxWarning, "Quillmark v26.0020: Warning: ", false},
        {I::msgBoxQuestion, "Quillmark v26.0020: Question: ", false},
    };
    for (const auto &box : printed) {
        if ((kind & box.kind) == 0) continue;
        std::string utf8;
        text.getStdStringA(utf8);
        std::FILE *stream = box.toError ? stderr : stdout;
        utf8.insert(0, box.prefix);
        utf8 += '\n';
        checkWrite(stream, std::fputs(utf8.c_str(), stream) != EOF);
        return 0;
    }

    MsgStore *store = engine != nullptr ? engine->messageStore() : nullptr;
    if (store == nullptr) return 0;
    int32_t type;
    switch (kind) {
    case I::msgWarning: type = MessageClass::typeWarning; break;
    case I::msgError: type = MessageClass::typeError; break;
    case I::msgMessage: type = MessageClass::typeMessage; break;
    case I::msgComment: type = MessageClass::typeComment; break;
    default:
        interpreter.getStatus().setError(98081404, L"invalid message type for Message()/MessageEx()");
        return 0;
    }

    StrStore categoryText(categoryName != nullptr ? categoryName : L"");
    if (category > 0) {
        auto named = std::make_unique<MessageClass>(store);
        named->setCategoryFromEngine(engine, category);
        categoryText.setString(named->getCategoryText());
    }
    if ((flags & kWcag1Priorities) != 0 && engine->isOptionSet(kValidatorFlags2, 0x4000000))
        appendSuffix(categoryText, (flags & 0x20) ? L" (Priority 1)" : (flags & 0x40) ? L" (Priority 2)" : L" (Priority 3)");
    if ((flags & kWcag2Levels) != 0 && engine->isOptionSet(kValidatorFlags3, 0x10))
        appendSuffix(categoryText, (flags & 0x8000) ? L" (Level A)" : (flags & 0x10000) ? L" (Level AA)" : L" (Level AAA)");

    auto message = std::make_unique<MessageClass>(store);
    for (const FlagBit &bit : kCategoryBits)
        if ((flags & bit.flag) != 0) message->categories |= bit.bit;
    for (const FlagBit &bit : kStatusBits)
        if ((flags & bit.flag) != 0) message->status |= bit.bit;
    message->flags = flags;
    const uint32_t *present = store->counts.ofType(type);
    const int32_t number = static_cast<int32_t>(present != nullptr ? *present : 0) + 1;
    const bool comment = type == MessageClass::typeComment;
    message->set(comment ? nullptr : location, number, comment ? 226 : -1, type, text.getString(), messageId);
    if (categoryText.isNotEmpty()) message->setCategoryText(categoryText);
    MessageClass *taken = message.release();
    return store->add_TakesMessage(&taken);
}
