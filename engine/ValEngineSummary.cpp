// The end of every checked document: notes that need the whole document, the message-limit
// errors, the configuration's end program and the closing "Congratulations" comment.
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ValidatorConfigClass.h"
#include "core/MessageIds.h"
#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/RuleKeywords.h"
#include "engine/ValEngine.h"
#include "engine/links/LinkState.h"
#include "engine/refs/ReferenceState.h"
#include "engine/refs/References.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

static void addDocumentNotes(ValEngine &engine);
static void checkSkipLinks(ValEngine &engine);
static void addCustomElementNote(ValEngine &engine);
static void addConditionalCommentNotes(ValEngine &engine);
// The note on vendor-specific CSS names of rule value number (121 to 123).
static void addVendorCssNote(ValEngine &engine, int32_t number, const wchar_t *one, const wchar_t *many,
                             int32_t messageId, int32_t errorId);
static void addCongratulations(ValEngine &engine, int64_t warnings);

namespace {

// Options of endOfDocumentSummary.
constexpr uint32_t kLimitsWithoutLocation = 0x1;
constexpr uint32_t kRunEndProgram = 0x2;
constexpr uint32_t kNoCongratulations = 0x4;
constexpr uint32_t kRunCheckProgram64 = 0x8;

constexpr uint32_t kRunPavelane = 0x100;        // run().flags
constexpr uint32_t kRunRuleStrict = 0x1;        // run().flags: set by rule programs
constexpr uint32_t kSummaryPartialTree = 0x20;  // run().summaryFlags
constexpr uint32_t kNestedSvgRoot = 0x1;        // docType().standaloneRoot
constexpr uint32_t kDocTypeAmp = 0x1000000;
constexpr int32_t kResultLimitReached = 0x8;

// Result counters.
constexpr uint64_t kCounterColonAttributes = 8;
constexpr uint64_t kCounterIeHackNames = 10;
constexpr uint64_t kCounterIeHackValues = 16;

constexpr int32_t kEndProgramSlot = 6;
constexpr uint32_t kEndProgramMode = 2;
constexpr int32_t kInfoWithText = 226;

constexpr const wchar_t *kConditionalCommentsPage = L"https://en.wikipedia.org/wiki/Conditional_comment";
constexpr const wchar_t *kSkipLinksPage = L"https://www.w3.org/TR/UNDERSTANDING-WCAG20/navigation-mechanisms-skip.html";

// A missing result and an index past the end of the counters both read as 0, so callers can test
// for >= 1 without checking the result first.
int64_t resultCounter(const ResultClass *result, uint64_t index)
{
    return result != nullptr && index < result->counters.size() ? result->counters.get(index) : 0;
}

// Appends the sentence with its placeholders filled.
void appendSentence(StrStore &out, const wchar_t *name, const MessageTable::Args &args = {})
{
    MessageTable::compose(out, MessageTable::sentence(name), args);
}

// Appends the sentence for one thing or, with the count as int1, for many.
void appendCounted(StrStore &out, int64_t count, const wchar_t *one, const wchar_t *many, MessageTable::Args args = {})
{
    // args is a copy, so setting the count here leaves the caller's arguments alone and keeps
    // their other placeholders, such as a quoted list.
    args.int1 = count;
    // Exactly 1 selects the singular sentence; 0 would select the plural one, which is why the
    // callers return or skip the note before they get here with nothing counted.
    appendSentence(out, count == 1 ? one : many, args);
}

// The arguments of a sentence that quotes one text, whole even where it holds a NUL.
MessageTable::Args quoting(const StrStore &text1)
{
    // The arguments point into text1 and do not own a copy of it, so text1 has to stay alive and
    // unchanged until the sentence has been composed.
    MessageTable::Args args;
    args.text1 = text1.getString();
    args.text1Length = text1.length();
    return args;
}

}  // namespace

// Answers 0 when there is no interpreter, the same as for a value of 0. The const_cast is needed
// because numberedIntOf takes a non-const engine.
int64_t ruleValueInt(const ValEngine &engine, int32_t number)
{
    return engine.getInterpreter() != nullptr
               ? numberedIntOf(*engine.getInterpreter(), const_cast<ValEngine *>(&engine), number)
               : 0;
}

