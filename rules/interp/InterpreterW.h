#pragma once
// The rule-language interpreter: the variables of rule programs, the status (the error of the
// current run), the program type that tells built-ins what kind of program runs, the
// permission word and a view of the user-functions program. One belongs to each engine, one to
// each configuration (for its load events), and tools make temporary ones.
//
// Programs are token lists (ZrProgramStore); a run reads one through a private view, so a
// program may run inside itself. The evaluator reads a primary by the kind of the token at the
// cursor, member calls on it, then at most one binary operator whose right operand is the
// whole rest of the expression: there is no precedence, operators group to the right.
// Statements are expressions evaluated for their effect. Errors of programs are data: the
// failing step sets the status and every later step stops; only internal faults throw.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/ErrorStore.h"
#include "core/IntStore.h"
#include "core/StrStore.h"
#include "rules/interp/InterpreterCodes.h"
#include "rules/interp/InterpreterMessageArgs.h"
#include "rules/interp/MessageFlag.h"
#include "rules/lang/SymbolValueStore.h"

class CfgStore;
class FileStore;
class LocStore;
class RegexPattern;
class ProgramTokenClass;
class StrStoreBase;
class StrStoreEx;
class StringArrayStore;
class ValEngine;
class VarStore;
class ZrProgramStore;

class InterpreterW : public InterpreterCodes {
public:
    // Evaluations, user-function and function-value calls and eval nest at most this deep, so
    // that no program can exhaust the stack.
    static constexpr int maxNesting = 1000;

    InterpreterW();
    InterpreterW(const InterpreterW &) = delete;
    InterpreterW &operator=(const InterpreterW &) = delete;
    ~InterpreterW();
    void destroy();

    // ---- State (InterpreterW.cpp) ----
    // Flag 1 empties the variables; the first such reset also copies the job's variables
    // when given. The status is always cleared.
    int reset(int flags, const SymbolValueStore *jobVariables = nullptr);
    void setConfigHandle(int64_t handle);
    int64_t getConfigHandle() const { return configHandle; }
    // Drops the previous user-functions view; a non-null program is shown, not owned.
    void setFunctionsProgram(const ZrProgramStore *program);
    const ZrProgramStore *getFunctionsProgram() const { return functions.get(); }
    void setEventMode(uint32_t mode) { programType = mode; }
    uint32_t getEventMode() const { return programType; }
    bool isEventMode(uint32_t mask) const { return (programType & mask) != 0; }
    // The gates of the built-ins: false without a report when the status is set; otherwise
    // 2013070200 (not in the mask) or 2013070201 (in it) naming the built-in, e.g. "setFlag()".
    bool isProgramTypeIn(uint32_t mask, const wchar_t *name);
    bool isProgramTypeNotIn(uint32_t mask, const wchar_t *name);
    int reportProgramTypeError(const wchar_t *name, bool refused);
    int64_t getRunCount() const { return runCount; }
    void resetRunCount() { runCount = 0; }
    // A number of its own for each program run and each user-function call, the caller's
    // again once a call returns: what a built-in works out for the event under way can be
    // kept for the rest of that run or call, and is never taken for another event's.
    uint64_t getRunSerial() const { return runSerial; }

    // The permission word; bit 0 allows the destructive built-ins. Only the engine sets it
    // (setPermissions reads the configuration, engine/EngineMessages.h).
    void setPermissionWord(uint32_t word) { permissions = word; }
    uint32_t getPermissionWord() const { return permissions; }
    bool hasFilePermission() const { return (permissions & 1) != 0; }

    // ---- Program runs ----
    // Runs a program from its first token under the program type; a null or empty program
    // changes nothing. Errors are left in the status, faults of the steps too: no exception
    // but running out of memory leaves a program run or a user-function call.
    void executeProgram(ZrProgramStore *program, uint32_t type);

    // ---- The evaluator (InterpreterEvaluate.cpp) ----
    void evaluate(VarStore &result, ZrProgramStore &view, bool valueWanted);
    void evaluateToString(StrStore &target, ZrProgramStore &view);
    int64_t evaluateToInt(ZrProgramStore &view);
    void evaluateToLocation(LocStore &target, ZrProgramStore &view);

    // ---- Statements (InterpreterStatements.cpp). Flags of executeStatements: 1 one
    // statement only, 2 every statement with its value wanted.
    void executeStatements(VarStore &result, ZrProgramStore &view, int flags);
    void executeStatement(VarStore &result, ZrProgramStore &view, bool valueWanted);
    void executeBodyStatement(ZrProgramStore &view);

