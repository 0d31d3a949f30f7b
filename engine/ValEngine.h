#pragma once
// The validation engine of one run: it checks one document of one job against a private copy
// of the job's configuration and leaves its messages and report in the result. The run of a
// job creates it, calls Initialize, validate and afterRun, and the result owns it from then
// on, so that the report can still be written on request.
//
// This header is the class alone: its life cycle, the option tests, the run's state by group
// and the members that read the run's private working state. What an area (engine/html,
// engine/tags, engine/chars, the messages, the report ...) offers the others is a free
// function of the area's header, taking the engine first; what one file needs alone is
// file-local there. The areas' records and states are in their own headers
// (engine/EngineMessageRecords.h; HtmlRunState, TagRuleState, CharacterRuleState, LinkState,
// ReferenceState, VendorNameTable), which a file includes when it reads them.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "api/RunContext.h"
#include "config/TagStore.h"  // complete where tagList's sizing constructor is instantiated
#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/IntStore.h"
#include "core/LocStore.h"
#include "core/OptionWords.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "engine/LinksTable.h"
#include "rules/lang/VarStore.h"

class AddLinkArgsClass;
class CfgStore;
struct CharacterRuleState;
struct ElementPlacementPlan;
struct HtmlRunState;
struct InterpreterMessageArgs;
struct LinkState;
struct ReferenceAttribute;
struct ReferenceState;
class StrStoreEx;
struct TagRuleState;
class VendorNameTable;
class ConfigClass;
class FileStore;
class InterpreterW;
class MessageClass;
class MsgStore;
class NestedDocument;
class StructureStore;
class StyleChecker;
class StyleObject;
class SymbolValueStore;
struct EngineRequest;
struct TagAttributeCache;
class TagClass;
class TagDis;
class TagDisAtt;
struct ZEQBatchRecord;

class ScriptScanner;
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

    // Bit-word identifiers from kFlagValidator on whose places a run keeps (to kFlagSecurity).
    static constexpr uint32_t kOptionWordSlots = 48;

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

    // Bits of run().flags, the run-state word.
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
    void copySettings(const RunContext &context) { runArea.context = context; }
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
    // True when any of the bits is set; the bits' type names the word (core/OptionWords.h).
    template <OptionBits Bits>
    bool isOptionSet(Bits bits) const
    {
        return isOptionSet(optionWord(bits), optionMask(bits));
    }
    // By value identifier and mask: through ZEQGetFlag on the run's configuration handle. The
    // program flags by number (1007) are read this way, the number standing for the mask.
    // Asked hundreds of thousands of times a page, so a bit word the run's copy holds is read
    // here through its place, found once when the run is set up; the rest asks in full.
    bool isOptionSet(int32_t id, uint32_t mask) const
    {
        const uint32_t slot = static_cast<uint32_t>(id - kFlagValidator);
        if (slot < kOptionWordSlots) {
            if (const uint32_t *word = runArea.optionWords[slot])
                return (*word & mask) != 0;
        }
        return isOptionSetAsked(id, mask);
    }
    // The full question: identifiers without a kept place, and runs without a configuration.
    bool isOptionSetAsked(int32_t id, uint32_t mask) const;
    // Changes an option for this run only.
    template <OptionBits Bits>
    void setRunOption(Bits bits, bool on)
    {
        setRunOption(optionWord(bits), optionMask(bits), on);
    }
    void setRunOption(int32_t id, uint32_t mask, bool on);

    const RunContext &getJobContext() const { return runArea.context; }
    int64_t getRunConfigHandle() const { return runArea.configHandle; }
    ConfigClass *getRunConfig() const { return runArea.config; }
    CfgStore *getCfgStore() const { return runArea.cfg; }
    InterpreterW *getInterpreter() const { return interpreter.get(); }
    TagClass *getCurrentTag() const { return tagCursorArea.tag.get(); }
    // Null when no CSS checker is installed.
    StyleChecker *getStyleChecker() const { return runArea.styleChecker; }
    bool isInitialized() const { return initialized != 0; }
    bool isAborted() const { return (runArea.flags & runAborted) != 0; }
    void setAbortFlag() { runArea.flags |= runAborted; }

    // ======== Members that read the run's private working state ========
    // Everything else an area offers is a free function of its header (engine/EngineRun.h,
    // EngineMessages.h, MessageNotes.h, EngineEvents.h, EngineOptionTests.h, EngineReport.h,
    // DocumentSummary.h, ServerCode.h, EngineServices.h, RuleKeywords.h, html/HtmlRun.h,
    // tags/TagRules.h, chars/CharacterRules.h, links/Links.h, refs/References.h,
    // nested/NestedDocuments.h, json/TextDocuments.h) taking the engine as its first argument.

    // Makes the message store ask the engine that runs (each store knows its engine).
    static void installEngineLink();

    // ---- Report output (engine/ValEngineReport.cpp) ----
    class SourceLineCursor;
    void writeReport();
    void writeMessages();
    void writeReportValue(const wchar_t *key, const wchar_t *value, bool quoteValue, bool addComma);

    // ---- Link passes (engine/links/ValEngineLinkPasses.cpp) ----
    // 0, -2 a stored error of the result, -4 a tag failed.
    int go_LinkOrSpellCheckHTML(int mode);

    // ---- Rule-language events (engine/ValEngineEvents.cpp) ----
    // Events raised often look their function up once per run (slots 0 to 5 of the run's
    // cache): the index of its first definition, -1 when none exists, which skips the event
    // for the rest of the run without another look-up.
    int64_t cachedEventIndex(int slot, const wchar_t *name);
    void raiseCachedEvent(int slot, const wchar_t *name, int flags);

    // ---- The HTML run (engine/html) ----
    bool processToken(bool &stop);
    void runTextEvents();

    // ---- Start tags and attributes (engine/tags) ----
    void validateStartTag();
    void runAttributePrograms();
    // The programs and events of the value definitions matched for the current attribute.
    void runAttributeValuePrograms();
    void matchAttributes();
    // Whether one attribute definition accepts the entry's value; the verdict and the notes
    // stay on the entry for the report pass.
    void checkAttributeValue(TagDisAtt &entry, uint64_t index, const TagStore &definition);
    // A value checked as the value of a CSS property by the CSS checker (tags/ValEngineAttributeCssValues.cpp).
    bool checkAttributeCssValue(TagDisAtt &entry, const wchar_t *property, TagStore *valueDefinition);

    // ======== Records the areas' functions share ========
    // The arguments of one engine message (engine/EngineMessageRecords.h).
    class printErrorArgsClass;
    // Changes the event stage for a scope (engine/EngineMessageRecords.h).
    class EventStageSaver;
    // A message offered to an event function (engine/EngineMessageRecords.h).
    struct MessageEvent;
    // What sees every event as it is raised (setEventObserver of engine/EngineEvents.h).
    using EventObserver = void (*)(ValEngine &engine, const wchar_t *name, int64_t index, int flags);
    // The tag parser's state while it reads one item of a tag.
    struct TagItemState {
        int context = 0;
        int mode = 0;
        int32_t itemQuote = 0;  // 0 unquoted, 1 single, 2 double
        bool spaceSeen = false;
        bool endReached = false;
        bool valueFollows = false;
    };
    class ImpliedTagRecord;