// Works in a fixed order: document notes, reference checks, the end program, limit notices,
// congratulations, program 64. The limit flags and message counts are read after the checks and
// the end program, so whatever those changed in the store is taken into account. The interpreter
// must exist when either program option is set and when a congratulation is due, since it is used
// there without a test.
void endOfDocumentSummary(ValEngine &engine, uint32_t options)
{
    // The flag is set before any work starts, so a second call, or one made from within the
    // summary, returns at once. It also stays set when an exception leaves this method, so a
    // failed summary is not repeated.
    if ((engine.run().flags & ValEngine::runSummaryDone) != 0)
        return;
    engine.run().flags |= ValEngine::runSummaryDone | ValEngine::runEndStarted;
    try {
        ResultClass *result = engine.run().context.result;
        // May be null. The limit notices and the congratulations below test for that and are then
        // left out.
        MsgStore *store = messageStore(engine);
        if ((engine.run().flags & kRunPavelane) != 0 && !isNestedJob(engine))
            addInfoMessage(engine, kInfoWithText, MessageTable::sentence(L"summary-pavelane"),
                           MessageId::summaryPavelaneId);

        const int64_t colonAttributes = resultCounter(result, kCounterColonAttributes);
        // At least one counted attribute also proves that result is not null, since resultCounter
        // answers 0 without one. That is why textSet can be read below with no further test.
        if (colonAttributes >= 1 && (engine.docType().standaloneRoot & kNestedSvgRoot) == 0) {
            StrStore text;
            appendCounted(text, colonAttributes, L"summary-colon-attributes-one", L"summary-colon-attributes-many");
            StrStore names;
            if (result->textSet)
                result->textSet->toTextList(names, 0);
            // The names are an addition to the counted sentence: without a text set, or with an
            // empty one, the note still goes out with the count alone.
            if (names.isNotEmpty())
                appendSentence(text, L"summary-colon-attributes-names", quoting(names));
            addInfoMessage(engine, kInfoWithText, text.getString(), MessageId::endOfDocumentSummaryId);
        }

        if (!engine.isAborted())
            addDocumentNotes(engine);

        // References to IDs and image maps can only be judged now.
        if (canContinue(engine)) {
            // One call serves both lists, so a document with fragment links but no ID references
            // still needs it, and the other way round.
            if (!engine.referenceChecks().idReferences.empty() || !engine.linkRows().fragmentLinks.empty())
                checkIdReferences(engine);
            if (!engine.referenceChecks().usemapReferences.empty())
                checkMapReferences(engine);
        }

        if (options & kRunEndProgram) {
            // Clears what an earlier program may have left in the status; otherwise an old error
            // would be reported below as a failure of the end program.
            engine.getInterpreter()->getStatus().clear();
            engine.getInterpreter()->executeProgram(
                engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kEndProgramSlot) : nullptr, kEndProgramMode);
            // A failing end program is reported as an engine error with its status text, and the
            // summary goes on to the limit notices.
            if (engine.getInterpreter()->getStatus().isSet()) {
                StrStore error;
                engine.getInterpreter()->getStatus().getText(error);
                printErrorArgs(engine, EngineError::endValidationProgramFailed, nullptr, error.getString());
            }
        }

        // The notice comes after the checks of the whole document, so that their errors past the
        // limit are announced too, as those of the scan are.
        const LocStore noLocation;
        // Points either at the empty location above or at the engine's current place. noLocation
        // is a named local because both notices below use the pointer.
        const LocStore *limitLocation = (options & kLimitsWithoutLocation) ? &noLocation : &engine.places().current;
        // The error and warning limits are tested separately, so a run that reached both gets two
        // notices. Both set the same summary and result flags, which therefore do not tell which
        // limit was reached.
        if (store != nullptr && store->errorLimitReached) {
            engine.run().summaryFlags |= kSummaryPartialTree;
            printErrorArgs(engine, EngineError::tooManyErrors, limitLocation);
            if (result != nullptr)
                result->flags |= kResultLimitReached;
        }
        if (store != nullptr && store->warningLimitReached) {
            engine.run().summaryFlags |= kSummaryPartialTree;
            printErrorArgs(engine, EngineError::tooManyWarnings, limitLocation);
            if (result != nullptr)
                result->flags |= kResultLimitReached;
        }

        // A run a limit stopped was not checked to the end: no congratulations then.
        if ((options & kNoCongratulations) == 0 && !isNestedJob(engine) && store != nullptr &&
            store->counts.errors == 0 && store->limitNotices == 0)
            addCongratulations(engine, store->counts.warnings);

        // Runs after the congratulations have been decided from the counts, so a message from this
        // program can no longer hold them back.
        if (options & kRunCheckProgram64)
            engine.getInterpreter()->runProgram(64);
    } catch (const Exception &e) {
        // Passes the exception on under this method's own fault code, so that the caller can tell
        // which step failed.
        rethrowWithCode(MessageId::endOfDocumentSummaryFault, e);
    }
}