    // ---- Variables (InterpreterVariables.cpp) ----
    // name is the callers' scratch: it holds a computed name, or a written one where its token
    // has no cache slot; nobody reads it back.
    VarStore *lookupVariable(StrStore &name, ZrProgramStore &view, bool create);
    VarStore *resolveVariableReference(StrStore &name, ZrProgramStore &view, bool create);
    VarStore *processVariable_ProcessIndex(VarStore *value, int32_t stepKind, ZrProgramStore &view, bool create);
    void processVariable(VarStore &result, ZrProgramStore &view, bool valueWanted);
    void reportUndefinedVariable(ZrProgramStore &view);
    // Appends to the array variable of that name: flag 1 skips an empty value, flag 2 one with
    // a server-code marker. Answers the new element's index, or -1.
    int64_t addArrayValueWcs(const wchar_t *name, const wchar_t *text, int flags);
    int64_t addArrayValue(const wchar_t *name, const VarStore &value, int flags);
    // The entry at the index of a null-ended list, or else of a string list; advances it.
    const wchar_t *nextArrayItem(int64_t &index, const wchar_t *const *list, const StringArrayStore *strings);

    // ---- Member calls and function values (InterpreterMembers.cpp). 1: the call gave the
    // result; 0: it changed the target and more member calls may follow.
    int processMemberCall(VarStore &result, ZrProgramStore &view, VarStore &target, ProgramTokenClass &member);
    void callFunctionValue(VarStore &result, ZrProgramStore &view, const VarStore &function);

    // ---- User functions (InterpreterFunctions.cpp) ----
    // Runs every user function of the name from the start index (-1: the first), in order.
    // Flags: 1 no error when none exists; 2 keep the status and program type (else they are
    // cleared and 8192); 8 add 16384 to the program type for the call; 16 the start is only
    // taken where it is a definition of the name (an index found elsewhere), else the name is
    // looked up. Answers 2 without a user-functions program, 1 when none exists and flag 1 is
    // given, else 0.
    int callUserFunction(VarStore &result, const wchar_t *name, int64_t start, int flags);
    // The same with the name's length known (the engine's event names are stores).
    int callUserFunction(VarStore &result, const StrStoreBase &name, int64_t start, int flags);
    int callEvent(VarStore &result, const wchar_t *name, int64_t start, int flags)
    {
        return callUserFunction(result, name, start, flags);
    }
    void process_functionCall(VarStore &result, ZrProgramStore &view, ProgramTokenClass &name);

    // ---- Built-ins used by the evaluator and other layers ----
    // A numbered check program through the dispatcher that the check programs' layer installs
    // (without one nothing runs and the answer is 0). The mode reaches only the programs that
    // take one.
    int64_t runProgram(int32_t number, int32_t mode = 0);
    using ProgramDispatcher = int64_t (*)(InterpreterW &interpreter, int32_t number, int32_t mode);
    // Answers the dispatcher it replaces.
    static ProgramDispatcher setProgramDispatcher(ProgramDispatcher dispatcher);
    // Writes the value (an array item by item): flags 0x08 lines to the standard output, 0x10
    // to the standard error (0x20 with the date and time in front); otherwise to the file,
    // which needs the permission: 0x01 append, 0x02 no line ends, 0x04 a UTF-8 byte-order
    // mark on a new file. Answers 0 written, -2 no value, 3 not permitted, -1 no path or the
    // file cannot be opened.
    int writeFile(const StrStore &path, const VarStore *value, int flags);
    // Builds the user-functions program from files (flag 1: a list separated by ';') and an
    // extra text; false, with the status set, when a file does not load or the text does not
    // tokenise.
    bool loadUserFunctions(const wchar_t *files, const FileStore *extra, uint32_t flags);

    // ---- Values of the general built-ins (InterpreterServices.cpp) ----
    // 0 to bound - 1 from the process's generator (seeded once); a negative bound sets
    // 2005081901 and answers 0, as the bound 0 does.
    int64_t random(int64_t bound);
    // The engine's numbered values and flag sets. Until the engine answers them: -1, -1.0,
    // the empty text; setFlag is refused while the configuration loads (2013070201).
    int64_t getValueInt(int64_t number);
    double getValueFloat(int64_t number);
    // Sets numbered engine integer number to value; -1 for a number that is no setting.
    int64_t setValueInt(int64_t number, int64_t value);
    // The numbered integers read the engine, which lives above the interpreter: the engine
    // installs their answers once (installEngineLayers).
    struct NumberedIntegers {
        int64_t (*getInt)(InterpreterW &interpreter, int64_t number);
        double (*getFloat)(InterpreterW &interpreter, int64_t number);
        int64_t (*setInt)(InterpreterW &interpreter, int64_t number, int64_t value);
    };
    static void setNumberedIntegers(const NumberedIntegers &answers);
    void getValueString(StrStore &out, int64_t number);
    int64_t setFlag(int64_t flagSet, int64_t flag, int64_t on);
    // The numbered texts and flag sets come from the validator built-ins through
    // rules/interp/NumberedValueLink.h; setValueString fills numbered lists and texts.
    void setValueString(int64_t number, const StrStore &text);

