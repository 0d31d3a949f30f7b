// The interpreter's bond with the engine of a run and its message entry: the one road by which
// rule programs, the check programs and the engine's native checkers add a message to the run's
// store. These members of InterpreterW live with the engine, whose state they read.
#include <cstdio>
#include <memory>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "config/CfgStore.h"
#include "config/ValidatorConfigClass.h"
#include "core/KeptText.h"
#include "core/StandardOutput.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageFunnel.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

static int32_t addMessageRecord(InterpreterW &interpreter, InterpreterMessageArgs &args);

namespace {

// The global program slot that holds the user functions.
constexpr int kUserFunctionsSlot = 9;

// Message flag bits the funnel tests.
constexpr uint32_t kShow = flagWord(MessageFlag::show);
constexpr uint32_t kWcag1Priorities = flagWord(MessageFlag::wcag1Priorities);
constexpr uint32_t kWcag2Levels = flagWord(MessageFlag::wcag2Levels);

template <OptionBits Bits>
bool isOptionOn(const ValEngine *engine, Bits bits)
{
    return engine != nullptr && engine->isOptionSet(bits);
}

struct FlagBit {
    uint32_t flag;
    uint32_t bit;
};

const FlagBit kCategoryBits[] = {
    {flagWord(MessageFlag::css), MessageClass::categoryCss},
    {flagWord(MessageFlag::accessibility), MessageClass::categoryAccessibility},
    {flagWord(MessageFlag::tidy), MessageClass::categoryTidy},
    {flagWord(MessageFlag::nsgmls), MessageClass::categoryNsgmls},
    {flagWord(MessageFlag::php), MessageClass::categoryPhp},
    {kWcag2Levels, MessageClass::categoryWcag2Rule},
    {flagWord(MessageFlag::javaScriptLint), MessageClass::categoryJavaScriptLint},
    {flagWord(MessageFlag::categoryBit40), 0x40},
    {flagWord(MessageFlag::xml), MessageClass::categoryXml},
    {flagWord(MessageFlag::jsLint), MessageClass::categoryJsLint},
    {flagWord(MessageFlag::jsHint), MessageClass::categoryJsHint},
};

const FlagBit kStatusBits[] = {
    {flagWord(MessageFlag::forced), MessageClass::statusForced},
    {flagWord(MessageFlag::firstComment), MessageClass::statusFirstComment},
    {flagWord(MessageFlag::first), MessageClass::statusFirst},
};

// A message flag and the option whose bit must be on for it.
struct Gate {
    template <OptionBits Bits>
    Gate(uint32_t f, Bits bits) : flag(f), option(optionWord(bits)), mask(optionMask(bits))
    {}
    uint32_t flag;
    int32_t option;
    uint32_t mask;
};

// The level gate: a WCAG priority or level whose checks are off hides the message.
bool passesLevelGate(const ValEngine *engine, uint32_t flags)
{
    static const Gate gates[] = {
        {flagWord(MessageFlag::wcag1Priority1), ValidatorFlag2::wcag1Priority1},
        {flagWord(MessageFlag::wcag1Priority2), ValidatorFlag2::wcag1Priority2},
        {flagWord(MessageFlag::wcag1Priority3), ValidatorFlag2::wcag1Priority3},
        {flagWord(MessageFlag::wcag2LevelA), ValidatorFlag3::wcag2LevelA},
        {flagWord(MessageFlag::wcag2LevelAA), ValidatorFlag3::wcag2LevelAA},
        {flagWord(MessageFlag::wcag2LevelAAA), ValidatorFlag3::wcag2LevelAAA},
    };
    for (const Gate &gate : gates)
        if ((flags & gate.flag) != 0 && (engine == nullptr || !engine->isOptionSet(gate.option, gate.mask)))
            return false;
    return true;
}

// "statement||explanation||": the explanation stays only with the more-information texts.
void splitText(StrStore &text, bool moreInformation)
{
    int64_t first = text.find(L"||");
    if (first < 0)
        return;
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

// The funnel's first steps, which read no text: the kind and flags a message is added with.
struct FunnelHead {
    uint32_t flags;
    int32_t kind;
    int32_t messageId;
};

// False for kind 256, which is nothing at all.
bool funnelHead(const ValEngine *engine, FunnelHead &head)
{
    using I = InterpreterW;
    // 1. Kind 256 is nothing at all.
    if ((head.kind & I::msgNone) != 0)
        return false;
    // 2. The level gate.
    if ((head.flags & (kWcag1Priorities | kWcag2Levels)) != 0)
        head.flags |= flagWord(MessageFlag::accessibility);
    if (!passesLevelGate(engine, head.flags))
        head.flags &= ~kShow;
    // 3. Standards-compliant mode promotes advice.
    if (engine != nullptr && isRunFlag1(*engine)) {
        bool promoted = false;
        if (hasFlag(head.flags, MessageFlag::promoteToError)) {
            promoted = head.kind != I::msgError;
            head.kind = I::msgError;
        } else if (hasFlag(head.flags, MessageFlag::promoteToWarning) && head.kind != I::msgError) {
            promoted = head.kind != I::msgWarning;
            head.kind = I::msgWarning;
        }
        if (promoted && hasFlag(head.flags, MessageFlag::raiseIdOnPromotion) && head.messageId > 0)
            head.messageId++;
    }
    return true;
}

// A message past its type's maximum number is counted, not made: a sheet of ten million stray
// semicolons would otherwise compose and drop ten million texts.
bool turnedAwayAtLimit(const ValEngine *engine, const FunnelHead &head)
{
    using I = InterpreterW;
    if ((head.flags & kShow) == 0 || hasFlag(head.flags, MessageFlag::parsingProblem))
        return false;
    if (head.kind != I::msgError && head.kind != I::msgWarning)
        return false;
    MsgStore *store = engine != nullptr ? messageStore(*engine) : nullptr;
    return store != nullptr &&
           store->turnsAwayUnmade(head.kind == I::msgError ? MessageClass::typeError : MessageClass::typeWarning,
                                  head.messageId, hasFlag(head.flags, MessageFlag::forced));
}

void appendSuffix(StrStore &category, const wchar_t *suffix)
{
    if (category.isEmpty())
        category.setString(textRow(TextRow::categoryNone));
    category.append(suffix);
}

}  // namespace

void attachEngine(InterpreterW &interpreter, ValEngine *runEngine)
{
    interpreter.setEngine(runEngine);
    ValEngine *engine = runEngine;
    interpreter.resetActiveCategoryStack();
    if (engine == nullptr) {
        interpreter.setConfigHandle(-1);
        interpreter.resetRunCount();
        interpreter.reset(1);
        return;
    }
    interpreter.setConfigHandle(engine->getRunConfigHandle());
    interpreter.cfg = engine->getCfgStore();
    interpreter.setFunctionsProgram(interpreter.cfg != nullptr ? interpreter.cfg->getProgram(kUserFunctionsSlot)
                                                               : nullptr);
    interpreter.resetRunCount();
    // Variables, counters among them, belong to one run; the job's own come with the first.
    const JobClass *job = engine->getJobContext().job;
    interpreter.reset(1, job != nullptr ? job->settings.variables.get() : nullptr);
}

// Only bit 0 (--danger) is read.
void setPermissions(InterpreterW &interpreter, int64_t handle)
{
    interpreter.setPermissionWord(handle >= 0 && ZEQGetFlag(handle, UfSecurityFlag::dangerousFunctions) > 0 ? 1 : 0);
}

int32_t addInterpreterMessage(InterpreterW &interpreter, InterpreterW::AddMessageArgs &args)
{
    return addMessageRecord(interpreter, args);
}

int32_t addMessageCategoryText(ValEngine &engine, uint32_t flags, int32_t messageId, int32_t kind,
                               const wchar_t *category, const StrStore &text, const LocStore *location)
{
    return addMessageCatWcs(*engine.getInterpreter(), flags, messageId, kind, category, text, location);
}

// The funnel's steps, in this order.
static int32_t addMessageRecord(InterpreterW &interpreter, InterpreterW::AddMessageArgs &args)
{
    using I = InterpreterW;
    ValEngine *engine = interpreter.getEngine();
    // 1 to 3: the kind and flags.
    FunnelHead head{args.flags, args.kind, args.messageId};
    if (!funnelHead(engine, head))
        return 4;
    if (turnedAwayAtLimit(engine, head))
        return MsgStore::addRejected;
    const uint32_t flags = head.flags;
    const int32_t kind = head.kind;
    const int32_t messageId = head.messageId;
    // 4. "statement||explanation||". The caller's text is read where it lies unless it is split
    // or the parsing note, which builds a message of its own, quotes it.
    static const StrStore noText;
    const StrStoreBase *shown = args.text != nullptr ? args.text : &noText;
    StrStore split;
    if (hasFlag(flags, MessageFlag::splitText) || hasFlag(flags, MessageFlag::parsingProblem)) {
        split.assign(StrStore(*shown));
        if (hasFlag(flags, MessageFlag::splitText))
            splitText(split, engine != nullptr && engine->isOptionSet(OutputFlag::moreInfo));
        shown = &split;
    }
    const StrStoreBase &text = *shown;
    // 5. Not shown: nothing more.
    if ((flags & kShow) == 0)
        return 0;
    // 6 and 7. Priority and level suffixes of the category text. A text without them is read
    // where it lies.
    const bool priorityNames =
        (flags & kWcag1Priorities) != 0 && isOptionOn(engine, ValidatorFlag2::wcag1PriorityNames);
    const bool levelNames = (flags & kWcag2Levels) != 0 && isOptionOn(engine, ValidatorFlag3::wcag2LevelNames);
    // The message shares the category text it is given: the thread's kept room serves them all.
    const KeptText keptCategory;
    StrStore &categoryText = keptCategory.text;
    const StrStoreBase *category = &categoryText;
    if (args.categoryIsText && !priorityNames && !levelNames)
        category = &args.givenCategoryText();
    else if (args.categoryIsText)
        categoryText.setString(args.givenCategoryText().getString());
    else if (args.categoryNumber != 0)
        getMessageCategoryName(interpreter, categoryText, args.categoryNumber);
    if (priorityNames)
        appendSuffix(categoryText, textRow(hasFlag(flags, MessageFlag::wcag1Priority1)   ? TextRow::categoryPriority1
                                           : hasFlag(flags, MessageFlag::wcag1Priority2) ? TextRow::categoryPriority2
                                                                                         : TextRow::categoryPriority3));
    if (levelNames)
        appendSuffix(categoryText, textRow(hasFlag(flags, MessageFlag::wcag2LevelA)    ? TextRow::categoryLevelA
                                           : hasFlag(flags, MessageFlag::wcag2LevelAA) ? TextRow::categoryLevelAa
                                                                                       : TextRow::categoryLevelAaa));
    // 8. Printed kinds are the console form of the rule language's message boxes.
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
        if ((kind & box.kind) == 0)
            continue;
        if (ZEQGetFlag2(EngineFlag::noMessageBoxes) > 0)
            return 0;
        std::string utf8;
        text.getStdStringA(utf8);
        std::FILE *stream = box.toError ? stderr : stdout;
        utf8.insert(0, box.prefix);
        utf8 += '\n';
        checkWrite(stream, std::fputs(utf8.c_str(), stream) != EOF);
        if (box.toError)
            std::fflush(stream);
        return 0;
    }
    // 9. The message itself.
    MsgStore *store = engine != nullptr ? messageStore(*engine) : nullptr;
    if (store == nullptr)
        return 0;
    int32_t type;
    switch (kind) {
    case I::msgWarning: type = MessageClass::typeWarning; break;
    case I::msgError: type = MessageClass::typeError; break;
    case I::msgMessage: type = MessageClass::typeMessage; break;
    case I::msgComment: type = MessageClass::typeComment; break;
    default: interpreter.getStatus().setError(98081404, textRow(TextRow::engineInvalidMessageType)); return 0;
    }
    const bool comment = type == MessageClass::typeComment;
    LocStore defaultLocation;
    const LocStore *location = args.location;
    if (location == nullptr && !comment) {
        getDefaultMessageLocation(interpreter, defaultLocation, kind);
        location = &defaultLocation;
    }
    auto message = std::make_unique<MessageClass>(store);
    for (const FlagBit &bit : kCategoryBits)
        if ((flags & bit.flag) != 0)
            message->categories |= bit.bit;
    for (const FlagBit &bit : kStatusBits)
        if ((flags & bit.flag) != 0)
            message->status |= bit.bit;
    message->setFlags(flags);
    const uint32_t *present = store->counts.ofType(type);
    const int32_t number = static_cast<int32_t>(present != nullptr ? *present : 0) + 1;
    message->set(comment ? nullptr : location, number, comment ? 226 : -1, type, text, messageId);
    if (category->isNotEmpty() && category->getString()[0] != 0)
        message->setCategoryText(*category);
    // 10. A parsing problem raises the engine's WCAG parsing note first.
    if (hasFlag(flags, MessageFlag::parsingProblem))
        addWcagParsingNote(*engine, text.getString(), comment ? nullptr : location);
    MessageClass *taken = message.release();
    return store->add_TakesMessage(&taken);
}

