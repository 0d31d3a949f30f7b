// Events raised into the rule language: user functions with fixed names that the engine calls
// with their data in named rule variables, and the publication of each stored message.
#include <atomic>
#include <cwchar>
#include <iterator>
#include <string>

#include "api/EngineLink.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "config/CfgStore.h"
#include "engine/EngineEventNames.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Runs functions of the rule language when something happens in the engine, and reports their
// failures as messages. raiseEvent and raiseCachedEvent both end in runEventFunction, which clears
// the interpreter status, calls the function, tells the observer and turns a set status into an
// error. Message data travels in named rule variables: runMessageEvent writes them and reads them
// back, while onMessageAdded_Aux fills the array "oma_message". answerMessageQuestion routes
// numbered requests to these functions. The observer is a single pointer shared by all engines,
// hence the atomic.
std::atomic<ValEngine::EventObserver> theObserver{nullptr};

// The interpreter mode (program type) an event function runs under in each event phase.
bool modeOfPhase(int32_t phase, uint32_t &mode)
{
    switch (phase) {
    case 1: mode = 8; return true;
    case 2:
    case 9: mode = 1; return true;
    case 3: mode = 16; return true;
    case 4: mode = 32; return true;
    case 5: mode = 1024; return true;
    case 6: mode = 2; return true;
    case 7:
    case 8: mode = 2048; return true;
    // An unknown phase leaves mode untouched, and the false answer makes the caller keep the
    // interpreter's present mode.
    default: return false;
    }
}

// Clears the bit again on every way out.
class GuardBit {
public:
    // Only the lowest bit is set and later cleared; the other bits of the word are kept. The word
    // is held by reference and must outlive the guard.
    explicit GuardBit(int32_t &word) : word(word) { word |= 0x1; }
    ~GuardBit() { word &= ~0x1; }
    // A copy would clear the bit at its own end while the first guard is still meant to hold it.
    GuardBit(const GuardBit &) = delete;
    GuardBit &operator=(const GuardBit &) = delete;

private:
    int32_t &word;
};

// A null text is stored as an empty string, so the element exists and can be read as text either
// way.
void setText(VarStore &array, const wchar_t *key, const wchar_t *text)
{
    array.getArrayElementByName(key, std::wcslen(key))->setWcs(text != nullptr ? text : L"");
}

void setInt(VarStore &array, const wchar_t *key, int64_t number)
{
    array.setArrayElementInt(number, key, std::wcslen(key));
}

}  // namespace

SymbolValueStore &ruleVariables(ValEngine &engine)
{
    return engine.getInterpreter()->getVariables();
}

// Exchanges the pointer in one step and returns the former observer, so that the caller can put it
// back later. Null switches observing off.
ValEngine::EventObserver setEventObserver(ValEngine::EventObserver observer)
{
    return theObserver.exchange(observer);
}

void raiseEvent(ValEngine &engine, const wchar_t *name, int64_t index, int flags)
{
    StrStore copy(name != nullptr ? name : L"");
    runEventFunction(engine, copy, index, flags);
}

void runEventFunction(ValEngine &engine, const StrStore &name, int64_t index, int flags)
{
    // Every tag raises events: the interpreter and its status are read once, and a status
    // that is not set is left alone.
    InterpreterW &interpreter = *engine.getInterpreter();
    ErrorStore &status = interpreter.getStatus();
    // A status left over from earlier work would be reported at the end as a failure of this
    // function.
    if (status.isSet())
        status.clear();
    // Bit 0x4 asks for the mode of the current phase and brings bit 0x2 with it: a caller's 5
    // reaches the interpreter as 7. This happens even when the phase has no mode.
    if (flags & 0x4) {
        flags |= 0x2;
        uint32_t mode = 0;
        if (modeOfPhase(engine.rules().eventPhase, mode))
            interpreter.setEventMode(mode);
    }
    VarStore result;
    interpreter.callUserFunction(result, name, index, flags);
    // Loaded once into a local, so an observer removed by another thread after the test cannot
    // turn the call into one through null.
    if (ValEngine::EventObserver observer = theObserver.load())
        observer(engine, name.getString(), index, flags);
    if (status.isSet())
        reportInterpreterError(engine, name.getString());
}

// Looks up the function for a slot once and remembers the index. Later calls do not look at name
// again unless the index is still -2, so a slot must stay with one event. A slot outside the table
// is looked up afresh on each call.
int64_t ValEngine::cachedEventIndex(int slot, const wchar_t *name)
{
    if (slot < 0 || slot >= static_cast<int>(std::size(cachedEvents)))
        return findUserFunction(*this, name);
    CachedEvent &cached = cachedEvents[slot];
    // The count is the first operand and therefore rises on each call. A function that was not
    // found keeps its negative index and is not searched for again, unless that index is -2.
    if (cached.count++ == 0 || cached.index == -2) {
        cached.name.setString(name != nullptr ? name : L"");
        cached.index = findUserFunction(*this, cached.name.getString());
    }
    return cached.index;
}