    // ---- Lists, font names and patterns (InterpreterServices.cpp) ----
    // Splits a property list (modes 1 to 7) into list elements or name/value pairs of the
    // result; duplicate names are noted in problems when given (flag 1: as properties).
    void dissect(VarStore &result, int64_t mode, wchar_t separator, const StrStoreBase &text, ErrorStore *problems,
                 uint32_t flags);
    // The position of the text in the named array or set variable (flag 1 exact), or -1.
    int64_t isValueInArrayRP(const wchar_t *arrayName, const wchar_t *text, uint32_t flags);
    // Adds a spelling note behind a known misspelled font name in double quotes.
    static void checkFontNameSpelling(StrStore &text);
    // The compiled pattern of the last regular expression (one entry, kept between calls).
    RegexPattern &regex();

    // A server-code marker test that the engine installs (without one nothing has a marker).
    using ServerCodeTest = bool (*)(ValEngine &engine, const StrStoreBase &text);
    static void setServerCodeTest(ServerCodeTest test);
    bool hasServerCodeMarker(const StrStoreBase &text) const;

    // Typefaces the font checks saw and reported in the document, by ASCII lower-cased name;
    // emptied with the variables.
    struct TypefaceMemory {
        std::unordered_set<std::wstring> seen;
        std::unordered_set<std::wstring> reported;
    };
    TypefaceMemory &getTypefaceMemory() { return typefaces; }
    // Font family names the document's style declared or used (@font-face families, the font
    // grammars' names), in the order met; emptied with the variables. An empty name is not kept.
    void addUsedFontFamily(std::wstring_view name);
    const std::vector<std::wstring> &getUsedFontFamilies() const { return fontfamilies; }

    // The variables of rule programs, which also carry values in and out of events.
    SymbolValueStore &getVariables() { return variables; }
    ErrorStore &getStatus() { return status; }
    StrStore &getScratchText() { return scratchText; }

    // ---- The engine of a run ----
    // attachEngine (engine/EngineMessages.h) sets it with the engine's configuration, user
    // functions and variables; nothing else does.
    void setEngine(ValEngine *runEngine) { engine = runEngine; }
    ValEngine *getEngine() const { return engine; }

    // ---- Messages ----
    using AddMessageArgs = InterpreterMessageArgs;
    // The one road of every message of rule programs, check programs and native checkers: the
    // level gate, standards-compliant promotion, the "||" split, priority and level suffixes,
    // the printed kinds and the store. Answers the store's answer (bit 0x1: not kept), 4 for
    // kind 256, 0 when nothing reached a store.
    int32_t addMessageRecord(AddMessageArgs &args);
    // Messages go to the store of the attached engine's result; the engine library installs
    // the function that runs the funnel. Without it addMessageRecord answers 0.
    using MessageSink = int32_t (*)(InterpreterW &interpreter, AddMessageArgs &args);
    static void setMessageSink(MessageSink sink);
    // The helpers and the once-per-document counters are rules/interp/InterpreterMessages.h.

    // ---- Message categories ----
    // Saved sets of active configuration categories (pushActiveCategories), for one run.
    void pushActiveCategories(const IntStore &active) { activeCategoryStack.push_back(active); }
    // The set saved last, taken off the stack; false when none is saved.
    bool popActiveCategories(IntStore &out)
    {
        if (activeCategoryStack.empty())
            return false;
        out = std::move(activeCategoryStack.back());
        activeCategoryStack.pop_back();
        return true;
    }
    void resetActiveCategoryStack() { activeCategoryStack.clear(); }

    // The configuration whose programs run here; set by the configuration itself.
    CfgStore *cfg = nullptr;