bool turnedAwayUnmade(InterpreterW &interpreter, uint32_t flags, int32_t kind, int32_t messageId)
{
    FunnelHead head{flags, kind, messageId};
    return funnelHead(interpreter.getEngine(), head) && turnedAwayAtLimit(interpreter.getEngine(), head);
}

StrStore &getMessageCategoryName(InterpreterW &interpreter, StrStore &out, int32_t n)
{
    return messageCategoryText(out, n, interpreter.getVariables(), interpreter.getEngine());
}

StrStore &messageCategoryText(StrStore &out, int32_t n, SymbolValueStore &variables, const ValEngine *engine)
{
    out.clear();
    if (n == 0)
        return out;
    // Only two categories depend on the WCAG 2 option; the rest need not ask it.
    if (n == 29)
        return messageCategoryText(out, isOptionOn(engine, ValidatorFlag3::wcag2) ? 23 : 4, variables, engine);
    const MessageTable::Category *entry = MessageTable::category(n);
    if (entry == nullptr)
        return out.setString(textRow(TextRow::categoryUnknown));
    // A rule program renames a category through the variable named by its word.
    if (entry->word() != nullptr) {
        if (const SymbolValueEntry *variable = variables.find(entry->word())) {
            if (variable->value.isString() || variable->value.isNumber()) {
                VarStore copy(variable->value);
                copy.convertToString();
                if (const StrStore *name = copy.getStringIfString(); name != nullptr && name->isNotEmpty())
                    return out.setString(name->getString());
            }
        }
    }
    if (n == 23 && isOptionOn(engine, ValidatorFlag3::wcag2)) {
        if (isOptionOn(engine, ValidatorFlag3::wcag22))
            return out.setString(L"WCAG 2.2");
        if (isOptionOn(engine, ValidatorFlag3::wcag21))
            return out.setString(L"WCAG 2.1");
    }
    return out.setString(entry->text());
}