void ValEngine::raiseCachedEvent(int slot, const wchar_t *name, int flags)
{
    const int64_t index = cachedEventIndex(slot, name);
    // A negative index means that the rules define no such function, so neither the interpreter
    // nor the observer is troubled.
    if (index < 0)
        return;
    // For a valid slot the remembered name is used, because that is the name the index was looked
    // up with.
    runEventFunction(
        *this, slot >= 0 && slot < static_cast<int>(std::size(cachedEvents)) ? cachedEvents[slot].name : StrStore(name),
        index, flags);
}

// Offers a message to a rule function that may rewrite or refuse it. If the function clears the
// lowest bit of "_msgflags", the answer is false and only message.flags has been updated; the
// other fields keep their old values.
bool runMessageEvent(ValEngine &engine, ValEngine::MessageEvent &message)
{
    SymbolValueStore &variables = ruleVariables(engine);
    // One buffer for every variable's name: a message event sets and reads a dozen of them.
    std::wstring name(message.prefix != nullptr ? message.prefix : L"");
    const size_t prefixLength = name.size();
    name.reserve(prefixLength + 24);
    auto variable = [&](const wchar_t *suffix) -> VarStore & {
        // Cuts the buffer back to the prefix before the next suffix goes on: with the prefix "ab"
        // it holds "ab_msgtext" and later "ab_msgid". Without the cut the suffixes would pile up.
        name.resize(prefixLength);
        name.append(suffix);
        // Each use searches again, after the event too, so no reference is kept across a call that
        // can change the variables.
        return variables.findOrAdd(name.c_str(), name.size())->value;
    };
    variable(message.subjectKey).setStrStore(message.subject);
    variable(L"_msgtext").setStrStore(message.text);
    variable(L"_msgtextprepend").setStrStore(message.prepend);
    variable(L"_msgtextappend").setStrStore(message.append);
    if (message.category.isUndefined())
        variable(L"_msgcat").setStringEmpty();
    else
        variable(L"_msgcat") = message.category;
    variable(L"_msgflags").setInt(message.flags);
    variable(L"_msgid").setInt(message.id);
    variable(L"_msgtype").setInt(message.type);

    VarStore ignored;
    engine.getInterpreter()->callEvent(ignored, message.event != nullptr ? message.event : L"", -1, 1);
    // A failure is reported but does not end the exchange: the variables are still read back as
    // the function left them.
    if (engine.getInterpreter()->getStatus().isSet())
        reportInterpreterError(engine, message.event);

    // Read first, since the flags decide whether the other values are taken over at all.
    message.flags = variable(L"_msgflags").getInt();
    if ((message.flags & 1) == 0)
        return false;
    message.prepend.assign(variable(L"_msgtextprepend").getString());
    message.category = variable(L"_msgcat");
    message.id = variable(L"_msgid").getInt();
    message.type = variable(L"_msgtype").getInt();
    message.text.assign(variable(L"_msgtext").getString());
    message.append.assign(variable(L"_msgtextappend").getString());
    return true;
}

// The text goes into a buffer of the engine whose pointer is then passed on, so the buffer must
// stay unchanged until printErrorArgs returns.
void reportInterpreterError(ValEngine &engine, const wchar_t *name)
{
    engine.messageTexts().interpreterError.clear();
    engine.getInterpreter()->getStatus().getText(engine.messageTexts().interpreterError);
    printErrorArgs(engine, EngineError::functionFailed, nullptr, name,
                   engine.messageTexts().interpreterError.getString());
}

void reportStartProgramError(ValEngine &engine, const StrStore &errorText)
{
    printErrorArgs(engine, EngineError::startValidationProgramFailed, nullptr, errorText.getString());
}

// Answers 0 for requests that are plain actions, for a missing text or message and for unknown
// questions. Only the lookups return a value with a meaning.
int64_t answerMessageQuestion(ValEngine &engine, EngineRequest &request)
{
    switch (request.question) {
    case EngineQuestion::categoryName:
        if (request.text != nullptr)
            messageCategoryName(engine, *request.text, static_cast<int32_t>(request.number));
        return 0;
    case EngineQuestion::hasMessageAddedProgram: {
        int64_t &index = engine.rules().cachedEventIndexes[ValEngine::cachedOnMessageAdded];
        // -2 marks an index that has not been looked up. The result is written through the
        // reference into the cache that onMessageAdded_Aux uses too, so whichever comes first does
        // the search.
        if (index == -2)
            index = findUserFunction(engine, EngineEventNames::onMessageAdded);
        return index >= 0 ? 1 : 0;
    }
    case EngineQuestion::messageAdded:
        if (request.message != nullptr)
            onMessageAdded_Aux(engine, *request.message);
        return 0;
    case EngineQuestion::cssErrorCounted:
        if (request.message != nullptr)
            addWcagCssNote(engine, *request.message);
        return 0;
    case EngineQuestion::hasMessageIdPrograms: return engine.run().cfg != nullptr ? 1 : 0;
    case EngineQuestion::findMessageIdProgram: {
        const EventFunctionId *function =
            engine.run().cfg != nullptr ? engine.run().cfg->findMessageEventFunction(request.number) : nullptr;
        // -1 stands both for a run without configuration and for a number without a function.
        return function != nullptr ? function->id : -1;
    }
    case EngineQuestion::runMessageIdProgram: {
        const EventFunctionId *function =
            engine.run().cfg != nullptr ? engine.run().cfg->findMessageEventFunction(request.number) : nullptr;
        if (function != nullptr)
            runEventFunction(engine, function->name, -1, 5);
        return 0;
    }
    case EngineQuestion::runAddingFunction: raiseEvent(engine, L"onMessageAdding", request.number, 5); return 0;
    default: return 0;
    }
}