// Relies on the caller having found no errors and no limit notices; the warning count only selects
// the wording and the message ID.
static void addCongratulations(ValEngine &engine, int64_t warnings)
{
    const JobClass *job = engine.run().context.job;
    StrStore text;
    // The mark goes in front and the sentence is appended after it, so the text starts with
    // "[PARTIAL] " for a partial job. Without a job there is no mark.
    if (job != nullptr && (job->settings.formatFlags & kFormatPartial) != 0)
        text.append(L"[PARTIAL] ");
    int32_t msgId = MessageId::addCongratulationsId;
    if (warnings == 0) {
        appendSentence(text, L"summary-congratulations");
    } else {
        // A result with warnings has its own ID, so the two closing comments can be told apart
        // without reading the text. One warning takes the singular sentence, two or more the one
        // with the number.
        msgId = MessageId::addCongratulationsId2;
        appendCounted(text, warnings, L"summary-congratulations-one-warning", L"summary-congratulations-warnings");
    }
    addMessage(*engine.getInterpreter(), 0x4001, msgId, InterpreterW::msgComment, 0, text, nullptr);
}

// Each note tests its own condition and none depends on an earlier one, so the order here decides
// just the order in which the messages are added.
static void addDocumentNotes(ValEngine &engine)
{
    checkSkipLinks(engine);
    addCustomElementNote(engine);

    // Any value of rule value 62 other than 0 holds this note back, even with the option set.
    if (engine.isOptionSet(ValidatorFlag2::section508) && ruleValueInt(engine, 62) == 0)
        addMessage(*engine.getInterpreter(), 0x11, MessageId::summarySection508Message, InterpreterW::msgWarning, 67,
                   StrStore(MessageTable::sentence(L"summary-section-508")), nullptr);
    if (engine.isOptionSet(OutputFlag::featureNotes))
        addMessage(*engine.getInterpreter(), 0x2000001, MessageId::summaryLegacyMessagesMessage,
                   InterpreterW::msgComment, 0, StrStore(MessageTable::sentence(L"summary-legacy-messages")), nullptr);

    const ResultClass *result = engine.run().context.result;
    // The declaration in the condition keeps the count local to this note. The sentence giving the
    // reason is appended once, whatever the count.
    if (const int64_t names = resultCounter(result, kCounterIeHackNames); names >= 1) {
        StrStore text;
        appendCounted(text, names, L"summary-ie-hack-names-one", L"summary-ie-hack-names-many");
        appendSentence(text, L"summary-ie-hack-names-why");
        addMessage(*engine.getInterpreter(), 3, MessageId::addDocumentNotesMessage, InterpreterW::msgWarning, 9, text,
                   nullptr);
    }
    // Counted apart from the names above and sent under its own ID, so one document can receive
    // both warnings.
    if (const int64_t values = resultCounter(result, kCounterIeHackValues); values >= 1) {
        StrStore text;
        appendCounted(text, values, L"summary-ie-hack-values-one", L"summary-ie-hack-values-many");
        appendSentence(text, L"summary-ie-hack-values-why");
        addMessage(*engine.getInterpreter(), 3, MessageId::addDocumentNotesMessage2, InterpreterW::msgWarning, 9, text,
                   nullptr);
    }

    addConditionalCommentNotes(engine);
    addVendorCssNote(engine, 123, L"pseudo-class", L"pseudo-classes", MessageId::pseudoClassId,
                     MessageId::pseudoClassId2);
    addVendorCssNote(engine, 121, L"pseudo-element", L"pseudo-elements", MessageId::pseudoElementId,
                     MessageId::pseudoElementId2);
    addVendorCssNote(engine, 122, L"media feature", L"media features", MessageId::mediaFeatureId,
                     MessageId::mediaFeatureId2);
    reportUnusedSelectors(engine);
}