private:
    // The areas' states, made with the engine (ValEngine.cpp) and named by the references below.
    struct AreaStates;
    std::unique_ptr<AreaStates> areaStates;
    HtmlRunState &htmlState;
    TagRuleState &tagState;
    CharacterRuleState &characterState;
    LinkState &linkState;
    ReferenceState &referenceState;
    VendorNameTable &vendorNames;

public:
    // The areas' states: the HTML run (engine/html), the tag rules (engine/tags), the
    // character rules (engine/chars), the links (engine/links), the ID and map references
    // (engine/refs) and the vendor names. Like the areas' own functions, they are state of the
    // run that const questions may fill in on first use.
    HtmlRunState &htmlRun() const { return htmlState; }
    TagRuleState &tagRules() const { return tagState; }
    CharacterRuleState &charRules() const { return characterState; }
    LinkState &linkRows() const { return linkState; }
    ReferenceState &referenceChecks() const { return referenceState; }
    VendorNameTable &vendorNameTable() const { return vendorNames; }
    std::unique_ptr<PointerArrayManagerT<NestedDocument>> nestedDocuments;
    // ======== The run's state by group (in construction order) ========
    // Each group is one struct, reached through its accessor. The interpreter is private:
    // other files reach it through getInterpreter().

    // The run's context: its job, configuration, checker and kind, and the run-state words.
    struct RunState {
        RunContext context;
        ConfigClass *config = nullptr;
        int64_t configHandle = -1;
        CfgStore *cfg = nullptr;  // the job configuration's database
        ZrNodeClass *msgIdConfig = nullptr;
        std::unique_ptr<PointerArrayManagerT<StrStore>> linkCheckTagNames;  // absent: every tag
        StyleChecker *styleChecker = nullptr;                               // owned; made through the style link
        int32_t documentKind = kindNotSet;
        uint32_t flags = 0;  // RunFlag bits
        uint32_t modeFlags = 0;
        uint8_t hasResponseHeaders = 0;
        int32_t securePage = -1;  // -1 not yet known
        uint32_t summaryFlags = 0;
        int32_t svgPresentationChecks = 0;  // style checks of SVG presentation attributes running
        // Where the run configuration's bit words lie, by identifier from kFlagValidator on; null
        // where the word depends on the mask or there is no run configuration.
        const uint32_t *optionWords[kOptionWordSlots] = {};
    };
    RunState &run() { return runArea; }
    const RunState &run() const { return runArea; }

    // Where the run is: the current place, the token's, the scanner's slots (HtmlRunState names
    // them) and where the rule values last found the element's text.
    struct PlaceState {
        LocStore current;
        LocStore token;
        std::unique_ptr<LocStore> tokenSlots[4];  // CDATA and token locations of the scanner
        // Where getValueString(13/30/32/33) or getValueInt(23/41) last found the element's text.
        LocStore elementText;
    };
    PlaceState &places() { return placeArea; }
    const PlaceState &places() const { return placeArea; }

    // The tag being checked and the attribute entry the running attribute rule is about.
    struct TagCursor {
        std::unique_ptr<TagClass> tag;
        int64_t entryIndex = -1;
    };
    TagCursor &tagCursor() { return tagCursorArea; }
    const TagCursor &tagCursor() const { return tagCursorArea; }

    // The rule language's state of the run: numbered lists, texts and places of the rule
    // values, the event stage and its cached look-ups, and the links table.
    struct RuleState {
        // setValueString 1 replaces the text slot; 12 adds to the names counted by
        // getValueInt(37) and listed by getValueString(26) (checks/builtins/ValueStrings.cpp).
        StrStore textSlot;
        StringArrayStore names;
        IntStore numberLists[2];
        LocStore locations[2];
        int32_t eventPhase = 0;
        int32_t messageEventGuard = 0;
        int64_t cachedEventIndexes[8] = {-2, -2, -2, -2, -2, -2, -2, -2};
        LinksTable linksTable;
    };
    enum : int { cachedOnMessageAdded = 0, cachedOnCssInvalidValue = 1 };  // slots of cachedEventIndexes
    RuleState &rules() { return ruleArea; }
    const RuleState &rules() const { return ruleArea; }

    // The DOCTYPE and the modes it sets.
    struct DocTypeState {
        uint32_t flags = 0x400;  // 0x400: no DOCTYPE seen
        uint32_t standaloneRoot = 0;
        StrStore text;
        uint8_t html5Rules = 1;
        uint8_t polyglotMode = 0;
        uint8_t xmlMode = 0;
    };
    DocTypeState &docType() { return docTypeArea; }
    const DocTypeState &docType() const { return docTypeArea; }

    // What the run counted and noted in the document so far.
    struct DocumentFindings {
        int64_t lastMessage94Line = 0;
        uint8_t serverCodeMarkerSwitch = 1;
        int64_t serverCodeCount = 0;
        // Access keys used so far, by their upper-cased code point (1..255); the access-key
        // check counts into it, getValueString(28/29) lists from it.
        uint32_t accessKeyUses[256] = {};
        int64_t conditionalCommentCounts[2] = {0, 0};
        std::unique_ptr<LocStore> conditionalCommentLoc;
    };
    DocumentFindings &findings() { return findingsArea; }
    const DocumentFindings &findings() const { return findingsArea; }

    // The texts the message builders work in.
    struct MessageTexts {
        StrStore text;               // text buffer of the builders
        mutable StrStore ruleValue;  // the text ruleValueString answers
        StrStore interpreterError;   // the interpreter's error text of a failed program
    };
    MessageTexts &messageTexts() { return messageArea; }
    const MessageTexts &messageTexts() const { return messageArea; }

private:
    RunState runArea;
    PlaceState placeArea;
    std::unique_ptr<InterpreterW> interpreter;
    TagCursor tagCursorArea;
    RuleState ruleArea;
    DocTypeState docTypeArea;
    DocumentFindings findingsArea;
    MessageTexts messageArea;

private:
    // The run's own working state, which only the engine's members touch.
    ErrorStore errorStatus;
    PointerArrayManagerT<TagStore> tagList{false, 256};
    StrStore scratchText;                     // one line of the report being written
    ZrProgramStore *programCursor = nullptr;  // the configuration's program in slot 7
    uint8_t jsonOutput = 0;
    IntStore savedUsedIds;
    PointerArrayManagerT<TagStore> tagList2{false, 256};
    uint8_t initialized = 0;
    // Cached user-function look-ups: -2 not looked up yet, -1 not defined, else the index.
    struct CachedEvent {
        StrStore name;
        int64_t index = -2;
        int64_t count = 0;
    };
    CachedEvent cachedEvents[6];
};