bool isProgramFlag(const InterpreterW &interpreter, uint32_t number)
{
    ValEngine *engine = interpreter.getEngine();
    const ConfigClass *config = engine != nullptr ? engine->getRunConfig() : nullptr;
    return config == nullptr || config->validator.isProgramFlagSet(number);
}

// The place a rule program's error, warning or plain message gets when it names none: what the
// running program is about.
void getDefaultMessageLocation(const InterpreterW &interpreter, LocStore &out, int32_t kind)
{
    ValEngine *engine = interpreter.getEngine();
    out.reset();
    constexpr uint32_t kLocatedPrograms = InterpreterW::programStartTag | InterpreterW::programText |
                                          InterpreterW::programEndTag | InterpreterW::programAttribute |
                                          InterpreterW::programLinkCheck | InterpreterW::programAttributeValue |
                                          InterpreterW::programComment;
    if (engine == nullptr ||
        (kind & (InterpreterW::msgError | InterpreterW::msgWarning | InterpreterW::msgMessage)) == 0 ||
        !interpreter.isEventMode(kLocatedPrograms))
        return;
    if (interpreter.isEventMode(InterpreterW::programText | InterpreterW::programComment)) {
        const TagClass *tag = engine->getCurrentTag();
        int64_t first = 0, last = 0;
        if (tag == nullptr || !tag->text.hasLocData() || tag->text.isEmpty())
            return;
        tag->text.getTrimmedRange(first, last);
        if (first >= static_cast<int64_t>(tag->text.length()))
            return;
        tag->text.getLocationChecked(out, first, 0);
        out.setLength(last - first + 1);
        return;
    }
    if (interpreter.isEventMode(InterpreterW::programAttribute)) {
        if (const TagDisAtt *attribute = currentAttribute(*engine))
            attribute->fillNameLocation(out);
        return;
    }
    if (interpreter.isEventMode(InterpreterW::programAttributeValue)) {
        if (const TagDisAtt *attribute = currentAttribute(*engine))
            attribute->fillValueLocation(out);
        return;
    }
    out = tagNameLocation(*engine);
}

bool areMessageEventsRunning(const ValEngine &engine)
{
    const MsgStore *store = messageStore(engine);
    return (engine.rules().messageEventGuard & 0x1) != 0 || (store != nullptr && store->areEventsRunning());
}
