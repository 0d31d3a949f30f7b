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

// One message on its way to the store (built on the caller's stack). The category is a
// number (0 none) or, when categoryIsText, the text itself (empty: none; read up to a NUL):
// categoryText, or the rule value's own text in categoryHeld, which the funnel reads before
// anything else can run. flags is a word of MessageFlag bits.
struct InterpreterMessageArgs {
    uint32_t flags = 0;
    int32_t messageId = -1;
    int32_t kind = 0;
    int32_t categoryNumber = 0;
    bool categoryIsText = false;
    StrStore categoryText;
    const StrStoreBase *categoryHeld = nullptr;
    const LocStore *location = nullptr;
    const StrStoreBase *text = nullptr;

    void setCategory(int32_t number) { categoryIsText = false, categoryNumber = number, categoryHeld = nullptr; }
    void setCategory(const wchar_t *name);
    // A string is the category text, an integer its number; anything else clears it.
    void setCategory(const VarStore *value);
    const StrStoreBase &givenCategoryText() const { return categoryHeld != nullptr ? *categoryHeld : categoryText; }
};

class InterpreterW {
public:
    // Program types: the kind of program that runs, tested by the built-ins with masks.
    enum : uint32_t {
        programStartTag = 1,
        programEndOfValidation = 2,
        programText = 4,
        programStartOfValidation = 8,
        programEndTag = 16,
        programAttribute = 32,
        programDocType = 64,
        programXmlDeclaration = 128,
        programLinkCheck = 256,
        programConfigLoad = 512,
        programAttributeValue = 1024,
        programComment = 2048,
        programRawContentTag = 4096,
        programUserFunction = 8192,
        programForcedUserFunction = 16384,
    };

    // Error numbers of the interpreter's own steps.
    enum : uint32_t {
        undefinedFunctionError = 99121301,
        badTokenError = 2012051801,
        binaryOperatorError = 2012051804,
        fastReadUndefinedError = 2013101801,
        nonFunctionCallError = 2014052801,
        undefinedVariableError = 2012051705,
        compoundUndefinedError = 2012070400,
        badIndexTypeError = 2012052800,
        badIndexError = 2012052900,
        badKeyError = 2012053000,
        referenceRequiredError = 2012053002,
        referenceRequiredAnyError = 2016090906,
        unknownMemberError = 2012101000,
        doWithoutWhileError = 98081701,
        evalTokenizeError = 2014052101,
        evalExecuteError = 2014052102,
        programTypeError = 2013070200,
        programTypeRefusedError = 2013070201,
        noArrayError = 100122601,
        templateUnknownFunctionError = 98012901,
        templateTrailingTextError = 98013102,
        templateFileError = 2006102700,
        nestingError = 2026121401,
        notAvailableError = 2026121402,
        changedWhileInUseError = 2026121403,
        stepBudgetError = 2026121404,
        // A fault inside a step (a failed built-in, say), caught where the run leaves the
        // interpreter; its text is the fault's.
        internalFaultError = 2026121406,
        negativeRandomError = 2005081901,
        valueInArrayError = 101051001,
        badFlagSetError = 99090901,
    };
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
    // (setPermissions reads the configuration, engine/ValEngineRuleMessages.cpp).
    void setPermissions(int64_t handle);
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

    // ---- Job-level programs of the dispatcher (checks/builtins/JobPrograms.cpp) ----
    // 128 applies the job's validation mode, 160 adds the closing summary, 256 and 258 install
    // the built-in DOCTYPE, XML-declaration, comment and raw-content programs and the
    // recognised DOCTYPEs (258 keeps a comment program in place), 257 the program-flag
    // descriptions; 150 does nothing.
    void runProgram128();
    void runProgram150() {}
    void runProgram160();
    void runProgram256(int32_t number);
    void runProgram257();
    // Marks the attribute-value entry of the id obsolete and gives it the obsolete-value
    // program when its name is the word; otherwise clears both.
    void installObsoleteAlignProgram(CfgStore *definitions, int32_t valueId, const wchar_t *word);
    // Switches the external message sources off and skips the document's own markup check.
    void disableMessageSources();
    // The job's flag word 2000 has bit 0x40000000 (sounds and check program 64); false without
    // an engine (checks/builtins/FlagBuiltins.cpp).
    bool testOption2000Bit30() const;