    // ---- Nesting: evaluations, calls and eval count one level each ----
    // False, with the nesting error in the status, when the limit is reached.
    // Inline while no bound is near: every evaluation enters a level.
    bool enterLevel(ZrProgramStore &view)
    {
        if (stepBudget == 0 && nesting < maxNesting) {
            nesting++;
            return true;
        }
        return enterLevelBounded(view);
    }
    bool enterLevelBounded(ZrProgramStore &view);
    void leaveLevel() { nesting--; }
    int getNesting() const { return nesting; }
    // Rule programs may loop for ever; only tests and fuzzing bound a run's steps (each
    // evaluation is one). 0 takes the bound away.
    void setStepBudget(uint64_t steps) { stepsLeft = stepBudget = steps; }
    // With a budget set, sleep() does not pause either.
    bool hasStepBudget() const { return stepBudget != 0; }

    // Spare texts lent to the string checks; given back when the lease ends.
    class ScratchTextLease {
    public:
        explicit ScratchTextLease(InterpreterW &interpreter);
        ~ScratchTextLease() { release(); }
        ScratchTextLease(const ScratchTextLease &) = delete;
        ScratchTextLease &operator=(const ScratchTextLease &) = delete;
        StrStore &text() { return *leased; }
        StrStore &text2() { return *leased; }
        void release();

    private:
        InterpreterW *owner;
        StrStore *leased;
    };

private:
    friend class ScratchTextLease;

    // Gives a run or call its serial and the caller's back when it ends, however it ends.
    class RunSerialScope {
    public:
        explicit RunSerialScope(InterpreterW &owner) : owner(owner), outer(owner.runSerial)
        {
            owner.runSerial = ++owner.lastRunSerial;
        }
        ~RunSerialScope() { owner.runSerial = outer; }
        RunSerialScope(const RunSerialScope &) = delete;
        RunSerialScope &operator=(const RunSerialScope &) = delete;

    private:
        InterpreterW &owner;
        uint64_t outer;
    };

    // The evaluator's steps and the statement keywords.
    bool evaluatePrimary(VarStore &result, ZrProgramStore &view, ProgramTokenClass &token, bool valueWanted);
    // A name that no built-in serves: a user-function call, else a bad token.
    void evaluateUnservedName(VarStore &result, ZrProgramStore &view, ProgramTokenClass &token);
    // After the primary: member calls on its value, then at most one binary operator.
    void evaluateRest(VarStore &result, ZrProgramStore &view, bool valueWanted);
    // A statement that isLoneCallAt or isBlockAt (EvaluatorSteps.h) takes: one built-in call and
    // ';', or a block.
    void executeLoneCall(VarStore &result, ZrProgramStore &view, bool valueWanted);
    void evaluateBlock(VarStore &result, ZrProgramStore &view, ProgramTokenClass &open, bool valueWanted);
    void fastRead(VarStore &result, ZrProgramStore &view);
    void fastAssign(VarStore &result, ZrProgramStore &view);
    void process_if(ZrProgramStore &view);
    void process_while(ZrProgramStore &view);
    void process_do(ZrProgramStore &view);
    void process_for(ZrProgramStore &view);
    void process_function(VarStore &result, ZrProgramStore &view);
    void process_eval(VarStore &result, ZrProgramStore &view);
    void runFunctionBody(VarStore &result, ZrProgramStore &body, bool valueWanted);
    void runPlainBody(VarStore &result, ZrProgramStore &view, uint64_t open);
    int callUserFunctionNamed(VarStore &result, std::wstring_view name, int64_t start, int flags);
    // The fault becomes the run's error (MessageId::internalFaultError); running out of memory is rethrown.
    void noteFault(const wchar_t *text);
    // Called inside a catch block at a boundary rule code must not leave: notes the exception
    // being handled; running out of memory, and anything not ours or the library's, go on up.
    void noteCurrentFault();

    ValEngine *engine = nullptr;
    int64_t configHandle = -1;
    std::unique_ptr<ZrProgramStore> functions;
    std::unique_ptr<ZrProgramStore> ownedFunctions;  // made by loadUserFunctions
    std::unique_ptr<RegexPattern> regexCache;
    std::vector<std::unique_ptr<StrStore>> scratchPool;
    size_t scratchInUse = 0;
    ErrorStore status;
    StrStore scratchText;
    int64_t runCount = 0;
    uint64_t runSerial = 0;
    uint64_t lastRunSerial = 0;
    SymbolValueStore variables;
    TypefaceMemory typefaces;
    std::vector<std::wstring> fontfamilies;
    uint32_t programType = 0;
    std::vector<IntStore> activeCategoryStack;
    uint32_t permissions = 0;
    bool jobVariablesCopied = false;
    int nesting = 0;
    uint64_t stepBudget = 0;
    uint64_t stepsLeft = 0;
};

// Template values of the template tool: string literals and FileContents() terms joined by
// '+', read straight from the text with the rule-language lexer.
void evaluateStringExpression(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status);
void evaluateStringTerm(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status);
