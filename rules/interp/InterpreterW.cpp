// The interpreter's state: life cycle, resets, program types and their gates, program runs,
// the nesting bound and scratch texts.
#include "rules/interp/InterpreterW.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <new>
#include <string>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinDispatch.h"
#include "rules/interp/EvaluatorSteps.h"
#include "rules/interp/ProgramDispatch.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/RegexSearch.h"

namespace {

// Keeps the state of an interpreter from construction to destroy and runs token programs on it.
// executeProgram tries lone calls first, hands the rest to the statement loop and turns faults
// into the status through noteCurrentFault and noteFault. Status, program type, nesting and run
// serial are shared by whatever a run calls, while the server-code test and the program dispatcher
// are process-wide atomics shared by all interpreters. The gates and the level bound set the
// status and answer false, which callers must respect.
std::atomic<InterpreterW::ServerCodeTest> theServerCodeTest{nullptr};

}  // namespace

namespace programSlots {
std::atomic<InterpreterW::ProgramDispatcher> dispatcher{nullptr};
// Belongs to the dispatcher above: replacing that one clears this table, and a new table is stored
// only afterwards.
std::atomic<const DirectProgram *> direct{nullptr};
}  // namespace programSlots

InterpreterW::InterpreterW()
{
    registerInterpreterBuiltins();
}

InterpreterW::~InterpreterW()
{
    destroy();
}

void InterpreterW::destroy()
{
    // The functions view may show the program held in ownedFunctions, so the view goes first.
    functions.reset();
    ownedFunctions.reset();
    regexCache.reset();
    variables.clear();
    typefaces.seen.clear();
    typefaces.reported.clear();
    fontfamilies.clear();
    scratchText.clear();
    status.clear();
}

void InterpreterW::addUsedFontFamily(std::wstring_view name)
{
    if (!name.empty())
        fontfamilies.emplace_back(name);
}

// Without flag 1 only the status is cleared; the user functions, program type and run count
// survive either way.
int InterpreterW::reset(int flags, const SymbolValueStore *jobVariables)
{
    if (flags & 1) {
        variables.clear();
        typefaces.seen.clear();
        typefaces.reported.clear();
        fontfamilies.clear();
        // The job's variables come with the first reset only.
        if (!jobVariablesCopied && jobVariables != nullptr)
            variables.mergeFrom(*jobVariables);
        // Set even when no job variables were given, so a later reset that brings some does not
        // copy them.
        jobVariablesCopied = true;
    }
    status.clear();
    return 0;
}

void InterpreterW::setConfigHandle(int64_t handle)
{
    // Every negative handle becomes -1, the value for none set at construction: -7 is stored as
    // -1.
    configHandle = handle < 0 ? -1 : handle;
}

void InterpreterW::setFunctionsProgram(const ZrProgramStore *program)
{
    functions.reset();
    if (program == nullptr)
        return;
    functions = std::make_unique<ZrProgramStore>(&status, 0);
    functions->attach(*program);
}

int InterpreterW::reportProgramTypeError(const wchar_t *name, bool refused)
{
    StrStore text(textRow(TextRow::interpreterNotInThisProgramType));
    text.append(name != nullptr ? name : L"");
    status.setError(refused ? MessageId::programTypeRefusedError : MessageId::programTypeError, text);
    return 0;
}

bool InterpreterW::isProgramTypeIn(uint32_t mask, const wchar_t *name)
{
    if (status.isSet())
        return false;
    // One common bit is enough: type 8192 passes a mask of 24576, which is 8192 + 16384.
    if ((programType & mask) != 0)
        return true;
    reportProgramTypeError(name, false);
    return false;
}

bool InterpreterW::isProgramTypeNotIn(uint32_t mask, const wchar_t *name)
{
    if (status.isSet())
        return false;
    // One common bit is enough to refuse: type 24576 fails a mask of 16384.
    if ((programType & mask) == 0)
        return true;
    reportProgramTypeError(name, true);
    return false;
}

// Called when a budget is set or the nesting limit is reached. After false no level was entered,
// so the caller must not call leaveLevel for it. An error already set is kept.
bool InterpreterW::enterLevelBounded(ZrProgramStore &view)
{
    if (stepBudget != 0) {
        if (stepsLeft == 0) {
            if (!status.isSet())
                view.reportErrorText(MessageId::stepBudgetError,
                                     StrStore(textRow(TextRow::interpreterStepBudgetUsedUp)));
            return false;
        }
        // The step is spent before the nesting test, so an entry refused for its depth costs one
        // too. A budget of 3 lets three entries through and refuses the fourth.
        stepsLeft--;
    }
    if (nesting >= maxNesting) {
        if (!status.isSet()) {
            StrStore text(textRow(TextRow::interpreterNestedTooDeeply));
            text.appendLong(maxNesting);
            text.append(textRow(TextRow::interpreterNestedTooDeeplyLevels));
            view.reportErrorText(MessageId::interpreterNestingError, text);
        }
        return false;
    }
    nesting++;
    return true;
}