    // ---- Advice sentences (checks/builtins/AttributeAdvice.cpp) ----
    // The CSS that replaces a presentational attribute of the current tag (which 1 to 10:
    // bgcolor, background, text, alink, link, vlink, hspace, vspace, border, frameborder); a
    // negative index looks the attribute up by name. Flag 1 appends, else the text is emptied.
    void appendCssAdvice(StrStore &text, int32_t which, int64_t attributeIndex, uint32_t flags);
    // The CSS advice for one attribute (element name and value may be null); flag 1 keeps the
    // "consider using" wording in HTML5 documents.
    void getAttributeCssAdvice(StrStore &out, const wchar_t *attributeName, const wchar_t *elementName,
                               const wchar_t *value, uint32_t flags);
    // The advice for every presentational attribute of the current tag (only those in the list
    // when one is given); the index of the first such attribute goes to firstIndex.
    void getPresentationalAttributeAdvice(StrStore &out, const StringArrayStore *names, int64_t *firstIndex);
    // The advice after the message about an element HTML5 no longer has; for some elements the
    // message id to use when messageId is given and still -1. Flag 1 admits keygen and menuitem.
    void getObsoleteElementAdvice(StrStore &out, const wchar_t *elementName, int32_t *messageId, uint32_t flags);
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

    // ---- Numbered string checks, bit tests and conversions (rules/general/StringCheck*.cpp) ----
    // The check of the number on the text, or on the list that a few checks take instead; a
    // number without a check answers 0. Results the checks leave go to variables named
    // "checkstringex" + number + a suffix.
    int64_t checkStringExRP(int32_t mode, int32_t number, const StrStore *text, const StringArrayStore *list = nullptr);
    // One small test for each bit of the word, in a fixed order.
    int64_t checkString(int32_t bits, const StrStore &text);
    // The mailto address list of checkString bit 0x200; the answer is 1 or 0.
    void checkMailtoUrl(int64_t &answer, int32_t bits, const StrStore &text);
    // Both copy the text into the result and convert it there.
    void convertString(StrStore &result, int32_t bits, const StrStore &text);
    void convertStringEx(StrStore &result, int32_t number, const StrStore &text);

    // Token list checks (rules/general/TokenListChecks.cpp): 1 when nothing is wrong; a value
    // that is not an array records 2006051203. Findings go to "checkarray" + number + a suffix.
    int64_t checkArrayRP(int32_t flags, int32_t number, VarStore &array, const StringArrayStore *extra);
    // 1 when every key of the array is allowed (only number 1 exists); flag 1 reports the others.
    int64_t checkArrayKeys(int32_t flags, int32_t number, int32_t messageId, int64_t attributeIndex, VarStore &array,
                           const StringArrayStore &allowed);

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
    // attachEngine reads the engine's state, so the engine library defines it
    // (engine/ValEngineRuleMessages.cpp): the engine, its configuration and user functions,
    // run count 0 and the variables reset with the job's.
    void attachEngine(ValEngine *runEngine);
    ValEngine *getEngine() const { return engine; }

    // ---- Messages ----
    // Message kinds.
    enum : int32_t {
        msgBoxInformation = 1,
        msgBoxError = 2,
        msgBoxWarning = 4,
        msgWarning = 8,
        msgError = 16,
        msgComment = 32,
        msgMessage = 64,
        msgBoxQuestion = 128,
        msgNone = 256,
    };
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