void onMessageAdded_Aux(ValEngine &engine, MessageClass &message)
{
    // A message added while "onMessageAdded" runs raises no second event.
    if (engine.rules().messageEventGuard & 0x1)
        return;
    GuardBit guard(engine.rules().messageEventGuard);

    VarStore &oma = ruleVariables(engine).findOrAdd(L"oma_message")->value;
    oma.makeArray();
    // Emptied for each message, as otherwise the variables left for the previous message would be
    // attached to this one.
    oma.getArrayElementByName(L"msgvars", 7)->clear();
    StrStore stripped;
    // The stripped text serves twice: as the "text" element and as the source in which the WCAG
    // markers are searched.
    MessageClass::stripLeadingGroups(message.getText().getString(), stripped);
    setInt(oma, L"id", message.getMsgId());
    setText(oma, L"category", message.getCategoryText());
    setInt(oma, L"charloc", message.getCharNum());
    setInt(oma, L"charloclength", message.getCharLength());
    setInt(oma, L"flags", message.getFlags());
    setInt(oma, L"lineloc", message.getLineNum());
    setText(oma, L"subtypetext", message.categoryNames());
    setText(oma, L"text", stripped.getString());
    setInt(oma, L"typeid", message.getType());
    setText(oma, L"typetext", message.typeNameUpper());
    static const wchar_t *const wcagKeys[] = {L"wcag2conflevel1", L"wcag2criterion1", L"wcag2technique1",
                                              L"wcag2conflevel2", L"wcag2criterion2", L"wcag2technique2"};
    // All six are emptied first, so a message with one marker or none does not show the values of
    // an earlier message.
    for (const wchar_t *key : wcagKeys)
        setText(oma, key, L"");

    // The marked part of the source line. A message whose line is not in the document (it
    // points past the end) gets no highlight rather than ending the validation.
    StrStore highlight;
    const int64_t column = message.getCharNum(), length = message.getCharLength();
    const JobClass *job = engine.run().context.job;
    // Lines and columns count from 1 here, so a smaller value means that there is no place to
    // mark.
    if (column >= 1 && length >= 1 && job != nullptr && message.getLineNum() >= 1) {
        const LineRef line = job->document.getLine(message.getLineNum() - 1);
        const int64_t size = line != nullptr ? static_cast<int64_t>(line->size()) : 0;
        if (column - 1 < size) {
            // Cuts the marked part at the end of the line. With 10 characters, column 8 and length
            // 5, available is 10 - 7 = 3, and three characters are copied from offset 7.
            const int64_t available = size - (column - 1);
            highlight.setStringN(line->getString() + column - 1,
                                 static_cast<size_t>(length < available ? length : available));
        }
    }
    setText(oma, L"sourcehighlight", highlight.getString());

    if (message.hasWcagLevel()) {
        StrStore level, criterion, technique;
        int64_t position = 0;
        if (MessageClass::parseWcagMarker(stripped, position, level, criterion, technique)) {
            setText(oma, L"wcag2conflevel1", level.getString());
            setText(oma, L"wcag2criterion1", criterion.getString());
            setText(oma, L"wcag2technique1", technique.getString());
            // The second marker is searched for only after a first one was found, beginning one
            // position further on.
            position++;
            if (MessageClass::parseWcagMarker(stripped, position, level, criterion, technique)) {
                setText(oma, L"wcag2conflevel2", level.getString());
                setText(oma, L"wcag2criterion2", criterion.getString());
                setText(oma, L"wcag2technique2", technique.getString());
            }
        }
    }

    int64_t &index = engine.rules().cachedEventIndexes[ValEngine::cachedOnMessageAdded];
    if (index == -2)
        index = findUserFunction(engine, EngineEventNames::onMessageAdded);
    // By now "oma_message" is complete, so it describes the latest message even when the rules
    // define no function for the event.
    if (index < 0)
        return;
    raiseEvent(engine, EngineEventNames::onMessageAdded, index, 5);

    // The event may have left variables for the message.
    VarStore *variables = ruleVariables(engine).findOrAdd(L"oma_message")->value.findElementByKeyText(L"msgvars", 7);
    if (variables != nullptr && variables->isArray() && variables->arraySize() > 0) {
        // A copy, because the element itself is emptied again for the next message.
        VarStore copy(*variables);
        message.setVariables(&copy);
    }
}
