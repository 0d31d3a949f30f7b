#pragma once
// The validation engine of one run: it checks one document of one job against a private copy
// of the job's configuration and leaves its messages and report in the result. The run of a
// job creates it, calls Initialize, validate and afterRun, and the result owns it from then
// on, so that the report can still be written on request.
//
// The engine's areas (life cycle and dispatch, report, events and messages, scanner, tag and
// attribute rules, ...) each declare their members in their own marked block below and define
// them in engine/ValEngine<Area>.cpp files.
#include <cstdint>
#include <memory>

#include "api/RunContext.h"
#include "config/TagStore.h"
#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/IntStore.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "css/StyleChecker.h"
#include "rules/VarStore.h"

class CfgStore;
class ConfigClass;
class FileStore;
class InterpreterW;
class MsgStore;
struct EngineRequest;
class TagClass;
class TagDisAtt;

class ValueLocationList;
class ZrNodeClass;
class ZrProgramStore;

class ValEngine {
public:
    // Thrown when a tag has more entries than a TagDis holds.
    class TooManyTagDis_Exception : public Exception {
    public:
        explicit TooManyTagDis_Exception(const wchar_t *text) : Exception(text) {}
        ~TooManyTagDis_Exception() override;
    };

    // Document kinds: the job types of the engine.
    enum DocumentKind : int32_t {
        kindNotSet = -1,
        kindHtml = 6,
        kindLinkCheck = 8,
        kindSpellCheck = 9,
        kindStyleSheet = 10,
        kindJavaScript = 14,
        kindLinkList = 15,
        kindTextWithLinks = 17,
        kindCacheManifest = 18,
        kindJson = 19,
        kindRobotsTxt = 20,
        kindJsonLines = 21,
        kindNdjson = 22,
    };

    // Bits of runFlags, the run-state word.
    enum RunFlag : uint32_t {
        runMessagesSuppressed = 0x1,
        runHtmlEndTagSeen = 0x2,
        runStructureTextWritten = 0x4,
        runReportWritten = 0x8,
        runTidyChecking = 0x10,
        runNotOwnDocumentType = 0x20,
        runNsgmlsChecking = 0x40,
        runValidator2Bit10 = 0x100,
        runPhpChecking = 0x200,
        runPhpCodeSeen = 0x400,
        runJavaScriptChecking = 0x800,
        runJavaScriptNoteDue = 0x1000,
        runSniffedAsXml = 0x2000,
        runAborted = 0x10000,
        runJavaScriptUnavailable = 0x80000,
        runJavaScriptChecked = 0x200000,
        runSummaryDone = 0x800000,
        runPhpNoteGiven = 0x1000000,
        runEndStarted = 0x10000000,
        runMivaScript = 0x20000000,
    };

    ValEngine();
    ValEngine(const ValEngine &) = delete;
    ValEngine &operator=(const ValEngine &) = delete;
    ~ValEngine();

    // ======== Life cycle ========
    void copySettings(const RunContext &context) { jobContext = context; }
    // Per-run set-up; only flag 1 does anything. 0, or -2 no result or configuration, -6 no
    // job, -1 the result's set-up failed, -5 no run configuration could be made.
    int Initialize(int flags);
    // The whole validation; an Exception never escapes but becomes an Error message.
    int validate();
    // Gives the configuration back the state the run changed.
    void afterRun();
    // The end of every branch of validateDocument: end events, repeat summaries, run time,
    // and the report when the job asks for it now.
    void writeResults();

    // ---- Option tests, always on the run's own copy of the configuration ----
    bool isOptionSet(int32_t id, uint32_t mask) const;
    // Changes an option for this run only.
    void setRunOption(int32_t id, uint32_t mask, bool on);

