#pragma once
// The validation engine of one run: it checks one document of one job against a private copy
// of the job's configuration and leaves its messages and report in the result. The run of a
// job creates it, calls Initialize, validate and afterRun, and the result owns it from then
// on, so that the report can still be written on request.
//
// The engine's areas (life cycle and dispatch, report, events and messages; the HTML run in
// engine/html; the tag and attribute rules in engine/tags) each declare here, in a marked
// block, only the members that other areas or the rule built-ins call, and define them in
// ValEngine<Area>.cpp files. An area keeps its state in one struct member (html, tags) and its
// inner helpers file-local.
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
#include "engine/LinksTable.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "rules/lang/VarStore.h"

class CfgStore;
class ConfigClass;
class FileStore;
class InterpreterW;
class MessageClass;
class MsgStore;
class StructureStore;
class StyleChecker;
class StyleObject;
class SymbolValueStore;
struct EngineRequest;
class TagClass;
class TagDis;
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
    // Valid custom element names count as custom elements (bit 0x40000 of validatorflags2).
    bool isCustomElementsChecking() const;

    // The message store of the run's result; null without one.
    MsgStore *messageStore() const;
    // Makes the message store ask the engine that runs (each store knows its engine).
    static void installEngineLink();
    // The message entry of the interpreter (InterpreterW::addMessage) for a run's engine.
    static int32_t addInterpreterMessage(InterpreterW &interpreter, uint32_t flags, int32_t messageId,
                                         int32_t kind, int32_t category, const StrStore &text,
                                         const LocStore *location);
    static int64_t answerEngineQuestion(EngineRequest &request);
    // The index of the user function of that name, -1 when none is defined.
    int64_t findUserFunction(const wchar_t *name) const;
    const RunContext &getJobContext() const { return jobContext; }
    int64_t getRunConfigHandle() const { return runConfigHandle; }
    ConfigClass *getRunConfig() const { return runConfig; }
    CfgStore *getCfgStore() const { return cfgStore; }
    InterpreterW *getInterpreter() const { return interpreter.get(); }
    TagClass *getCurrentTag() const { return currentTag.get(); }
    // Null when no CSS checker is installed.
    StyleChecker *getStyleChecker() const { return styleChecker; }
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
    int go_LinkOrSpellCheckHTML(int mode);
    void collectTextLinkList();
    void collectLinksInText(int mode);
    void checkCacheManifest();
    void checkRobotsTxt();
    void validateJavaScriptDocument();

    // ======== Messages: tables, routing, helpers and rule-language events ========
    // Defined in engine/ValEngineMessage*.cpp and engine/ValEngineEvents.cpp. Checkers name a
    // message by number and arguments; the texts come from the message tables (MessageTable).

    // The arguments of one engine message. The texts default to "", never null; a message still
    // held when the record dies (a builder was interrupted) is freed with it.
    class printErrorArgsClass {
    public:
        explicit printErrorArgsClass(int32_t number) : msgnum(number) {}
        ~printErrorArgsClass();
        printErrorArgsClass(const printErrorArgsClass &) = delete;
        printErrorArgsClass &operator=(const printErrorArgsClass &) = delete;

        int32_t msgnum;
        int32_t int1 = 0;
        int32_t int2 = 0;
        int32_t flags = 0;                  // 0x1: the invalid part of a CSS value is extra text
        const LocStore *location = nullptr;  // null: the engine's current location
        const wchar_t *text1 = L"";
        const wchar_t *text2 = L"";
        const wchar_t *text3 = L"";
        StyleObject *style = nullptr;
        MessageClass *message = nullptr;     // owned until the store takes it
        TagDisAtt *attribute = nullptr;
    };

    // ---- Entry points: pack the arguments and call a text builder ----
    void printErrorArgs(int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                        const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0,
                        const wchar_t *text3 = L"");
    void printErrorArgs2(int32_t msgnum, StyleObject *style, const LocStore *location,
                         const wchar_t *text1 = L"", const wchar_t *text2 = L"", int32_t int1 = 0,
                         int32_t int2 = 0, const wchar_t *text3 = L"");
    void printMessageArgs(int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                          const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0,
                          const wchar_t *text3 = L"");
    void printError_Text(int32_t msgnum, const wchar_t *text1, const wchar_t *text2, int32_t int1,
                         int32_t int2, LocStore location, const wchar_t *text3 = L"");
    void printError_Str(int32_t msgnum, const StrStore &text1, const wchar_t *text2, int32_t int1,
                        int32_t int2, LocStore location, const wchar_t *text3 = L"");
    void printError_Loc(int32_t msgnum, const LocStore *location, const wchar_t *text1,
                        const StrStore &text2, int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printError_Loc2(int32_t msgnum, const LocStore *location, const wchar_t *text1,
                         const StrStore &text2, int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printErrorWithTexts(int32_t msgnum, const StrStore &text1, const StrStore &text2, int32_t int1,
                             int32_t int2, LocStore location, const wchar_t *text3 = L"");
    void printStyleError(int32_t msgnum, StyleObject *style, const wchar_t *text1, const wchar_t *text2,
                         int32_t int1, LocStore location, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printStyleError_Str(int32_t msgnum, StyleObject *style, const StrStore &text1, const StrStore &text2,
                             int32_t int1, LocStore location, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printMessage_Loc(int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                          const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0,
                          const wchar_t *text3 = L"");

    // ---- Text builders ----
    // The error table: one error per number (an unknown number gives an internal-error text).
    void printError(printErrorArgsClass &a);
    // Attribute, case and CSS shorthand messages; each row chooses its own type.
    void printMessage(printErrorArgsClass &a);
    // A comment that explains a fixed problem once per document; 226 and 232 carry the
    // caller's text and id instead.
    void addInfoMessage(int32_t number, const wchar_t *text = nullptr, int32_t msgId = -1);
    // Named counters of the rule language: add 1 and answer the new value.
    int64_t addInfoText(const wchar_t *name);
    int64_t addInfoStr(const StrStore &name);

    // ---- Routing ----
    // The job is a document nested in another one.
    bool isNestedJob() const;
    bool isMessageAllowedInKind(const printErrorArgsClass &a) const;
    void fillRecordAsError(printErrorArgsClass &a);
    void fillRecordAsWarning(printErrorArgsClass &a);
    void fillRecordAsMessage(printErrorArgsClass &a);
    void fillAsError(const LocStore *location, MessageClass *message);
    void fillAsWarning(const LocStore *location, MessageClass *message);
    void fillAsMessage(const LocStore *location, MessageClass *message);
    // Appends a table text to the message text buffer with the record's arguments (the
    // configuration names of int1 looked up when the text quotes one); asWord appends it as a
    // word.
    void appendTableText(const wchar_t *templateText, const printErrorArgsClass &a, bool asWord = false);
    // The last step of a builder: category text, engine code and message id, then the store
    // takes the record.
    void storeBuiltMessage(printErrorArgsClass &a, int32_t category, int32_t msgId);
    // A value string of the rule language's engine strings; empty until the interpreter gives
    // them.
    const wchar_t *ruleValueString(int32_t number) const;
    // The display name of a message category: the rule variable named by its word when that
    // holds text, else the built-in text; 0 gives an empty text.
    StrStore &messageCategoryName(StrStore &out, int32_t category);

    // ---- Reference sentences, WCAG notes, limited notes ----
    bool showMoreInfoLinks() const;
    // WCAG 2 checking is on and its parsing criterion applies (not under WCAG 2.2).
    bool isWcagParsingNoteWanted() const;
    StrStore &appendMoreInfo(StrStore &text, const wchar_t *link, int force = 0);
    StrStore &appendMoreInfo_Str(StrStore &text, const StrStore &link, int force = 0);
    StrStore &appendMoreInfo2(StrStore &text, const wchar_t *link1, const wchar_t *link2, int force = 0);
    StrStore &appendVocabularyLink(StrStore &text, const wchar_t *typeName, int force = 0);
    StrStore &appendIfMoreInfo(StrStore &text, const wchar_t *sentence);
    void addWcagParsingNote(const wchar_t *details, const LocStore *location);
    void addWcagCssNote(const MessageClass &message);
    void noteMathmlUnitlessLength(const TagDisAtt &attribute);
    // Form bit 0x1: "<?=", otherwise "<?".
    void notePhpShortTag(uint32_t form);
    // Form bit 0x1: the digits follow the decimal point.
    void noteTooManyDigits(int32_t limit, int64_t digits, int32_t msgId, const LocStore *location, uint32_t form);
    // The browser-support note for a feature (supportNote* kinds of vocab/SupportNotes.h), while
    // reference links are shown.
    StrStore &appendSupportNote(StrStore &text, const wchar_t *featureName, uint32_t kind);
    StrStore &appendCaniuseNote(StrStore &text, const wchar_t *featureKey, uint32_t kind);

    // ---- Document refusal and small services ----
    // True when it refused a document that looks like HTML but came with another media type.
    bool abortForNonHtmlMediaType(const StrStore &mediaType);
    void abortWithError(int32_t msgId, const StrStore &text, const LocStore *location);
    void setAbortFlag() { runFlags |= runAborted; }
    int64_t linesChecked() const;
    bool isHttpsPageTest();
    bool isMinimizedAttributeForm(const TagDisAtt &attribute) const;
    // The current element is inside math or svg.
    bool isInForeignContent() const;
    // "(which was started in line N) " for the nearest open element of that name, else empty.
    StrStore &appendStartedInLine(StrStore &text, const wchar_t *elementName);
    // "(with class=\"...\", id=\"...\") " for the node's attributes chosen by selection: 0x1
    // class, 0x10 for, 0x2 id, 0x4 all three.
    StrStore &describeElementAttributes(StrStore &text, const ZrNodeClass *node, uint32_t selection);
    StrStore &appendAttributeValueText(StrStore &text, const ZrNodeClass *node, const wchar_t *attribute);
    void noOperation() {}
    static int32_t derivedMessageId(int32_t msgId);

    // ---- Option and state tests ----
    bool isOutputFlag0x800() const;
    bool isFeatureNote1() const { return isOutputFlag0x800(); }
    bool isFeatureNote2() const { return isOutputFlag0x800(); }
    bool isFeatureNote3() const { return isOutputFlag0x800(); }
    bool isFeatureNote4() const { return isOutputFlag0x800(); }
    bool isFeatureNote5() const { return isOutputFlag0x800(); }
    bool isFeatureNoteAsync() const { return isOutputFlag0x800(); }
    bool isFeatureNoteDecoding() const { return isOutputFlag0x800(); }
    bool isFeatureNoteSlot() const { return isOutputFlag0x800(); }
    bool isFeatureNoteStep() const { return isOutputFlag0x800(); }
    bool isFeatureNoteInert() const { return isOutputFlag0x800(); }
    bool isNfcCheck() const;
    bool isStrictAmpersand() const;
    bool isCheckingSvgPresentationAttribute() const { return svgPresentationChecks != 0; }
    bool isMivaDocument() const { return (runFlags & runMivaScript) != 0; }
    bool alwaysFalseFeature() const { return false; }

    // ---- Rule-language events ----
    // Raises the named user function; flags as InterpreterW::callUserFunction, and 0x4 runs it
    // in the interpreter mode of the current event phase. An error inside becomes message 460.
    void raiseEvent(const wchar_t *name, int64_t index, int flags);
    void runEventFunction(const StrStore &name, int64_t index, int flags);
    // Turns the interpreter's error status into message 460 naming the event or program.
    void reportInterpreterError(const wchar_t *name);
    // The event stage says what the engine is doing; events raised with flag 0x4 run in the
    // program type it chooses (1 start of validation: 8, 2 and 9 tags: 1, 3 end tags: 16,
    // 4 attributes: 32, 5 attribute values: 1024, 6 end of document: 2, 7 and 8: 2048).
    int32_t getEventStage() const { return eventPhase; }
    void setEventStage(int32_t stage) { eventPhase = stage; }
    // Changes the stage for a scope and puts the old one back however the scope is left.
    class EventStageSaver {
    public:
        EventStageSaver(ValEngine &engine, int32_t stage) : engine(engine), saved(engine.eventPhase)
        {
            engine.eventPhase = stage;
        }
        explicit EventStageSaver(ValEngine &engine) : engine(engine), saved(engine.eventPhase) {}
        ~EventStageSaver() { engine.eventPhase = saved; }
        EventStageSaver(const EventStageSaver &) = delete;
        EventStageSaver &operator=(const EventStageSaver &) = delete;

    private:
        ValEngine &engine;
        int32_t saved;
    };
    // Events raised often look their function up once per run (slots 0 to 5 of the run's
    // cache): the index of its first definition, -1 when none exists, which skips the event
    // for the rest of the run without another look-up.
    int64_t cachedEventIndex(int slot, const wchar_t *name);
    void raiseCachedEvent(int slot, const wchar_t *name, int flags);
    // The message-event protocol: the engine offers a message to an event function through
    // rule variables named prefix + "_element" (or the subject given), "_msgtext",
    // "_msgtextprepend", "_msgtextappend", "_msgcat", "_msgflags", "_msgid" and "_msgtype".
    // The function may rewrite them; bit 0 of the flags read back decides whether the message
    // is issued. An error in the function becomes message 460.
    struct MessageEvent {
        const wchar_t *prefix = nullptr;   // "oiem", "ouem", "ouam" ...
        const wchar_t *event = nullptr;    // the event function's name
        const wchar_t *subjectKey = L"_element";
        StrStore subject;                  // the element or attribute name
        StrStore text, prepend, append;
        VarStore category;                 // a name or a number; empty by default
        int64_t flags = 1, id = -1, type = 16;
    };
    // Sets the variables, runs the event and reads them back into the record; true when the
    // message is to be issued.
    bool runMessageEvent(MessageEvent &message);
    // Message 308: the start-of-validation program failed with that text.
    void reportStartProgramError(const StrStore &errorText);
    // What the message store asks about events, category names and stored messages.
    int64_t answerMessageQuestion(EngineRequest &request);
    // The message store's call after it inserted a message: publishes it as "oma_message" and
    // raises "onMessageAdded".
    void onMessageAdded_Aux(MessageClass &message);
    // The rule language's variables of this run (counters, event variables, the links table).
    SymbolValueStore &ruleVariables();
    // Lets tests see every event as it is raised (after the interpreter's call, with the event
    // variables still set); null removes it. Returns the previous observer.
    using EventObserver = void (*)(ValEngine &engine, const wchar_t *name, int64_t index, int flags);
    static EventObserver setEventObserver(EventObserver observer);

    // Message area members.
    StrStore messageText;                // text buffer of the builders
    int32_t svgPresentationChecks = 0;   // style checks of SVG presentation attributes running
    LinksTable linksTable;

    // ======== End-of-document summary (engine/ValEngineSummary.cpp) ========
    // Once per run, at the end of every checker. Options: 0x1 the limit errors carry no
    // location, 0x2 run the configuration's end program, 0x4 no "Congratulations" comment,
    // 0x8 run the numbered check program 64 last.
    void endOfDocumentSummary(uint32_t options);
    void addDocumentNotes();
    void checkSkipLinks();
    void addCustomElementNote();
    void addConditionalCommentNotes();
    // The note on vendor-specific CSS names of rule value number (121 to 123).
    void addVendorCssNote(int32_t number, const wchar_t *one, const wchar_t *many, int32_t messageId,
                          int32_t errorId);
    void addCongratulations(int64_t warnings);
    // The rule language's numbered engine values the summary reads (62: accessibility with
    // WCAG 2 levels A and AA on).
    int64_t ruleValueInt(int32_t number) const;

    // ======== HTML scanner, tag parser, run driver and character data ========
    // Defined in engine/html (ValEngineScanner.cpp, ValEngineQuoteRecovery.cpp,
    // ValEngineTagParser.cpp, ValEngineHtmlRun.cpp, ValEngineCharacterData.cpp); what the run
    // hands to handlers that do not exist yet goes through the seams of
    // html/ValEngineMarkupSeams.cpp and tags/ValEngineTagRuleStandIns.cpp.

    // ---- Scanner ----
    // The next token in the current tag; false at the end of the document.
    bool getNextToken();
    bool scanToken();
    // Copies characters of the current line into the token with their places; a kind of 0 or
    // more also becomes the token's kind.
    void appendTokenRange(const wchar_t *from, const wchar_t *to, int32_t kind);
    void appendTokenLineRest(const wchar_t *from);
    // Quote recovery: what follows a position inside an open quoted string. 'out' receives
    // where the questioned value starts.
    bool isAttributeAhead(const wchar_t *from, const wchar_t *lineEnd, const wchar_t **out) const;
    bool isQuoteRecoveryAllowed() const;
    // 'second' gets bit 0x1 when the questioned value starts at a doubled quotation mark.
    bool isTagEndAhead(const wchar_t *greaterThan, const wchar_t **out, uint32_t *second) const;
    bool isServerCodeStart(const wchar_t *lessThan) const;
    // The same test over a located text (the tag parser's source).
    bool isAttributeAheadInText(const StrStoreEx &text, int64_t from) const;
    bool isConfiguredAttributeName(const wchar_t *name, size_t length) const;
    bool isConfiguredAttributeValue(const wchar_t *value, size_t length) const;
    bool isConfiguredElementName(const wchar_t *name, size_t length) const;

    // ---- Tag parser ----
    // Contexts: 0 start tag, 1 end tag, 2 XML declaration. Mode 0x1 reports and runs the
    // element rules; 0x2 is silent. Null when the tag had too many attributes.
    TagDis *parseTag(int context, int mode);
    void parseTagAux(int context, int mode);
    struct TagItemState {
        int context = 0;
        int mode = 0;
        int32_t itemQuote = 0;  // 0 unquoted, 1 single, 2 double
        bool spaceSeen = false;
        bool endReached = false;
        bool valueFollows = false;
    };
    void readTagItem(StrStoreEx &item, StrStoreEx &source, TagItemState &state, int nameMode);
    void detectSelfClosing(int mode);
    bool checkTagName(int mode);
    void checkSelfClosingElement();
    void reportQuotedAttributeName();
    // Completes a message about a named character reference in a polyglot document.
    void polyglotReferenceNote(StrStore &value, const wchar_t *reference);

    // ---- Run driver ----
    // 0, or -2 when a handler found a stored error of the result.
    int validateHtml();
    bool processToken(bool &stop);
    bool checkTagStart();
    void processTag(bool &stop);
    void validateNestedDocuments();
    void addServerCodeItem();
    // False once the message store reached a limit or the run was aborted.
    bool canContinue() const;
    void readHtmlRunOptions();
    // Adds to a document counter of the result.
    void addDocumentCounter(int index, int32_t amount = 1);
    StructureStore *structure() const;

    // ---- Character data, ignored content and the end of the document ----
    void processText();
    void runTextEvents();
    bool processIgnoredToken();
    void impliedBodyAtEnd();
    void checkUnclosedElements();
    void misplacedEndTagNote(StrStore &note, const ZrNodeClass *element);

    // ---- Seams: declarations, comments, processing instructions, server code ----
    int processDeclaration();
    // 1 the ignore start comment, 2 its end comment (both rewritten into tags), else 0.
    int convertIgnoreComment();
    void processXmlDeclaration();
    void processXmlPi();
    void notePhp(const wchar_t *afterQuestionMark, const wchar_t *lineEnd);
    void phpNote();
    void javaScriptNote();
    void collapseServerCodeMarkers();
    bool isServerCodeMarkerAt(const StrStoreEx &text, int64_t position) const;

    // ---- Stand-ins for the tag, attribute and element rules ----
    void validateStartTag();
    void validateEndTag(int mode);
    // The element rules run on a start tag's name: its definitions, its end-tag requirement,
    // the ignore-to-end-tag state.
    void checkElementPlacement();
    void addElementToOutline(bool implied);
    void impliedStartTag(const wchar_t *name, const StrStoreEx *cause, int reason);
    void impliedEndTag(const wchar_t *name, int reason);
    // A warning by note number; answers the store's answer, 0 when nothing was stored.
    int32_t printWarning(uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1 = L"",
                         const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0);
    // Checks the reference at '&' and answers where scanning resumes.
    const wchar_t *validateCharacterReference(const wchar_t *lineStart, const wchar_t *ampersand);
    void checkHtml5CodePoints();
    void checkHighAscii();
    void checkCodePoints128To159();
    bool isHtml5DocType() const;
    bool isHtml5OrNoDocType() const;
    bool isXmlSyntax() const;

    // The HTML run's state (engine/html) and the tag rules' state (engine/tags).
    HtmlRunState html;
    TagRuleState tags;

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
    StyleChecker *styleChecker = nullptr;      // owned; made through the style link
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