// Ends in one of three ways once all three options are set: a message with the count when links
// were counted, silence when the counter exists but is not positive, and a warning when the
// counter variable does not exist and the document has the expected structure.
static void checkSkipLinks(ValEngine &engine)
{
    if (!engine.isOptionSet(ValidatorFlag2::accessibility) || !engine.isOptionSet(ValidatorFlag3::wcag2) ||
        !engine.isOptionSet(ValidatorFlag3::wcag2LevelA))
        return;
    const bool moreInfo = showMoreInfoLinks(engine);
    // Null means that no such variable was found, which is different from a variable holding 0.
    // The same pointer selects the message ID and type at the end.
    SymbolValueEntry *counted = ruleVariables(engine).find(L"accwcag20_241_skiptolink_count");
    StrStore text;
    if (counted != nullptr) {
        const int64_t links = counted->value.getInt();
        if (links <= 0)
            return;
        appendCounted(text, links, L"summary-skip-links-one", L"summary-skip-links-many");
        if (moreInfo)
            appendSentence(text, L"summary-skip-links-help");
    } else {
        const JobClass *job = engine.run().context.job;
        // A partial job may lack the part of the page that holds the links, so their absence is
        // not reported.
        if (job != nullptr && (job->settings.formatFlags & kFormatPartial) != 0)
            return;
        StructureStore *structure =
            engine.run().context.result != nullptr ? engine.run().context.result->structure.get() : nullptr;
        const ZrNodeClass *html =
            structure != nullptr ? structure->getRoot()->findDescendantNoCase(StrStore(L"html")) : nullptr;
        // The warning requires an html element with a head. Without a result or a structure html
        // stays null, and this test ends the method as well.
        if (html == nullptr || html->findChildElement(L"head", false) == nullptr)
            return;
        appendSentence(text, L"summary-skip-links-none");
        if (moreInfo)
            appendSentence(text, L"summary-skip-links-consider");
    }
    // Both branches share this closing sentence, so text already holds at least one sentence here.
    appendSentence(text, L"summary-skip-links-end", {.text1 = kSkipLinksPage});
    addMessage(*engine.getInterpreter(), 0x8011,
               counted != nullptr ? MessageId::checkSkipLinksId : MessageId::checkSkipLinksId2,
               counted != nullptr ? InterpreterW::msgMessage : InterpreterW::msgWarning, 23, text, nullptr);
}

static void addCustomElementNote(ValEngine &engine)
{
    StructureStore *structure =
        engine.run().context.result != nullptr ? engine.run().context.result->structure.get() : nullptr;
    // No entry at index 0 means an empty list, so nothing is built and the location is not asked
    // for.
    if (structure == nullptr || !engine.isOptionSet(ValidatorFlag2::customElements) ||
        structure->getCustomElement(0) == nullptr)
        return;
    StrStore list;
    int64_t count = 0;
    // The loop stops at the first null entry, so the entries must be numbered without gaps. With
    // entries a-b used 3 times and c-d used once, list becomes "a-b (3x), c-d (1x)" and count 2.
    // count counts distinct names, not uses.
    for (size_t i = 0; const CustomElementEntry *entry = structure->getCustomElement(i); i++, count++) {
        if (i > 0)
            list.append(L", ");
        list.append(entry->name).append(L" (").append(StrStore(entry->uses)).append(L"x)");
    }
    StrStore text;
    // list must outlive this call, as the arguments from quoting point into it.
    appendCounted(text, count, L"summary-custom-elements-one", L"summary-custom-elements-many", quoting(list));
    if (showMoreInfoLinks(engine))
        text.appendWord(ruleValueString(engine, 55));
    // The note covers all the listed elements but carries a single location, the one the structure
    // supplies.
    LocStore location;
    structure->getCustomElementLocation(location);
    addMessage(*engine.getInterpreter(), 1, MessageId::addCustomElementNoteMessage, InterpreterW::msgWarning, 5, text,
               &location);
}

