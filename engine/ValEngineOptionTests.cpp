// The questions the rules, the check programs, the CSS checker and the rule language ask about
// the run: is an option on, what kind of document is this, how far has the run got. Each
// question has one member that names the bit answering it. Option tests read the option word
// on every call: a rule program may change it during the run.
#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"

namespace {

// Bits of the doctype-flags word.
constexpr uint32_t kDocTypeStrict = 0x2;
// Two bits in one mask: a test against it with != 0 holds when either is set.
constexpr uint32_t kDocTypeLoose = 0x4 | 0x8;  // transitional, frameset
constexpr uint32_t kDocTypeHtml4 = 0x10;
constexpr uint32_t kDocTypeXhtml11 = 0x40;
constexpr uint32_t kDocTypeXhtml10 = 0x80;
constexpr uint32_t kDocTypeHtml = 0x100;
constexpr uint32_t kDocTypeNone = 0x400;
constexpr uint32_t kDocTypeHtml5Decl = 0x40000;
// Contains the kDocTypeHtml5Decl bit (0x940000 is 0x800000, 0x100000 and 0x40000), so a document
// with that declaration bit also passes each test for any HTML5 doctype.
constexpr uint32_t kDocTypeHtml5Any = 0x940000;
constexpr uint32_t kDocTypeAmp = 0x1000000;
constexpr uint32_t kDocTypeEpub = 0x10000000;
constexpr uint32_t kAriaUsed = 0x2000000;
constexpr uint32_t kAria11Used = 0x4000000;
constexpr uint32_t kAria12Used = 0x20000000;

// Bits of the foreign-document word (standaloneRoot).
constexpr uint32_t kSvgDocument = 0x1;
constexpr uint32_t kMathMlDocument = 0x2;

// Run-state bits read here only.
constexpr uint32_t kRunStandardsCompliant = 0x1;
constexpr uint32_t kRunWebApp = 0x400000;
constexpr uint32_t kRunCheckProgramMark = 0x80000;

// Bits of the job's format word (2002).

constexpr int kXmlDeclarationCounter = 17;

// A bit of the job's format word (2002); false without a job.
bool isJobFormatFlag(const RunContext &context, uint32_t mask)
{
    // The null test has to come first, since a run context may have no job.
    return context.job != nullptr && (context.job->settings.formatFlags & mask) != 0;
}

}  // namespace

// ---- Option tests ----

bool isAccessibilityChecking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::accessibility);
}
// Gives a number instead of a bool: 16 when accessibility checking is on, otherwise 0, so a caller
// can or it into a flag word without a branch.
int32_t accessibilityMessageFlag(const ValEngine &engine)
{
    return isAccessibilityChecking(engine) ? 16 : 0;
}
// Needs both bits. The wcag1 bit alone is answered by isValidatorFlags2Bit21, which is true even
// when accessibility checking is off.
bool isAccessibilityWcag1Checking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::accessibility) && engine.isOptionSet(ValidatorFlag2::wcag1);
}
bool isWcag2AccessibilityChecking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::accessibility) && engine.isOptionSet(ValidatorFlag3::wcag2);
}
// True only with three bits on: accessibility, wcag21 and wcag2, the last two tested through
// isWcag2Option512.
bool isAccessibilityWcag2Option512(const ValEngine &engine)
{
    return isAccessibilityChecking(engine) && isWcag2Option512(engine);
}
bool isAccessibilityWcag22Checking(const ValEngine &engine)
{
    return isAccessibilityChecking(engine) && isWcag22Checking(engine);
}
bool isValidatorFlags2Bit21(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::wcag1);
}
bool isWcag1Priority1(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::wcag1Priority1);
}
bool isWcag1Priority2(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::wcag1Priority2);
}
bool isWcag1Priority3(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::wcag1Priority3);
}
bool isValidatorFlags2Bit22(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::section508);
}
bool isClfChecking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::clfChecking);
}
bool isWcag2Checking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::wcag2);
}
bool isWcag2LevelA(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::wcag2LevelA);
}
bool isWcag2LevelAA(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::wcag2LevelAA);
}
bool isWcag2LevelAAA(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::wcag2LevelAAA);
}
// The wcag21 bit counts only together with the wcag2 bit; set alone it gives false.
// isWcag22Checking follows the same rule for wcag22, and does not ask for wcag21.
bool isWcag2Option512(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::wcag21) && isWcag2Checking(engine);
}
bool isWcag22Checking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::wcag22) && isWcag2Checking(engine);
}
// Combines wcag21, wcag2 and level AA. The accessibility bit is not asked for, unlike in
// isAccessibilityWcag2Option512.
bool isWcag2TextNotesAA(const ValEngine &engine)
{
    return isWcag2Option512(engine) && isWcag2LevelAA(engine);
}
bool isAngularJsChecking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag3::angularJs);
}
bool isCssChecking(const ValEngine &engine)
{
    return engine.isOptionSet(StyleCheckerFlag::cssChecking);
}
// Depends on the document as well as the option: without the HTML doctype bit, or in an SVG or
// MathML document, the answer is false even when the option is on.
bool isHtmlStyleOption0x20000(const ValEngine &engine)
{
    return isHtmlDocType(engine) && engine.isOptionSet(StyleCheckerFlag::collectSelectorNames);
}
bool isSearchEngineChecking(const ValEngine &engine)
{
    return engine.isOptionSet(SearchEngineFlag::searchEngineChecking);
}
bool isMobileChecking(const ValEngine &engine)
{
    return engine.isOptionSet(MobileFlag::mobileChecking);
}
bool isSecurityChecking(const ValEngine &engine)
{
    return engine.isOptionSet(SecurityFlag::securityChecking);
}
bool isCommentOutput(const ValEngine &engine)
{
    return engine.isOptionSet(OutputFlag::comments);
}
bool isWarningOutput(const ValEngine &engine)
{
    return engine.isOptionSet(OutputFlag::warnings);
}
bool isMessageOutput(const ValEngine &engine)
{
    return engine.isOptionSet(OutputFlag::messages);
}
bool isJsonCheckerFlag1(const ValEngine &engine)
{
    return engine.isOptionSet(JsonCheckerFlag::jsonChecking);
}

