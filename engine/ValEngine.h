#pragma once
// The validation engine of one run: it checks one document of one job against a private copy
// of the job's configuration and leaves its messages and report in the result. The run of a
// job creates it, calls Initialize, validate and afterRun, and the result owns it from then
// on, so that the report can still be written on request.
//
// The engine's areas (life cycle and dispatch, report, events and messages; the HTML run in
// engine/html; the tag and attribute rules in engine/tags) each declare here, in a marked
// block, only the members that other areas or the rule built-ins call, and define them in
// ValEngine<Area>.cpp files. An area keeps its state in one struct, reached through its
// accessor (htmlRun(), tagRules(), ...), and its inner helpers file-local.
//
// This header is the class alone: the areas' records and states are in their own headers
// (engine/EngineMessageRecords.h; HtmlRunState, TagRuleState, CharacterRuleState, LinkState,
// ReferenceState, VendorNameTable), which a file includes when it reads them. The run's own
// groups (run(), places(), tagCursor(), rules(), docType(), findings(), messageTexts()) hold
// only types named here and are defined at the end of the class.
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
    bool isOptionSet(int32_t id, uint32_t mask) const;
    // Changes an option for this run only.
    template <OptionBits Bits>
    void setRunOption(Bits bits, bool on)
    {
        setRunOption(optionWord(bits), optionMask(bits), on);
    }
    void setRunOption(int32_t id, uint32_t mask, bool on);
    // Valid custom element names count as custom elements (bit 0x40000 of validatorflags2).
    bool isCustomElementsChecking() const;

    // The message store of the run's result; null without one.
    MsgStore *messageStore() const;
    // Makes the message store ask the engine that runs (each store knows its engine).
    static void installEngineLink();
    // The message entry of the interpreter (InterpreterW::addMessageRecord) for a run's engine.
    static int32_t addInterpreterMessage(InterpreterW &interpreter, InterpreterMessageArgs &args);
    // A message event of the store runs (onMessageAdding, onMessageID_..., onMessageAdded).
    bool areMessageEventsRunning() const;
    // The same with a category given as its text (a category without a number).
    int32_t addMessageCategoryText(uint32_t flags, int32_t messageId, int32_t kind, const wchar_t *category,
                                   const StrStore &text, const LocStore *location);
    static int64_t answerEngineQuestion(EngineRequest &request);
    // The index of the user function of that name, -1 when none is defined.
    int64_t findUserFunction(const wchar_t *name) const;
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
    bool isCssDocument() const { return runArea.documentKind == kindStyleSheet; }
    bool isJsonFamilyDocument() const
    {
        return runArea.documentKind == kindJson || runArea.documentKind == kindJsonLines ||
               runArea.documentKind == kindNdjson;
    }

    // ======== Services the tag records call ========
    // Shortens framework-prefixed attribute names, keeping the written one.
    void normaliseAttributeName(TagDisAtt &entry);
    // Resolves the character references of an attribute value; sets flag 0x1 when it held none.
    uint64_t resolveAttributeValue(const StrStoreEx &value, StrStore &resolved, ValueLocationList &locations,
                                   uint32_t &resultFlags);
    void resolveAttributeValueLenient(const StrStoreEx &value, StrStoreEx &out);

    // ======== Blocks of the other engine areas ========
    // Each area adds its declarations here, in a block headed by a comment that names it.

    void validateJavaScriptDocument();
    // The external tools' options as run-state bits, and the response-header checks.
    void applyRunOptions();
    void readContentTypeHeader();
    // ---- Above: the JavaScript document (html/ValEngineProcessingInstructions.cpp) and the
    // run options (ValEngineDocType.cpp). Below: the link passes of link and spelling runs ----
    // The link-collecting passes (engine/links/ValEngineLinkPasses.cpp): 0, -2 a stored error
    // of the result, -4 a tag failed.
    int go_LinkOrSpellCheckHTML(int mode);
    void go_LinkOrSpellCheckHTMLAux();
    void collectTextLinkList();
    void collectLinksInText(int mode);

    // ======== Messages: tables, routing, helpers and rule-language events ========
    // Defined in engine/ValEngineMessage*.cpp and engine/ValEngineEvents.cpp. Checkers name a
    // message by number and arguments; the texts come from the message tables (MessageTable).

    // The arguments of one engine message (engine/EngineMessageRecords.h).
    class printErrorArgsClass;

    // ---- Entry points: pack the arguments and call a text builder ----
    void printErrorArgs(int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                        const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printErrorArgs2(int32_t msgnum, StyleObject *style, const LocStore *location, const wchar_t *text1 = L"",
                         const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printMessageArgs(int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                          const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printError_Text(int32_t msgnum, const wchar_t *text1, const wchar_t *text2, int32_t int1, int32_t int2,
                         LocStore location, const wchar_t *text3 = L"");
    void printError_Str(int32_t msgnum, const StrStore &text1, const wchar_t *text2, int32_t int1, int32_t int2,
                        LocStore location, const wchar_t *text3 = L"");
    void printError_Loc(int32_t msgnum, const LocStore *location, const wchar_t *text1, const StrStore &text2,
                        int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printError_Loc2(int32_t msgnum, const LocStore *location, const wchar_t *text1, const StrStore &text2,
                         int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printErrorWithTexts(int32_t msgnum, const StrStore &text1, const StrStore &text2, int32_t int1, int32_t int2,
                             LocStore location, const wchar_t *text3 = L"");
    void printStyleError(int32_t msgnum, StyleObject *style, const wchar_t *text1, const wchar_t *text2, int32_t int1,
                         LocStore location, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printStyleError_Str(int32_t msgnum, StyleObject *style, const StrStore &text1, const StrStore &text2,
                             int32_t int1, LocStore location, int32_t int2 = 0, const wchar_t *text3 = L"");
    void printMessage_Loc(int32_t msgnum, const LocStore *location, const wchar_t *text1 = L"",
                          const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0, const wchar_t *text3 = L"");
    // The entry of the forms above that take whole strings: a text given as whole1 or whole2
    // (text1 or text2 ignored then) keeps the characters after a NUL it holds.
    void printErrorWithStrings(int32_t msgnum, StyleObject *style, const LocStore *location, const wchar_t *text1,
                               const StrStore *whole1, const wchar_t *text2, const StrStore *whole2, int32_t int1,
                               int32_t int2, const wchar_t *text3);

    // ---- Text builders ----
    // The error table: one error per number (an unknown number gives an internal-error text).
    void printError(printErrorArgsClass &a);
    // The rows of the style-sheet checks (marked "css"), called by printError.
    void printStyleSheetError(printErrorArgsClass &a);
    // Attribute, case and CSS shorthand messages; each row chooses its own type.
    void printMessage(printErrorArgsClass &a);
    // ---- The invalid CSS value (engine/ValEngineInvalidValue.cpp) ----
    // The report of a declaration value no grammar accepted; silent in a link-check run and for
    // a value that uses var(), env() or if(). A given text replaces the database's; options 0x1
    // names the value text in the sentence, 0x2 words it "invalid (or misplaced)". A negative id
    // is none. An Exception inside comes out as "2011041167: " and its text.
    void reportInvalidValue(const LocStore *location, StyleObject *style, int32_t msgId, const StrStore *text,
                            const StrStore *valueText, uint32_t options);
    // Appends the database's sentence for the declaration's invalid value.
    StrStore &invalidValueText(StyleObject *style, StrStore &text);
    // Offers the message to "onCSSInvalidValueMessage" through the "oicvm_" variables; the event may
    // rewrite it or cancel it (bit 0x1 of "oicvm_msgflags" cleared). Then the message is added.
    void raiseInvalidValueEvent(StyleObject *style, const StrStore &text, const LocStore *location, int32_t msgId);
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
    // An internal failure of a checker: error 1025 with the id and text, and the run stops.
    void addInternalError(int32_t msgId, const StrStore &text, const LocStore *location);
    void setAbortFlag() { runArea.flags |= runAborted; }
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
    bool isCheckingSvgPresentationAttribute() const { return runArea.svgPresentationChecks != 0; }
    bool isMivaDocument() const { return (runArea.flags & runMivaScript) != 0; }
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
    int32_t getEventStage() const { return ruleArea.eventPhase; }
    void setEventStage(int32_t stage) { ruleArea.eventPhase = stage; }
    // Changes the stage for a scope (engine/EngineMessageRecords.h).
    class EventStageSaver;
    // Events raised often look their function up once per run (slots 0 to 5 of the run's
    // cache): the index of its first definition, -1 when none exists, which skips the event
    // for the rest of the run without another look-up.
    int64_t cachedEventIndex(int slot, const wchar_t *name);
    void raiseCachedEvent(int slot, const wchar_t *name, int flags);
    // A message offered to an event function (engine/EngineMessageRecords.h).
    struct MessageEvent;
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
    void addVendorCssNote(int32_t number, const wchar_t *one, const wchar_t *many, int32_t messageId, int32_t errorId);
    void addCongratulations(int64_t warnings);
    // The rule language's numbered engine values the summary reads (62: accessibility with
    // WCAG 2 levels A and AA on).
    int64_t ruleValueInt(int32_t number) const;

    // ======== HTML scanner, tag parser, run driver and character data ========
    // Defined in engine/html (ValEngineScanner.cpp, ValEngineQuoteRecovery.cpp,
    // ValEngineTagParser.cpp, ValEngineHtmlRun.cpp, ValEngineCharacterData.cpp); each tag goes
    // on to the tag rules (engine/tags) and the character references to engine/chars, whose
    // blocks follow.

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

    // ---- Declarations, comments and special comments (html/ValEngineDeclarations.cpp) ----
    // 1 when the token was rewritten into a tag and must be processed again.
    int processDeclaration();
    // 1 the ignore start comment, 2 its end comment (both rewritten into tags), else 0.
    int convertIgnoreComment();
    int processDocumentSwitches();
    int processEndSpellingSwitch();
    void runCommentPrograms();
    void scanConditionalComments();
    void openConditionalComment(const wchar_t *position);
    void closeConditionalComment(const wchar_t *position);
    void reportStrayEndif(const wchar_t *position);
    void processClfMarker();
    // Outline items of start tags, written or implied, less the server-side tags.
    int64_t countDocumentElements() const;

    // ---- Processing instructions, PHP, JavaScript documents (html/ValEngineProcessingInstructions.cpp) ----
    void processXmlDeclaration();
    void processXmlPi();
    void notePhp(const wchar_t *afterQuestionMark, const wchar_t *lineEnd);
    // The once-per-run PHP note.
    int phpNote();
    int notePhpBlock(const wchar_t *afterQuestionMark);
    void javaScriptNote();
    bool hasUpperCaseOutsideServerCode(const StrStoreBase &text);

    // ---- Server-side code in tags (engine/ValEngineServerCode.cpp) ----
    // Collapses the sections of server code in the current token into their markers.
    void collapseServerCodeMarkers();
    int64_t collapseAspSections(StrStoreEx &text, uint32_t options);
    // embedded: the token held "<%", "<?" or "<!--#". Without record the document's count,
    // counters and notes stay as they are. Answers the number of sections.
    int64_t collapseServerCodeIn(StrStoreEx &text, bool embedded, bool record);
    // A marker of an enabled kind begins at the position (only once code was collapsed).
    bool isServerCodeMarkerAt(const StrStoreEx &text, int64_t position) const;
    bool isLinkExcluded(const StrStoreBase &text, int mode) const { return hasServerCodeMarker(text, mode); }
    bool isLinkExcludedWcs(const wchar_t *text, int mode) const { return hasServerCodeMarkerWcs(text, mode); }
    // Checks a text as JSON; PHP source is accepted unchecked. Option 0x1: no link rows.
    bool checkJsonText(const StrStoreEx &text, uint32_t options);

    // ---- Attribute matching and its report (tags/ValEngineAttributeMatching.cpp) ----
    void matchAttributes();
    void reportAttributeProblems();

    // ---- Implied tags (tags/ValEngineImpliedTags.cpp) ----
    // Closes the current element. Flags: 1 caused by a start tag, 2 by an end tag, 4 the end of
    // the document (no cause).
    void impliedEndTag(const StrStoreEx *cause, int flags);
    // Flags: 0 caused by a start tag, 2 by an end tag, 4 by text, 8 the end of the document.
    void impliedStartTag(const wchar_t *name, const StrStoreEx *cause, int flags);
    void impliedTagsForStartTag();
    void impliedTagsForEndTag(const StrStoreEx &name);
    void closeIfNamedIn(std::initializer_list<const wchar_t *> names, const StrStoreEx *cause, int flags);
    void closeParagraphOrImplyBody(const StrStoreEx *cause);
    void implyBodyForContent(const StrStoreEx *cause);
    // The end tag (cause) of the open element 'closing' closes the elements still open inside
    // it: each is closed in turn, innermost first, and gets the end-of-element processing of
    // an element closed by its own end tag, so that the checks of its end program see it.
    // They stay unmarked as ended, so that the nesting report still names them. Answers false
    // when a program changed the open elements, and the end tag must look for its element anew.
    bool endElementsInside(const ZrNodeClass *closing, const StrStoreEx &cause);
    class ImpliedTagRecord;

    // ---- End tags (tags/ValEngineEndTag.cpp) ----
    // Mode 1: the end tag is implied.
    void validateEndTag(int mode);
    void runEndTagProgram();
    void checkEndTagNameCase();
    void reportNestingError();
    void reportStrayEndTag(const StrStoreEx &name);
    // Keeps the last element of each name for the stray end-tag report.
    void recordElementName(ZrNodeClass *node);
    void checkTagContents(int check, int flags, int32_t msgId);

    // ---- Batch result values (tags/ValEngineBatchValues.cpp) ----
    // Fills only the fields of the kind answered: 0 the run has no "_BatchWizard" array, 1 no
    // value for the key, 2 text (not copied), 3 integer (low 32 bits), 4 number.
    void lookupBatchValue(ZEQBatchRecord &record, const wchar_t *key);

    // ---- Colour names and colour contrast (tags/ValEngineColorNames.cpp, tags/ValEngineColorContrast.cpp) ----
    // Mode 0x1 an HTML attribute value, 0x2 a CSS value, 0x8 also deprecated system colours.
    // Result bits: 0x1 a basic colour name, 0x2 another known one, 0x8 a newer colour or a
    // newer system colour.
    void noteColorName(const wchar_t *name, const StrStoreEx *located, int64_t position, int32_t *resultBits, int mode);
    static bool isKnownColorName(const wchar_t *name);
    // A colour of a pair: its role (1 foreground, 2 background, 3 scrollbar thumb, 4 scrollbar
    // track) and its 0xRRGGBB value, negative when not set.
    struct ColorArgument {
        int32_t role = 0;
        int32_t value = -1;
    };
    // Options bit 0x1: the pair is not text (only the 3:1 test applies).
    void checkColorContrast(const ColorArgument &first, const ColorArgument &second, const LocStore *location,
                            int64_t options);

    // ---- Case of names and namespace prefixes (tags/ValEngineNameCase.cpp) ----
    void checkNameCase();
    // Mode 0 the tag name, 1 an attribute name.
    void checkNamespacePrefix(TagDisAtt &entry, int mode);
    void recordPrefixDeclarations();
    // The elements from 'from' up to, but not including, 'stop' were closed.
    void forgetPrefixDeclarations(const ZrNodeClass *from, const ZrNodeClass *stop);
    const StrStoreBase *matchedAttributeName(const TagDisAtt &entry) const;
    // For the implicit roles of header and footer: an outline exists and no open element is
    // sectioning content or has a landmark role.
    bool isOutsideSectioningContent() const;
    bool isElementOpen(const wchar_t *name) const;

    // ---- Start tags, element definitions and placement (engine/tags) ----
    void validateStartTag();
    void firstAttributePass();
    void runStartTagFirst();
    void runAttributePrograms();
    // The programs and events of the value definitions matched for the current attribute.
    void runAttributeValuePrograms();
    void raiseAttributeIgnoreColon(TagDisAtt &entry, uint64_t index);
    void checkPolyglotAttributeWhitespace(TagDisAtt &entry);
    void addUsedClassNames(const StrStoreBase &value);
    // Lookup-mode bits: 0x2 empties the lists first, 0x1 reports a name without definition.
    // -1 when the name has no definition at all, active or not.
    int64_t findElementDefinitions(PointerArrayManagerT<TagStore> &definitions, PointerArrayManagerT<TagStore> *exact,
                                   const StrStoreEx &name, int lookupMode);
    void collectPlacementLists(const PointerArrayManagerT<TagStore> &definitions, IntStore &allowed, IntStore &excluded,
                               bool clearFirst);
    // Keeps the last id of each name (text index -1) or program string (0 to 3), ignoring case.
    static void removeDuplicateEntryNames(CfgStore &cfg, int table, int textIndex, IntStore &ids);
    bool matchesPseudoContext(int32_t id) const;
    const ElementPlacementPlan &placementPlan(const TagStore &definition);
    // Mode 0 the first check, 1 again after a context was assumed.
    void checkElementPlacement(int mode);
    void keepRejectedSettings();
    void addElementToOutline(bool implied);
    void setAttributeCheckMode();
    // Gives the current element's own outline node the tag's attributes, once.
    void copyAttributesToOutline();
    void reportElementCannotBeUsedHere(int mode, bool excluded, const StrStore &selfNesting,
                                       const StrStore &excludingName);
    // Bit 0 of the answer: a context was assumed.
    int assumeDocumentContext(IntStore &allowed);
    void reportElementNotValidHere();
    // Mode bit 0x1 a CSS type selector, 0x2 an element of the document; flags bit 0 in and out:
    // the message is to be issued.
    void reportUnknownElement(const StrStoreEx &name, int64_t &flags, int64_t msgId, int64_t type, int mode);
    bool runUnknownAmpElementEvent();
    void reportUnknownCustomElement(const StrStoreEx &name, int mode);
    // Issues a message the message event left to be issued, with its category.
    int32_t issueEventMessage(const MessageEvent &event, const StrStore &text, const LocStore *location);
    void applyEndTagSettings();
    // Message flags out: 0x1 an element that needs its end tag written "/>", 0x2 a void
    // element with a trailing slash.
    int endTagStateOf(int32_t setting, uint32_t &flags);
    void reportEndTagRules(uint32_t flags);
    void issueDefinitionMessages(const PointerArrayManagerT<TagStore> &definitions);
    void issueEntryMessages(int table, int valueIndex, int stringIndex, const IntStore &ids, IntStore *shown);
    void showEntryMessages(int table, int stringIndex, const IntStore &ids);
    LocStore tagNameLocation() const;
    // A warning by note number; answers the store's answer, 0 when nothing was stored.
    int32_t printWarning(uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1 = L"",
                         const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0);
    // The engine's notes by number (spacing, configuration, CSS selector and value notes);
    // other numbers go to printMessageArgs. Answers the store's answer, true for a dropped note.
    // Note 129: the accessibility advice on an absolute unit in a CSS value of the property.
    int32_t noteAbsoluteFontUnits(const wchar_t *property, int32_t formControls, const LocStore *location);
    int32_t printNote(uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1 = L"",
                      const wchar_t *text2 = L"", int32_t int1 = 0, int32_t int2 = 0);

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
    // The HTML run's state (engine/html), the tag rules' state (engine/tags) and the
    // character rules' state (engine/chars). Like the areas' own members, they are state of
    // the run that const questions may fill in on first use.
    HtmlRunState &htmlRun() const { return htmlState; }
    TagRuleState &tagRules() const { return tagState; }
    CharacterRuleState &charRules() const { return characterState; }

    // ======== Links (engine/links) ========
    // 0 a row was added or updated, 1 no URL text, 2 the URL holds server code.
    int addLink(AddLinkArgsClass &args);
    // The record's rule value: a string is added as the URL (addLink's answer), an array
    // element by element (3); anything else 1.
    int addLinkValue(AddLinkArgsClass &args);
    // The first row of the URL (kind 0x2: of "#" + URL) that no status marked yet; -1 when none.
    int64_t findLinkRow(const StrStore &url, uint32_t kind);
    void ensureLinksTable();
    LinkState &linkRows() const { return linkState; }

    // ======== Links passes and ID and map references (engine/links, engine/refs) ========
    // Records an attribute that names IDs (split at blanks; href and hx-target by fragment).
    void addIdReferenceAttribute(const StrStore &name, const StrStore &value, const LocStore &location);
    // The same for the attribute of the element named; false when that attribute at that place
    // was recorded already.
    bool addIdReferenceAttributeOnce(const StrStore &element, const StrStore &name, const StrStore &value,
                                     const LocStore &location);
    void addUsemapAttribute(const StrStore &value, const LocStore &location);
    // Records an ID of the document for the second ID mode.
    void recordDocumentId(const StrStore &id);
    void checkIdReferences();
    // Flags: 0x1 the reference is a link, 0x2 the second ID mode.
    void reportBadIdReference(const ReferenceAttribute *attribute, const StrStoreEx *link, const StrStore &id,
                              uint32_t flags);
    void checkMapReferences();
    void reportUnusedSelectors();
    ReferenceState &referenceChecks() const { return referenceState; }

    // ======== Services for the rules and checkers (engine/ValEngineServices.cpp) ========
    // Checks the current tag's style attribute with the CSS checker, once per tag. Flag 0x4:
    // only when option 1022 bit 0x10000 is on. 0 when the tag has no style attribute.
    int setTagDisStyleSsg(uint32_t flags);
    // Whether the current tag's style attribute declares the property (parsed first when it
    // was not yet); false without a style attribute or with CSS checking off.
    bool styleAttributeHasProperty(const wchar_t *name);
    // Just after the last character of the CSS text the CSS checker parsed last; invalid when none.
    LocStore cssEndLocation() const;
    // Points the configuration's alternate tag table at the second one while mode flag 0x10 is
    // set (HTML inside MathML text), in documents under the HTML5 rules.
    void updateForeignTagTable();
    // The innermost open node; with flag 0x10 its last child.
    ZrNodeClass *getStructureNode(uint32_t flags) const;
    bool isXmlSyntax(int) const { return isXmlSyntax(); }
    // Takes the record; a null one is ignored.
    void addNestedDocument(NestedDocument *record);
    // ---- Embedded documents (engine/nested/ValEngineEmbeddedDocuments.cpp) ----
    enum : uint32_t {
        embeddedDataUrl = 0x1,     // decode a copy as a data: URL first; queue nothing when it is none
        embeddedStyleSheet = 0x2,  // the document is CSS
        embeddedDecoded = 0x4,     // the text is a decoded or extracted copy
    };
    // Decodes a data: URL holding an HTML, CSS or SVG document in place (places kept); false,
    // with the text unchanged, when it is none this can decode. Kind out: 0x2 CSS, 0x4 SVG.
    static bool decodeDataUrl(StrStoreEx &text, uint32_t &kind);
    // Queues the text as a nested document (an empty or blank one is not); true when queued.
    bool queueEmbeddedDocument(const StrStoreEx &text, const StrStore *title, uint32_t flags);
    // The document in the value of an attribute of the current tag; with embeddedDataUrl only
    // when the value is a data: URL holding one.
    bool queueAttributeDocument(TagDisAtt &attribute, uint32_t flags);
    int32_t getTagKind() const { return ruleArea.eventPhase; }
    void setModeFlags0x6() { runArea.modeFlags |= 0x6; }
    void setModeFlags0x6To(bool on) { on ? runArea.modeFlags |= 0x6 : runArea.modeFlags &= ~uint32_t{0x2}; }
    void setModeFlag0x8() { runArea.modeFlags |= 0x8; }
    void setModeFlag0x8To(bool on) { on ? runArea.modeFlags |= 0x8 : runArea.modeFlags &= ~uint32_t{0x8}; }
    void setModeFlag0x10() { setModeFlag0x10To(true); }
    void setModeFlag0x10To(bool on);
    bool isModeFlag0x8() const { return (runArea.modeFlags & 0x8) != 0; }
    bool isHtml5OrNoDoctypeOrQuiet() const { return isHtml5DocTypeDecl() || hasNoDocType() || !isRunFlag1(); }
    bool isHtmlNotXmlSyntax() const { return isHtmlDocType() && !isXmlSyntax(); }
    bool isInMath() const;
    // -1 for a quoted or valid unquoted value (or with unquoted values allowed), else 302.
    int32_t unquotedValueError(const TagDisAtt &attribute) const;

    VendorNameTable &vendorNameTable() const { return vendorNames; }
    std::unique_ptr<PointerArrayManagerT<NestedDocument>> nestedDocuments;

    // ======== Attributes: matching, value data types and reports (engine/tags/ValEngineAttribute*.cpp) ========
    // Missing required (message 79) and recommended (note 107) attributes; the attribute is then
    // added to the tag so that the rules that follow see it.
    void checkRequiredAttribute(const TagStore &definition);
    // The positions in an element's attribute list that every tag visits, made once per run.
    const std::vector<uint32_t> &alwaysVisited(int32_t elementId, const TagAttributeCache &list);
    // Values and quotes of an unknown element's attributes in XML syntax.
    void checkXmlAttributeSyntax();
    bool isAmpPageMarker(const TagDisAtt &entry) const;
    void reportUnmatchedAttribute(TagDisAtt &entry, uint64_t index);
    // Whether one attribute definition accepts the entry's value; the verdict and the notes
    // stay on the entry for the report pass.
    void checkAttributeValue(TagDisAtt &entry, uint64_t index, const TagStore &definition);
    void checkQuotationCharacters(const TagDisAtt &entry);
    // A value checked as the value of a CSS property by the CSS checker (tags/ValEngineAttributeCssValues.cpp).
    bool checkAttributeCssValue(TagDisAtt &entry, const wchar_t *property, TagStore *valueDefinition);
    bool checkStyleValueText(const StrStoreEx &text, const wchar_t *property);
    // The same number as unquotedValueError, except that with the option asking for quoted
    // values (validatorflags 0x20000) every unquoted value gets 302.
    int32_t unquotedValueMessage(const TagDisAtt &entry) const;
    // 1 when the category is active; kind 2 ("(undefined)") warns with note 101 (mode 0) or 106
    // (mode 1).
    int checkCategoryActive(int32_t category, const wchar_t *name, int mode);
    int checkDefinitionCategory(const TagStore &definition, int mode);
    bool isDefinitionActive(const TagStore &definition);
    void reportUnknownAttribute(TagDisAtt &entry, uint64_t index);
    void reportInactiveAttribute(TagDisAtt &entry, uint64_t index);
    void raiseUnknownDataAttribute(TagDisAtt &entry, uint64_t index);
    bool raiseBracketAttribute(TagDisAtt &entry, uint64_t index);
    bool raiseHtmxAttribute(TagDisAtt &entry, uint64_t index);
    bool raiseSseAttribute(TagDisAtt &entry, uint64_t index);
    bool raiseWsAttribute(TagDisAtt &entry, uint64_t index);
    bool reportVendorAttribute(TagDisAtt &entry);
    // True when it reported the value.
    bool reportInvalidAttributeValue(TagDisAtt &entry, uint64_t index);
    void reportAttributeValueNotes(TagDisAtt &entry);
    void pruneAcceptedValueList(IntStore &ids) const;
    static void pruneHiddenCategoryAttributes(CfgStore &cfg, int table, IntStore &ids);
    // Flags name the families (0x1 "on", 0x8 "aria-" ... 0x200 global names); the number removed.
    int64_t removeAttributeFamilies(CfgStore &cfg, int table, IntStore &ids, uint32_t flags) const;
    // The occurrences of the attribute's name from that entry on; the later ones lose their name.
    int64_t clearDuplicateAttributes(uint64_t index);
    // The colour notes of noteColorName (mode 1) for an accepted colour name (tags/ValEngineColorNames.cpp).
    void noteAttributeColorName(const TagDisAtt &entry);
    // ---- Checks that other areas answer ----
    // Check program 85 on the ID reference "p84_attindex" names.
    void runIdReferenceCheckProgram();
    bool checkMediaQueryListValue(const StrStoreEx &text);

    // ======== Option, document and run-state tests (engine/ValEngineOptionTests.cpp) ========
    // Option tests read the run configuration's word on every call; "gated" document tests
    // answer false for an SVG or MathML document.
    bool isAccessibilityChecking() const;
    int32_t accessibilityMessageFlag() const;  // 16 with accessibility checking, else 0
    bool isAccessibilityWcag1Checking() const;
    bool isWcag2AccessibilityChecking() const;
    bool isAccessibilityWcag2Option512() const;
    bool isAccessibilityWcag22Checking() const;
    bool isValidatorFlags2Bit21() const;
    bool isWcag1Priority1() const;
    bool isWcag1Priority2() const;
    bool isWcag1Priority3() const;
    bool isValidatorFlags2Bit22() const;
    bool isClfChecking() const;
    bool isWcag2Checking() const;
    bool isWcag2LevelA() const;
    bool isWcag2LevelAA() const;
    bool isWcag2LevelAAA() const;
    bool isWcag2Option512() const;
    bool isWcag2AaaOption512() const { return isWcag2Option512() && isWcag2LevelAAA(); }
    bool isWcag22Checking() const;
    bool isWcag2TextNotesAA() const;
    bool isAngularJsChecking() const;
    bool isCssChecking() const;
    bool isHtmlStyleOption0x20000() const;
    bool isSearchEngineChecking() const;
    bool isMobileChecking() const;
    bool isSecurityChecking() const;
    bool isCommentOutput() const;
    bool isWarningOutput() const;
    bool isMessageOutput() const;
    bool isJsonCheckerFlag1() const;
    bool isServerSideCodeOption() const;
    bool isValidatorFlag0x80000() const;
    // Features this engine always or never has.
    static bool isHtmxEnabled() { return true; }
    bool alwaysTrue() const { return true; }
    static bool returnTrue() { return true; }
    static bool returnFalse() { return false; }
    static bool isWindowsBuild() { return false; }
    bool isSpellChecking() const { return false; }
    bool alwaysFalse() const { return false; }

    uint32_t getDocTypeFlags() const { return docTypeArea.flags; }
    bool hasDocType() const;
    bool hasNoDocType() const;
    bool isNoDoctype() const { return hasNoDocType(); }
    bool isHtmlDocType() const;
    bool isHtml40DoctypeVariant() const;
    bool isStrictHtml4() const;
    bool isHtml5DocTypeDecl() const;
    bool isHtml51DocTypeDecl() const { return isHtml5DocTypeDecl(); }
    bool isHtml52DocTypeDecl() const { return isHtml5DocTypeDecl(); }
    bool isHtml53DocTypeDecl() const { return isHtml5DocTypeDecl(); }
    bool isHtml5DocType() const;
    bool isHtml51DocType() const { return isHtml5DocType(); }
    bool isHtml52DocType() const { return isHtml5DocType(); }
    bool isHtml53DocType() const { return isHtml5DocType(); }
    bool isHtml5OrNoDocType() const;
    bool isHtml4OrHigherAssumed() const;
    bool isXhtml10DocType() const;
    bool isXhtml11DocType() const;
    bool isStrictXhtml10() const;
    bool isDocTypeFlag0x1000000() const;
    bool isEpubDocType() const;
    bool isDocTypeFlag0x800() const;
    bool isDocTypeFlags0x10014() const;
    bool isDocTypeFlag0x2() const { return (docTypeArea.flags & 0x2) != 0; }
    bool isDocTypeFlag0x200() const { return (docTypeArea.flags & 0x200) != 0; }
    bool isDocTypeFlag0x200000() const { return (docTypeArea.flags & 0x200000) != 0; }
    bool isDocTypeFlag0x400000() const { return (docTypeArea.flags & 0x400000) != 0; }
    bool isAriaUsed() const;
    bool isAria11Used() const;
    bool isAria12Used() const;
    bool isForeignDocument() const;
    bool isSvgDocument() const;
    bool isMathMlDocument() const;
    bool isPolyglotMode() const { return docTypeArea.polyglotMode != 0; }
    bool isXmlMode() const { return docTypeArea.xmlMode != 0; }
    bool hasXmlDeclaration() const;
    // XHTML, or a document that began with an XML declaration.
    bool isXmlSyntax() const;
    // Computed on first use; setHttpsPage(-1) makes the next call compute it again.
    bool isHttpsPage();
    void setHttpsPage(int32_t answer);
    bool isInSvg() const;

    bool isRunFlag1() const;
    // The message id while the engine-wide id switch (flag word 26000 bit 0x2000) is on, else -1.
    static int32_t msgLimitOrAll(int32_t id);
    bool isRunFlag0x400() const;
    bool isWebApp() const;
    // False once the message store reached a limit or the run was aborted.
    bool canContinue() const;
    bool isMessageCombining() const;
    bool isRootJob() const;
    bool isFullDocument() const;
    bool isJobFlag0x200() const;
    bool isDocFromDom() const;
    bool isJobFlag0x40() const;
    int64_t jobHandle() const;
    bool isCurrentTagSelfClosed() const;

    void setRunFlag0x80000();
    void markAriaUsed();
    void markAria11Used();
    void markAria12Used();
    void markDpubAriaUsed();
    // Without a DOCTYPE, takes the document as HTML5 (through setDocTypeFlags with its event);
    // answers that call's answer, else 0.
    int assumeHtml5DocType();
    // ---- DOCTYPE flags and HTTP headers (engine/ValEngineDocType.cpp) ----
    // Stores the DOCTYPE flags and derives the XML, HTML5-rules and polyglot modes from them;
    // with raise, a change runs "onDocTypeFlagsChange".
    int setDocTypeFlags(uint32_t flags, bool raise);
    // The flags of a DOCTYPE declaration's text (without '<' and '>').
    static uint32_t docTypeFlagsOfText(const StrStore &text);
    void setDocTypeFromText(const StrStore &text);
    // On also turns XML mode on and, once, the polyglot options of the run; off only clears it.
    void setPolyglotMode(bool on);
    void setXmlMode(uint8_t value);
    void checkHttpHeaders();

    // Server-code markers: false while no server code was collapsed in the document. Modes: 1
    // contains, 2 begins with, 4 ends with, 8 equals.
    bool hasServerCodeMarker(const StrStoreBase &text, int mode) const;
    bool hasServerCodeMarkerWcs(const wchar_t *text, int mode) const;
    bool findServerCodeMarker(const wchar_t *text, int mode) const;
    void removeServerCodeMarkers(StrStore &text) const;
    bool containsPhpInSource(const StrStoreBase &text) const;

    // The id when the engine-wide message-id bit is on, else -1.
    static int32_t messageIdIfEnabled(int32_t messageId);
    StrStore &appendVocabularyReference(StrStore &text, const StrStore &term, uint32_t flags);

    // ======== The rule language's engine keywords (engine/ValEngineKeywords.cpp) ========
    // Answers the keyword of that token kind into result; false when the kind is no engine
    // keyword. Without an engine the keyword gets its no-engine answer (0, -1 or undefined).
    // programType is the running program's type word.
    static bool answerKeyword(ValEngine *engine, int32_t kind, uint32_t programType, VarStore &result);
    static bool isEngineKeyword(int32_t kind);
    // Adds the keywords to the rule language's built-in dispatch; installEngineLayers() calls it.
    static void registerKeywordFamily();

    // ======== Numbered engine integers of the rule language (engine/ValEngineIntegers.cpp) ========
    // getValueInt, getValueFloat and setValueInt for the interpreter of a run, or for the
    // configuration's own (no engine). installNumberedIntegers() hands them to the interpreter.
    static int64_t numberedInt(InterpreterW &interpreter, int64_t number);
    // The same for the given engine (the engine's own questions, whatever the interpreter holds).
    static int64_t numberedIntOf(InterpreterW &interpreter, ValEngine *engine, int64_t number);
    static double numberedFloat(InterpreterW &interpreter, int64_t number);
    static int64_t setNumberedInt(InterpreterW &interpreter, int64_t number, int64_t value);
    static void installNumberedIntegers();
    // The clock of the elapsed time and of the date and time numbers; tests pin it.
    struct RuleTime {
        int year, month, day, hour, minute, second, weekday;
    };
    struct RuleClock {
        int64_t (*steadyMilliseconds)();
        RuleTime (*localTime)();
    };
    static void setRuleClock(const RuleClock *clock);  // null: the system's

    // ======== Current tag, attribute and node accessors (engine/ValEngineAccessors.cpp) ========
    ZrNodeClass *currentNode() const;
    ZrNodeClass *currentTagNode() const;
    ZrNodeClass *currentNodeLastChild() const;
    const StrStore *currentNodeName() const;
    ZrNodeClass *reportNodeOrCurrent() const;
    StructureStore *structureStore() const { return structure(); }
    // The attribute entry the running attribute program is about; null outside one.
    TagDisAtt *currentAttribute() const;

    // ======== Character references and code points (engine/chars) ========
    // Entity names (entity flag 0x1: a name HTML5 added): 1 known, 2 known in another case
    // (spelling set), 0 unknown.
    int findEntityName(const wchar_t *name, StrStore *spelling, uint32_t *flags) const;
    bool isQuotTypo(const wchar_t *name) const;
    // Text after '&'. Flags: 0x1 128-159, 0x2 upper-case X, 0x4 hexadecimal, 0x8 a valid
    // document character, 0x10 a control or noncharacter.
    bool checkNumericReference(const wchar_t *text, uint32_t *flags, int64_t *codePoint) const;
    bool findDecodableAmpersand(const wchar_t *text, const wchar_t **position) const;
    // Modes: 0x2 answer the unresolved count, 0x10 the resolved count, 0x4 list the unresolved
    // ones; 0x8, 0x40, 0x80 go to the single-reference decoder, 0x20 as its 0x1. Flag 0x1 out:
    // the text held nothing to resolve.
    int64_t resolveReferences(const StrStore &text, StrStore &out, ValueLocationList *unresolved, uint32_t *flags,
                              uint32_t mode);
    int64_t resolveReferencesEx(const StrStoreEx &text, StrStoreEx &out, ValueLocationList *unresolved, uint32_t mode);
    int64_t resolveReferencesInPlace(StrStore &text, uint32_t mode);

    // Checks the reference at '&' and answers where scanning resumes.
    const wchar_t *validateCharacterReference(const wchar_t *lineStart, const wchar_t *ampersand);
    // True when the '&' starts no reference to check; resume is then where scanning goes on.
    bool isBareAmpersand(const wchar_t *ampersand, const wchar_t **resume) const;
    bool checkReferenceName(const wchar_t *name, LocStore &location, const wchar_t *display, bool coldFusion,
                            uint32_t *flags);
    bool isKnownReference(const wchar_t *name) const;
    int referenceStatus(const wchar_t *name, StrStore *value) const;
    void reportCaseMismatch(const wchar_t *display, const wchar_t *suggestion, const LocStore *location);
    // Message types of these: 16 error, 8 warning, 64 message, 256 none.
    void composeInvalidReference(StrStore &text, const StrStore &reference, int32_t &msgId, int32_t &type);
    void suggestReference(VarStore &hint, const StrStore &reference, int32_t &msgId, const wchar_t *attribute,
                          int32_t &type);
    void reportInvalidReferenceInValue(MessageClass &message, int32_t &msgId, const LocStore *location,
                                       const wchar_t *attribute, const StrStore *reference);

    // The scans of the raw lines after the last token.
    void checkHtml5CodePoints();
    void checkHighAscii();
    void checkCodePoints128To159();
    static StrStore &appendWindows1252Advice(StrStore &text, int32_t code);
    // The Unicode code point Windows-1252 gives 128-159, else -1.
    static int32_t windows1252CodePoint(int32_t code);
    // entityflags as the run read it once.
    uint32_t runEntityFlags() const;

    // ======== Script syntax of event-handler values, lengths (engine/tags/ValEngineScriptSyntax.cpp) ========
    void checkScriptSyntax(ScriptScanner &scanner);
    void reportScriptSyntax(ScriptScanner &scanner, const wchar_t *text, int32_t msgId, bool wholeValue);
    static bool isLengthValue(const wchar_t *text);
    static bool isMultiLengthValue(const wchar_t *text);
    static bool isRelativeLength(const wchar_t *text);
    // Flag 0x1 out: a number without unit.
    static bool isMathmlLength(const wchar_t *text, uint32_t *flags);

    // ======== robots.txt and cache manifests (engine/json) ========
    void checkRobotsTxt();
    void parseRobotsTxt();
    void checkCacheManifest();
    void parseCacheManifest();

    // ======== End of the blocks of the other engine areas ========

private:
    void checkLinkCase(const AddLinkArgsClass &args);
    // Hands a data: URL holding an HTML, CSS or SVG document to the check of embedded documents.
    void checkDataUrlDocument(const AddLinkArgsClass &args);
    void indexLinkRows();
    int addLinkValueAt(AddLinkArgsClass &args, int depth);
    static int32_t addMessageRecord(InterpreterW &interpreter, InterpreterMessageArgs &args);
    void runValidation(int &answer);
    void callEndEvent(const wchar_t *name);

public:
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