// Works in three stages that pass on the position reached: prepared calls straight from the
// tokens, lone literal calls through a view, then the statement loop for what remains. The program
// type stays set after the run.
void InterpreterW::executeProgram(ZrProgramStore *program, uint32_t type)
{
    if (program == nullptr || program->isEmpty())
        return;
    programType = type;
    if (status.isSet())
        status.clear();
    const RunSerialScope serial(*this);
    try {
        runCount++;
        // Most programs of tags and attributes are lone runProgram calls: they run without the
        // statement loop, and their tokens are read at once, so asking for them ahead is no gain.
        // Those of a packed program run from its tokens, before a view is made for the rest.
        int64_t answer = 0;
        uint64_t ran = 0;
        uint64_t at = 0;
        const uint8_t *marks = program->getPreparedMarks();
        if (marks != nullptr && (marks[0] & ZrProgramStore::preparedRunMask) != 0) {
            try {
                ran = runPreparedProgramCalls(*this, nullptr, *program, marks, at, program->getCount(), &answer);
            } catch (const Exception &e) {
                // These calls bypass executeStatements, so its code is added here and a fault
                // reads the same whichever way the program ran.
                rethrowWithCode(MessageId::executeStatementsFault, e);
            }
            if (ran != 0 && (at >= program->getCount() || status.isSet()))
                return;
        }
        ZrProgramStore view(&status, 0);
        view.attach(*program);
        // The view takes over where the prepared calls stopped, so no call runs twice.
        view.setPosition(at);
        try {
            if (mayStartLoneCalls(view))
                ran += runLoneLiteralCalls(*this, nullptr, view, view.getCount(), &answer);
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::executeStatementsFault, e);
        }
        if (ran != 0 && (view.isDone() || status.isSet()))
            return;
        program->prefetchTokens(8);
        VarStore result;
        // Hands the value of the last lone call to the statement loop, as if the loop had run that
        // call itself.
        if (ran != 0)
            result.setInt(answer);
        executeStatements(result, view, 0);
    } catch (...) {
        noteCurrentFault();
    }
}

void InterpreterW::noteCurrentFault()
{
    try {
        // Throws the exception in hand again so that the handlers below can sort it by type;
        // outside a catch block this would end the process.
        throw;
    } catch (const EOutOfMemoryError &) {
        throw;
    } catch (const Exception &e) {
        noteFault(e.getText());
    } catch (const std::bad_alloc &) {
        // std::bad_alloc is itself a std::exception, so its handler has to come before the general
        // one.
        throw;
    } catch (const std::exception &e) {
        StrStore text;
        text.appendA(e.what());
        noteFault(text.getString());
    }
}

void InterpreterW::noteFault(const wchar_t *text)
{
    // A fault deep inside nested steps carries one code per level before its own text, which
    // alone says what failed.
    constexpr size_t kLongest = 240;
    const wchar_t *innermost = text;
    // Each match moves innermost past the five characters of the marker, so "a***: b***: c" ends
    // at "c"; a text without the marker is kept whole.
    for (const wchar_t *p = std::wcsstr(text, L"***: "); p != nullptr; p = std::wcsstr(p + 5, L"***: "))
        innermost = p + 5;
    StrStore shown(textRow(TextRow::interpreterRuleProgramFailed));
    shown.append(innermost, static_cast<int64_t>(std::min(std::wcslen(innermost), kLongest)));
    status.setError(MessageId::internalFaultError, shown);
}

int64_t InterpreterW::runProgram(int32_t number, int32_t mode)
{
    return runNumberedProgram(*this, installedProgramDispatcher(), programSlots::direct.load(std::memory_order_acquire),
                              number, mode);
}

InterpreterW::ProgramDispatcher InterpreterW::setProgramDispatcher(ProgramDispatcher dispatcher)
{
    // The table is cleared before the dispatcher changes, so a run that finds no table falls back
    // on the dispatcher alone.
    programSlots::direct.store(nullptr, std::memory_order_release);
    return programSlots::dispatcher.exchange(dispatcher);
}

void installProgramDispatcher(InterpreterW::ProgramDispatcher dispatcher, const DirectProgram *table)
{
    InterpreterW::setProgramDispatcher(dispatcher);
    // The release store pairs with the acquire load in runProgram: a run that sees the table also
    // sees its entries filled in.
    programSlots::direct.store(table, std::memory_order_release);
}

void rethrowForProgram(int64_t number, const Exception &caught)
{
    // Number 42 and the text "bad" give "2011041269: 42, bad".
    std::wstring text = L"2011041269: " + std::to_wstring(number) + L", " + caught.getText();
    throw Exception(text.c_str());
}

int64_t runLiteralPrograms(InterpreterW &interpreter, ZrProgramStore &view, const ProgramTokenClass &token)
{
    return runLiteralProgramsHere(interpreter, view, token);
}

void InterpreterW::setServerCodeTest(ServerCodeTest test)
{
    theServerCodeTest.store(test);
}

bool InterpreterW::hasServerCodeMarker(const StrStoreBase &text) const
{
    // Loaded once, so the test that is checked for null is the same one that is called even if
    // another thread replaces it.
    ServerCodeTest test = theServerCodeTest.load();
    return engine != nullptr && test != nullptr && test(*engine, text);
}

// The pool works as a stack, so leases must end in reverse order: if the first of two ended early,
// the next lease would get the slot the second still holds. The text comes as its last user left
// it, not emptied.
InterpreterW::ScratchTextLease::ScratchTextLease(InterpreterW &interpreter) : owner(&interpreter)
{
    if (owner->scratchInUse == owner->scratchPool.size())
        owner->scratchPool.push_back(std::make_unique<StrStore>());
    leased = owner->scratchPool[owner->scratchInUse++].get();
}

void InterpreterW::ScratchTextLease::release()
{
    // A cleared owner marks a lease already given back, so an early release and the destructor
    // together count down only once.
    if (owner == nullptr)
        return;
    owner->scratchInUse--;
    owner = nullptr;
}