bool isServerSideCodeOption(const ValEngine &engine)
{
    // Reads the flag word straight from the configuration, so the run has to have one; without it
    // the option counts as off. The next function works the same way.
    return engine.run().config != nullptr &&
           hasOption(static_cast<uint32_t>(engine.run().config->validator.validatorFlags),
                     ValidatorFlag::serverCodeInDocument);
}

bool isValidatorFlag0x80000(const ValEngine &engine)
{
    return engine.run().config != nullptr &&
           hasOption(static_cast<uint32_t>(engine.run().config->validator.validatorFlags),
                     ValidatorFlag::lowerCaseNames);
}

// ---- Document tests; "gated" ones answer false for an SVG or MathML document ----

bool hasDocType(const ValEngine &engine)
{
    // The bit records that a doctype is absent, so a flag word of 0 already answers true here.
    // hasNoDocType is the exact opposite.
    return (engine.docType().flags & kDocTypeNone) == 0;
}
bool hasNoDocType(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeNone) != 0;
}
bool isHtmlDocType(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeHtml) != 0 && !isForeignDocument(engine);
}
bool isHtml40DoctypeVariant(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeHtml4) != 0 && !isForeignDocument(engine);
}
bool isStrictHtml4(const ValEngine &engine)
{
    // Comparing with the whole mask demands both bits. Flags of 0x12 pass, while 0x10 (HTML 4
    // without strict) and 0x2 (strict alone) fail; a plain != 0 would let all three through.
    return (engine.docType().flags & (kDocTypeStrict | kDocTypeHtml4)) == (kDocTypeStrict | kDocTypeHtml4) &&
           !isForeignDocument(engine);
}
bool isLooseDocType(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeLoose) != 0 && !isForeignDocument(engine);
}
bool isHtml5DocTypeDecl(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeHtml5Decl) != 0 && !isForeignDocument(engine);
}
bool isHtml5DocType(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeHtml5Any) != 0 && !isForeignDocument(engine);
}
// Also accepts a document with no doctype at all, which isHtml5DocType rejects. assumeHtml5DocType
// relies on this difference.
bool isHtml5OrNoDocType(const ValEngine &engine)
{
    return (engine.docType().flags & (kDocTypeHtml5Any | kDocTypeNone)) != 0 && !isForeignDocument(engine);
}
bool isHtml4OrHigherAssumed(const ValEngine &engine)
{
    return isHtml5OrNoDocType(engine) || isHtml40DoctypeVariant(engine);
}
bool isXhtml10DocType(const ValEngine &engine)
{
    // Not gated, like the other two XHTML tests: the bit counts even if the document is SVG or
    // MathML.
    return (engine.docType().flags & kDocTypeXhtml10) != 0;
}
bool isXhtml11DocType(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeXhtml11) != 0;
}
bool isStrictXhtml10(const ValEngine &engine)
{
    return (engine.docType().flags & (kDocTypeXhtml10 | kDocTypeStrict)) == (kDocTypeXhtml10 | kDocTypeStrict);
}
bool isDocTypeFlag0x1000000(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeAmp) != 0 && !isForeignDocument(engine);
}
bool isEpubDocType(const ValEngine &engine)
{
    return (engine.docType().flags & kDocTypeEpub) != 0 && !isForeignDocument(engine);
}
bool isDocTypeFlag0x800(const ValEngine &engine)
{
    return (engine.docType().flags & 0x800) != 0 && !isForeignDocument(engine);
}
bool isDocTypeFlags0x10014(const ValEngine &engine)
{
    // All three bits 0x10000, 0x10 and 0x4 must be set. Flags of 0x14 fail because 0x10000 is
    // absent.
    return (engine.docType().flags & 0x10014) == 0x10014 && !isForeignDocument(engine);
}
bool isAriaUsed(const ValEngine &engine)
{
    return (engine.docType().flags & kAriaUsed) != 0;
}
bool isAria11Used(const ValEngine &engine)
{
    return (engine.docType().flags & kAria11Used) != 0;
}
bool isAria12Used(const ValEngine &engine)
{
    return (engine.docType().flags & kAria12Used) != 0;
}
// Looks at standaloneRoot, a word separate from the doctype flags. The gated tests call this, so
// setting either of its bits turns them all to false whatever the doctype flags hold.
bool isForeignDocument(const ValEngine &engine)
{
    return (engine.docType().standaloneRoot & (kSvgDocument | kMathMlDocument)) != 0;
}
bool isSvgDocument(const ValEngine &engine)
{
    return (engine.docType().standaloneRoot & kSvgDocument) != 0;
}
bool isMathMlDocument(const ValEngine &engine)
{
    return (engine.docType().standaloneRoot & kMathMlDocument) != 0;
}