static void addConditionalCommentNotes(ValEngine &engine)
{
    // The comment handling counts the open depth in the first counter and the comments seen in
    // the second, and keeps where the outermost open one began.
    const int64_t openDepth = engine.findings().conditionalCommentCounts[0];
    const int64_t seen = engine.findings().conditionalCommentCounts[1];
    const bool amp = (engine.docType().flags & kDocTypeAmp) != 0;
    // Comments seen and comments still open are judged separately: the first test concerns their
    // use at all, the last one a missing end, so a document can get both messages.
    if (seen > 0) {
        StrStore text;
        appendCounted(text, seen, L"summary-conditional-comments-one", L"summary-conditional-comments-many");
        // Outside AMP the use of these comments is a warning with advice; in an AMP document it is
        // an error with a different sentence and no location.
        if (!amp) {
            appendSentence(text, L"summary-conditional-comments-discouraged");
            if (showMoreInfoLinks(engine))
                appendSentence(text, L"summary-conditional-comments-support");
            appendMoreInfo(engine, text, kConditionalCommentsPage);
            SymbolValueEntry *first = ruleVariables(engine).find(L"ie_conditional_comment_first_loc");
            LocStore firstLocation;
            // The variable may be missing or hold something other than a location. The warning is
            // then sent with a null location rather than with the empty firstLocation.
            const bool located = first != nullptr && first->value.isLocation();
            if (located)
                first->value.getLocationInto(firstLocation);
            const LocStore *location = located ? &firstLocation : nullptr;
            // Strict mode changes the ID and the number passed on, 50 instead of 9, but the
            // message stays a warning. addVendorCssNote differs: there the same flag turns the
            // message into an error.
            const bool strict = (engine.run().flags & kRunRuleStrict) != 0;
            addMessage(*engine.getInterpreter(), 0x101,
                       strict ? MessageId::addConditionalCommentNotesId : MessageId::addConditionalCommentNotesId2,
                       InterpreterW::msgWarning, strict ? 50 : 9, text, location);
        } else {
            appendSentence(text, L"summary-conditional-comments-amp", {.text1 = kConditionalCommentsPage});
            addMessage(*engine.getInterpreter(), 1, MessageId::addConditionalCommentNotesMessage,
                       InterpreterW::msgError, 55, text, nullptr);
        }
    }
    // Requires both a positive depth and a kept location, because the location is dereferenced for
    // the line number in the text and passed along with the message too.
    if (openDepth > 0 && engine.findings().conditionalCommentLoc) {
        StrStore text;
        appendSentence(text, L"summary-conditional-comments-unended",
                       {.int1 = static_cast<int64_t>(engine.findings().conditionalCommentLoc->getLine())});
        addMessage(*engine.getInterpreter(), 1, MessageId::addConditionalCommentNotesMessage2, InterpreterW::msgError,
                   9, text, engine.findings().conditionalCommentLoc.get());
    }
}

static void addVendorCssNote(ValEngine &engine, int32_t number, const wchar_t *one, const wchar_t *many,
                             int32_t messageId, int32_t errorId)
{
    // ruleValueInt and ruleValueString are asked with the same number: the first gives the count,
    // the second the names to quote.
    const int64_t count = ruleValueInt(engine, number);
    if (count <= 0)
        return;
    StrStore text;
    // A named local, because the arguments built from it on the next line hold a pointer into it
    // until the sentence is composed.
    const StrStore used(ruleValueString(engine, number));
    MessageTable::Args args = quoting(used);
    // Only the first sentence follows the count. For number 121 with a count of 1 it gets
    // "pseudo-element", while the second sentence gets "pseudo-elements" regardless.
    args.text2 = count == 1 ? one : many;
    appendSentence(text, count == 1 ? L"summary-vendor-css-one" : L"summary-vendor-css-many", args);
    appendSentence(text, L"summary-vendor-css-ignored", {.text1 = many});
    // With the strict flag the note becomes an error under errorId, otherwise it is a plain
    // message under messageId.
    const bool strict = (engine.run().flags & kRunRuleStrict) != 0;
    addMessage(*engine.getInterpreter(), 3, strict ? errorId : messageId,
               strict ? InterpreterW::msgError : InterpreterW::msgMessage, 5, text, nullptr);
}