    // The message store of the run's result; null without one.
    MsgStore *messageStore() const;
    // Makes the message store ask the engine that runs (each store knows its engine).
    static void installEngineLink();
    static int64_t answerEngineQuestion(EngineRequest &request);
    // The index of the user function of that name, -1 when none is defined.
    int64_t findUserFunction(const wchar_t *name) const;
    const RunContext &getJobContext() const { return jobContext; }
    int64_t getRunConfigHandle() const { return runConfigHandle; }
    ConfigClass *getRunConfig() const { return runConfig; }
    CfgStore *getCfgStore() const { return cfgStore; }
    InterpreterW *getInterpreter() const { return interpreter.get(); }
    TagClass *getCurrentTag() const { return currentTag.get(); }
    StyleChecker &getStyleChecker() { return styleChecker; }
    bool isInitialized() const { return initialized != 0; }
    bool isAborted() const { return (runFlags & runAborted) != 0; }

    // ======== Document kind and dispatch ========
    // 0 completed, 1 refused, 2 aborted before the checker, the checker's answer for link and
    // spelling runs, a negative answer of the HTML run unchanged.
    int validateDocument();
    // 0 go on, 1 refused (the refusal has ended the run).
    int checkDocumentAcceptable();
    int refuseDocument();
    int checkMediaType(const StrStore &extension);
    void setDocumentKind(const StrStore &extension);
    void runStartValidation();
    void validateCss();
    // Flags: 0x1 a Warning, 0x4 a Comment, otherwise an Error; 0x2 column 1; 0x8 category 21.
    void addLineMessage(int64_t lineIndex, int32_t messageId, const wchar_t *text, uint32_t flags);
    // Documents that begin as XML go to another checker; marks the run and says so.
    void sniffXml();
    // The JSON checker of the kind (JSON, JSON Lines or NDJSON) over the job's document.
    void checkJsonDocument(int32_t kind);

    // ======== Report output ========
    class SourceLineCursor;
    void writeReport();
    void writeStructureText();
    void writeReportHeader();
    void writeStatistics();
    void writeMessages();
    void writeJsonMessages();
    void writeListLines();
    void writeReportValue(const wchar_t *key, const wchar_t *value, bool quoteValue, bool addComma);
    void writeReportNumber(const wchar_t *key, uint32_t value, bool addComma);
    void writeReportString(const wchar_t *key, const StrStore &value, bool quoteValue, bool addComma);
    bool printSourceLines(SourceLineCursor &cursor, int64_t first, int64_t last);
    bool isValidLineRange(int64_t first, int64_t last) const;
    static void writeDivider(StrStore &out);
    bool isMachineOutput() const;
    bool isCssDocument() const { return documentKind == kindStyleSheet; }
    bool isJsonFamilyDocument() const
    {
        return documentKind == kindJson || documentKind == kindJsonLines || documentKind == kindNdjson;
    }

    // ======== Services the tag records call ========
    // Shortens framework-prefixed attribute names, keeping the written one.
    void normaliseAttributeName(TagDisAtt &entry);
    // Resolves the character references of an attribute value; sets flag 0x1 when it held none.
    uint64_t resolveAttributeValue(const StrStoreEx &value, StrStore &resolved,
                                   ValueLocationList &locations, uint32_t &resultFlags);
    void resolveAttributeValueLenient(const StrStoreEx &value, StrStoreEx &out);

    // ======== Blocks of the other engine areas ========
    // Each area adds its declarations here, in a block headed by a comment that names it.

    // ---- Used by the run before their areas exist; ValEngineStandIns.cpp answers for them,
    // and each area takes its declarations into its own block when it defines them ----
    void applyRunOptions();
    void readContentTypeHeader();
    // Options: 0x1 limit messages without location, 0x2 the end program, 0x4 no
    // congratulations, 0x8 the numbered check programs.
    void endOfDocumentSummary(uint32_t options);
    int validateHtml();
    int go_LinkOrSpellCheckHTML(int mode);
    void collectTextLinkList();
    void collectLinksInText(int mode);
    void checkCacheManifest();
    void checkRobotsTxt();
    void validateJavaScriptDocument();
    void addInfoMessage(int32_t number, const wchar_t *text, int32_t messageId);
    bool abortForNonHtmlMediaType(const StrStore &mediaType);
    void raiseEvent(const wchar_t *name, int64_t functionIndex, int flags);
    // Engine messages 460 (an event function failed) and 308 (the start program failed).
    void reportInterpreterError(const wchar_t *functionName);
    void reportStartProgramError(const StrStore &errorText);