    // The helpers: (flags, message id, [kind,] category, text, location or none).
    int32_t addMessage(uint32_t flags, int32_t messageId, int32_t kind, int32_t category, const StrStoreBase &text,
                       const LocStore *location);
    int32_t addMessage2(uint32_t flags, int32_t messageId, int32_t kind, int32_t category, const StrStoreBase &text,
                        const LocStore *location)
    {
        return addMessage(flags, messageId, kind, category, text, location);
    }
    int32_t addMessageWcs(uint32_t flags, int32_t messageId, int32_t kind, int32_t category, const wchar_t *text,
                          const LocStore *location);
    int32_t addMessageCatStr(uint32_t flags, int32_t messageId, int32_t kind, const StrStoreBase *category,
                             const StrStoreBase &text, const LocStore *location);
    int32_t addMessageCatWcs(uint32_t flags, int32_t messageId, int32_t kind, const wchar_t *category,
                             const StrStoreBase &text, const LocStore *location = nullptr);
    int32_t addMessageCatVar(uint32_t flags, int32_t messageId, int32_t kind, const VarStore *category,
                             const StrStoreBase &text, const LocStore *location);
    int32_t addErrorEx(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                       const LocStore *location)
    {
        return addMessage(flags, messageId, msgError, category, text, location);
    }
    int32_t addError(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                     const LocStore *location)
    {
        return addMessage(flags, messageId, msgError, category, text, location);
    }
    int32_t addErrorW(uint32_t flags, int32_t messageId, int32_t category, const wchar_t *text,
                      const LocStore *location)
    {
        return addMessageWcs(flags, messageId, msgError, category, text, location);
    }
    int32_t addErrorVar(uint32_t flags, int32_t messageId, int32_t category, const VarStore &text,
                        const LocStore *location);
    int32_t addErrorCatVar(uint32_t flags, int32_t messageId, const VarStore *category, const StrStoreBase &text,
                           const LocStore *location)
    {
        return addMessageCatVar(flags, messageId, msgError, category, text, location);
    }
    int32_t addWarningEx(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                         const LocStore *location)
    {
        return addMessage(flags, messageId, msgWarning, category, text, location);
    }
    int32_t addWarning(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                       const LocStore *location)
    {
        return addMessage(flags, messageId, msgWarning, category, text, location);
    }
    int32_t addMessageFlags8(uint32_t flags, int32_t messageId, int32_t category, const wchar_t *text,
                             const LocStore *location)
    {
        return addMessageWcs(flags, messageId, msgWarning, category, text, location);
    }
    int32_t addInfoEx(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                      const LocStore *location)
    {
        return addMessage(flags, messageId, msgMessage, category, text, location);
    }
    int32_t addInfo(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                    const LocStore *location)
    {
        return addMessage(flags, messageId, msgMessage, category, text, location);
    }
    int32_t addComment(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                       const LocStore *location)
    {
        return addMessage(flags, messageId, msgComment, category, text, location);
    }
    int32_t addCommentEx(uint32_t flags, int32_t messageId, int32_t category, const StrStoreBase &text,
                         const LocStore *location)
    {
        return addMessage(flags, messageId, msgComment, category, text, location);
    }
    int32_t addWarningWcs(uint32_t flags, int32_t messageId, int32_t category, const wchar_t *text,
                          const LocStore *location = nullptr)
    {
        return addMessage(flags, messageId, msgWarning, category, StrStore(text != nullptr ? text : L""), location);
    }

    // ---- Once-per-document counters ----
    // Adds 1 (or n) to the integer variable of the name, made 0 first when undefined, a string
    // or an array, and answers the new value; any other value throws "2012051701".
    int64_t incrementMsgCount(const wchar_t *name) { return addToIntVariable(name, 1); }
    int64_t incrementMsgCountByStr(const StrStoreBase &name) { return addToIntVariableByStr(name, 1); }
    // The same for a name written in the code, its look-up slot worked out when it is built.
    int64_t incrementMsgCount(const SymbolName &name) { return variables.addToInt(name, 1); }
    int64_t addToIntVariable(const SymbolName &name, int64_t n) { return variables.addToInt(name, n); }
    int64_t addToIntVariable(const wchar_t *name, int64_t n);
    int64_t addToIntVariableByStr(const StrStoreBase &name, int64_t n);

    // ---- Message categories ----
    // The display text of message category n (0: empty), renamed by the rule variable of its
    // word; 23 and 29 follow the WCAG 2 options of the engine (without one: "WCAG 2.0" and
    // "General Accessibility").
    StrStore &getMessageCategoryName(StrStore &out, int32_t n);
    // The same with the variables and engine given (the engine's own names of categories).
    static StrStore &messageCategoryText(StrStore &out, int32_t n, SymbolValueStore &variables,
                                         const ValEngine *engine);
    // The program flag by number of the run's configuration; true without one.
    bool isProgramFlag(uint32_t number) const;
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
    // The place a message of the kind gets when its program names none.
    void getDefaultMessageLocation(LocStore &out, int32_t kind) const;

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
    // A statement that isLoneCallAt (EvaluatorSteps.h) says is one built-in call and ';'.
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
    int callUserFunctionNamed(VarStore &result, std::wstring_view name, int64_t start, int flags);
    // The fault becomes the run's error (internalFaultError); running out of memory is rethrown.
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

// One evaluation level for the time of a scope; ok() is false when the limit was reached.
class NestingLevel {
public:
    NestingLevel(InterpreterW &interpreter, ZrProgramStore &view)
        : interpreter(interpreter), entered(interpreter.enterLevel(view))
    {}
    ~NestingLevel()
    {
        if (entered)
            interpreter.leaveLevel();
    }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;
    bool ok() const { return entered; }

private:
    InterpreterW &interpreter;
    bool entered;
};

// Template values of the template tool: string literals and FileContents() terms joined by
// '+', read straight from the text with the rule-language lexer.
void evaluateStringExpression(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status);
void evaluateStringTerm(StrStore &result, InterpreterW &interpreter, StrStoreEx &text, ErrorStore &status);