bool hasXmlDeclaration(const ValEngine &engine)
{
    const ResultClass *result = engine.run().context.result;
    // The size is checked before the read because the list may be shorter: with 17 counters the
    // last index is 16 and the answer is false. A count of 1 or more means a declaration was seen.
    return result != nullptr && result->counters.size() > kXmlDeclarationCounter &&
           result->counters.get(kXmlDeclarationCounter) > 0;
}

bool isXmlSyntax(const ValEngine &engine)
{
    return isXmlMode(engine) || hasXmlDeclaration(engine);
}

bool isHttpsPage(ValEngine &engine)
{
    // The value -1 means not yet determined, so the test runs on the first question and its answer
    // in securePage serves later ones. That is why the engine is not const here. If the value is
    // still -1 after the test, the answer is false and the next call tests again.
    if (engine.run().securePage == -1)
        isHttpsPageTest(engine);
    return engine.run().securePage == 1;
}

void setHttpsPage(ValEngine &engine, int32_t answer)
{
    // Accepts -1, 0 and 1 and ignores other values, leaving the earlier answer in place. Passing
    // -1 makes isHttpsPage run its test again.
    if (answer >= -1 && answer <= 1)
        engine.run().securePage = answer;
}

bool isInSvg(const ValEngine &engine)
{
    // Without a structure store there is no outline to ask, and the answer is false.
    const StructureStore *outline = structure(engine);
    return outline != nullptr && outline->isInSvg();
}

// ---- Run-state and job tests ----

bool isRunFlag1(const ValEngine &engine)
{
    return (engine.run().flags & kRunStandardsCompliant) != 0;
}
bool isRunFlag0x400(const ValEngine &engine)
{
    return (engine.run().flags & ValEngine::runPhpCodeSeen) != 0;
}
bool isWebApp(const ValEngine &engine)
{
    return (engine.run().flags & kRunWebApp) != 0;
}

bool canContinue(const ValEngine &engine)
{
    if (engine.isAborted())
        return false;
    // Asked for every token: the store is read here rather than through messageStore().
    const ResultClass *result = engine.run().context.result;
    const MsgStore *store = result != nullptr ? result->messages.get() : nullptr;
    // A run without a store has no limits to reach and may go on. With one, reaching either the
    // error limit or the warning limit is enough to stop.
    return store == nullptr || (store->errorLimitReached == 0 && store->warningLimitReached == 0);
}