    // ======== End of the blocks of the other engine areas ========

private:
    void runValidation(int &answer);
    void callEndEvent(const wchar_t *name);

public:
    // ======== Members (in construction order) ========
    RunContext jobContext;
    ErrorStore errorStatus;
    PointerArrayManagerT<TagStore> tagList{false, 256};
    IntStore numberList;
    LocStore currentLoc;
    LocStore tokenLoc;
    LocStore scratchLoc;
    StrStore scratchText;
    VarStore scratchValue;
    ZrProgramStore *programCursor = nullptr;  // the configuration's program in slot 7
    std::unique_ptr<InterpreterW> interpreter;
    int64_t lastMessage94Line = 0;
    uint8_t jsonOutput = 0;
    uint8_t savedCacheSwitch = 1;
    IntStore savedUsedIds;
    ConfigClass *runConfig = nullptr;
    int64_t runConfigHandle = -1;
    CfgStore *cfgStore = nullptr;              // the job configuration's database
    ZrNodeClass *msgIdCfgSet = nullptr;
    StrStore scratchText2;
    std::unique_ptr<PointerArrayManagerT<StrStore>> stringList;
    ZrNodeClass *nodePointers[2] = {nullptr, nullptr};
    StrStore scratchText3;
    StyleChecker styleChecker{this};
    int32_t documentKind = kindNotSet;
    PointerArrayManagerT<TagStore> tagList2{false, 256};
    StrStore scratchText4{0, size_t{256}};
    int64_t currentEntryIndex = -1;
    int32_t ruleWords[2] = {-1, -1};
    uint8_t serverCodeMarkerSwitch = 1;
    uint32_t runFlags = 0;
    uint32_t modeFlags = 0;
    int32_t ruleWord3 = 0;
    IntStore numberLists[2];
    int32_t counters[256] = {};
    LocStore ruleLocations[2];
    uint8_t hasResponseHeaders = 0;
    uint8_t html5Rules = 1;
    PointerArrayManagerT<StrStoreEx> stringList2{true};
    std::unique_ptr<LocStore> tokenLocations[4];  // CDATA and token locations of the scanner
    std::unique_ptr<PointerArrayManagerT<IntStore>> numberListList;
    VarStore scratchValues[2];
    std::unique_ptr<TagClass> currentTag;
    int64_t serverCodeCount = 0;
    int32_t securePage = -1;                   // -1 not yet known
    uint32_t docTypeFlags = 0x400;             // 0x400: no DOCTYPE seen
    uint32_t standaloneRoot = 0;
    StrStore docTypeText;
    uint32_t summaryFlags = 0;
    int32_t eventPhase = 0;
    int32_t messageEventGuard = 0;
    // Cached user-function look-ups: -2 not looked up yet, -1 not defined, else the index.
    struct CachedEvent {
        StrStore name;
        int64_t index = -2;
        int64_t count = 0;
    };
    CachedEvent cachedEvents[6];
    enum : int { cachedOnMessageAdded = 0 };  // slots of cachedEventIndexes
    int64_t cachedEventIndexes[8] = {-2, -2, -2, -2, -2, -2, -2, -2};
    int64_t conditionalCommentCounts[2] = {0, 0};
    std::unique_ptr<LocStore> conditionalCommentLoc;
    StrStore interpreterErrorText;
    uint8_t initialized = 0;
    uint8_t polyglotMode = 0;
    uint8_t xmlMode = 0;
};