bool isMessageCombining(const ValEngine &engine)
{
    const MsgStore *store = messageStore(engine);
    return store != nullptr && (store->flags & MsgStore::flagMergeRepeats) != 0;
}

bool isRootJob(const ValEngine &engine)
{
    return !isNestedJob(engine);
}

bool isFullDocument(const ValEngine &engine)
{
    // Without a job the partial bit reads as false, so the document counts as full. isJobFlag0x200
    // tests the same bit and gives the opposite answer in every case.
    return !isJobFormatFlag(engine.run().context, kFormatPartial);
}
bool isJobFlag0x200(const ValEngine &engine)
{
    return isJobFormatFlag(engine.run().context, kFormatPartial);
}
bool isDocFromDom(const ValEngine &engine)
{
    return isJobFormatFlag(engine.run().context, kFormatFromDom);
}
bool isJobFlag0x40(const ValEngine &engine)
{
    return isJobFormatFlag(engine.run().context, kFormatFlag0x40);
}
// Returns -1 when the run has no job, so callers must be ready for that value in place of a
// handle.
int64_t jobHandle(const ValEngine &engine)
{
    return engine.run().context.job != nullptr ? engine.run().context.job->getHandle() : -1;
}

bool isCurrentTagSelfClosed(const ValEngine &engine)
{
    // The cursor may stand on no tag, and then the answer is false.
    return engine.tagCursor().tag != nullptr && engine.tagCursor().tag->tagDis.isSelfClosingSyntax();
}

// ---- Setters ----

void setRunFlag0x80000(ValEngine &engine)
{
    // The setters from here on add bits with |= and leave the others alone, so calling one twice
    // changes nothing more.
    engine.run().flags |= kRunCheckProgramMark;
}
void markAriaUsed(ValEngine &engine)
{
    engine.docType().flags |= kAriaUsed;
}
void markAria11Used(ValEngine &engine)
{
    engine.docType().flags |= kAriaUsed | kAria11Used;
}
// A later ARIA version implies the earlier ones: this sets 0x26000000, after which isAriaUsed and
// isAria11Used are true as well. Code that adds a version should keep this chain.
void markAria12Used(ValEngine &engine)
{
    engine.docType().flags |= kAriaUsed | kAria11Used | kAria12Used;
}
// Sets the EPUB doctype bit along with the ARIA bit, so isEpubDocType answers true from now on
// unless the document is SVG or MathML.
void markDpubAriaUsed(ValEngine &engine)
{
    engine.docType().flags |= kAriaUsed | kDocTypeEpub;
}

int assumeHtml5DocType(ValEngine &engine)
{
    // Returns 0 without a change if the document is HTML5 already, has another doctype, or is SVG
    // or MathML. What remains is a document whose missing-doctype bit is set and which has no
    // HTML5 bit.
    if (isHtml5DocType(engine) || !isHtml5OrNoDocType(engine))
        return 0;
    // Adds the declaration bit to the present word: flags of 0x400 are passed on as 0x40400. The
    // change goes through setDocTypeFlags instead of a direct write as in the setters above, and
    // its result is returned.
    return setDocTypeFlags(engine, engine.docType().flags | kDocTypeHtml5Decl, true);
}

// ---- Text test ----

bool hasServerCodeMarker(const ValEngine &engine, const StrStoreBase &text, int mode)
{
    // The count is checked first, so the text is searched only when the run has recorded server
    // code. With a count of 0 the answer is false even if the text contains a marker.
    return engine.findings().serverCodeCount != 0 && findServerCodeMarker(engine, text.getString(), mode);
}

bool hasServerCodeMarkerWcs(const ValEngine &engine, const wchar_t *text, int mode)
{
    return engine.findings().serverCodeCount != 0 && findServerCodeMarker(engine, text, mode);
}

// ---- Message operations ----

int32_t messageIdIfEnabled(int32_t messageId)
{
    // With the messageIds flag at 0 or below, each id becomes -1, so callers can pass the result
    // on without asking about the flag themselves.
    return ZEQGetFlag2(EngineFlag::messageIds) > 0 ? messageId : -1;
}

StrStore &appendVocabularyReference(ValEngine &engine, StrStore &text, const StrStore &term, uint32_t flags)
{
    // Only the lowest bit of flags is passed on: 0x3 becomes 1 and 0x2 becomes 0.
    return appendVocabularyLink(engine, text, term.getString(), static_cast<int>(flags & 0x1));
}
