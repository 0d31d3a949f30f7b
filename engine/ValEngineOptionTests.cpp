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
#include "engine/TagClass.h"
#include "engine/ValEngine.h"

namespace {

// Bits of the doctype-flags word.
constexpr uint32_t kDocTypeStrict = 0x2;
constexpr uint32_t kDocTypeHtml4 = 0x10;
constexpr uint32_t kDocTypeXhtml11 = 0x40;
constexpr uint32_t kDocTypeXhtml10 = 0x80;
constexpr uint32_t kDocTypeHtml = 0x100;
constexpr uint32_t kDocTypeNone = 0x400;
constexpr uint32_t kDocTypeHtml5Decl = 0x40000;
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
    return context.job != nullptr && (context.job->settings.formatFlags & mask) != 0;
}

}  // namespace

// ---- Option tests ----

bool ValEngine::isAccessibilityChecking() const
{
    return isOptionSet(ValidatorFlag2::accessibility);
}
int32_t ValEngine::accessibilityMessageFlag() const
{
    return isAccessibilityChecking() ? 16 : 0;
}
bool ValEngine::isAccessibilityWcag1Checking() const
{
    return isOptionSet(ValidatorFlag2::accessibility) && isOptionSet(ValidatorFlag2::wcag1);
}
bool ValEngine::isWcag2AccessibilityChecking() const
{
    return isOptionSet(ValidatorFlag2::accessibility) && isOptionSet(ValidatorFlag3::wcag2);
}
bool ValEngine::isAccessibilityWcag2Option512() const
{
    return isAccessibilityChecking() && isWcag2Option512();
}
bool ValEngine::isAccessibilityWcag22Checking() const
{
    return isAccessibilityChecking() && isWcag22Checking();
}
bool ValEngine::isValidatorFlags2Bit21() const
{
    return isOptionSet(ValidatorFlag2::wcag1);
}
bool ValEngine::isWcag1Priority1() const
{
    return isOptionSet(ValidatorFlag2::wcag1Priority1);
}
bool ValEngine::isWcag1Priority2() const
{
    return isOptionSet(ValidatorFlag2::wcag1Priority2);
}
bool ValEngine::isWcag1Priority3() const
{
    return isOptionSet(ValidatorFlag2::wcag1Priority3);
}
bool ValEngine::isValidatorFlags2Bit22() const
{
    return isOptionSet(ValidatorFlag2::section508);
}
bool ValEngine::isClfChecking() const
{
    return isOptionSet(ValidatorFlag2::clfChecking);
}
bool ValEngine::isWcag2Checking() const
{
    return isOptionSet(ValidatorFlag3::wcag2);
}
bool ValEngine::isWcag2LevelA() const
{
    return isOptionSet(ValidatorFlag3::wcag2LevelA);
}
bool ValEngine::isWcag2LevelAA() const
{
    return isOptionSet(ValidatorFlag3::wcag2LevelAA);
}
bool ValEngine::isWcag2LevelAAA() const
{
    return isOptionSet(ValidatorFlag3::wcag2LevelAAA);
}
bool ValEngine::isWcag2Option512() const
{
    return isOptionSet(ValidatorFlag3::wcag21) && isWcag2Checking();
}
bool ValEngine::isWcag22Checking() const
{
    return isOptionSet(ValidatorFlag3::wcag22) && isWcag2Checking();
}
bool ValEngine::isWcag2TextNotesAA() const
{
    return isWcag2Option512() && isWcag2LevelAA();
}
bool ValEngine::isAngularJsChecking() const
{
    return isOptionSet(ValidatorFlag3::angularJs);
}
bool ValEngine::isCssChecking() const
{
    return isOptionSet(StyleCheckerFlag::cssChecking);
}
bool ValEngine::isHtmlStyleOption0x20000() const
{
    return isHtmlDocType() && isOptionSet(StyleCheckerFlag::collectSelectorNames);
}
bool ValEngine::isSearchEngineChecking() const
{
    return isOptionSet(SearchEngineFlag::searchEngineChecking);
}
bool ValEngine::isMobileChecking() const
{
    return isOptionSet(MobileFlag::mobileChecking);
}
bool ValEngine::isSecurityChecking() const
{
    return isOptionSet(SecurityFlag::securityChecking);
}
bool ValEngine::isCommentOutput() const
{
    return isOptionSet(OutputFlag::comments);
}
bool ValEngine::isWarningOutput() const
{
    return isOptionSet(OutputFlag::warnings);
}
bool ValEngine::isMessageOutput() const
{
    return isOptionSet(OutputFlag::messages);
}
bool ValEngine::isJsonCheckerFlag1() const
{
    return isOptionSet(JsonCheckerFlag::jsonChecking);
}

bool ValEngine::isServerSideCodeOption() const
{
    return run().config != nullptr && hasOption(static_cast<uint32_t>(run().config->validator.validatorFlags),
                                                ValidatorFlag::serverCodeInDocument);
}

bool ValEngine::isValidatorFlag0x80000() const
{
    return run().config != nullptr &&
           hasOption(static_cast<uint32_t>(run().config->validator.validatorFlags), ValidatorFlag::lowerCaseNames);
}

// ---- Document tests; "gated" ones answer false for an SVG or MathML document ----

bool ValEngine::hasDocType() const
{
    return (docType().flags & kDocTypeNone) == 0;
}
bool ValEngine::hasNoDocType() const
{
    return (docType().flags & kDocTypeNone) != 0;
}
bool ValEngine::isHtmlDocType() const
{
    return (docType().flags & kDocTypeHtml) != 0 && !isForeignDocument();
}
bool ValEngine::isHtml40DoctypeVariant() const
{
    return (docType().flags & kDocTypeHtml4) != 0 && !isForeignDocument();
}
bool ValEngine::isStrictHtml4() const
{
    return (docType().flags & (kDocTypeStrict | kDocTypeHtml4)) == (kDocTypeStrict | kDocTypeHtml4) &&
           !isForeignDocument();
}
bool ValEngine::isHtml5DocTypeDecl() const
{
    return (docType().flags & kDocTypeHtml5Decl) != 0 && !isForeignDocument();
}
bool ValEngine::isHtml5DocType() const
{
    return (docType().flags & kDocTypeHtml5Any) != 0 && !isForeignDocument();
}
bool ValEngine::isHtml5OrNoDocType() const
{
    return (docType().flags & (kDocTypeHtml5Any | kDocTypeNone)) != 0 && !isForeignDocument();
}
bool ValEngine::isHtml4OrHigherAssumed() const
{
    return isHtml5OrNoDocType() || isHtml40DoctypeVariant();
}
bool ValEngine::isXhtml10DocType() const
{
    return (docType().flags & kDocTypeXhtml10) != 0;
}
bool ValEngine::isXhtml11DocType() const
{
    return (docType().flags & kDocTypeXhtml11) != 0;
}
bool ValEngine::isStrictXhtml10() const
{
    return (docType().flags & (kDocTypeXhtml10 | kDocTypeStrict)) == (kDocTypeXhtml10 | kDocTypeStrict);
}
bool ValEngine::isDocTypeFlag0x1000000() const
{
    return (docType().flags & kDocTypeAmp) != 0 && !isForeignDocument();
}
bool ValEngine::isEpubDocType() const
{
    return (docType().flags & kDocTypeEpub) != 0 && !isForeignDocument();
}
bool ValEngine::isDocTypeFlag0x800() const
{
    return (docType().flags & 0x800) != 0 && !isForeignDocument();
}
bool ValEngine::isDocTypeFlags0x10014() const
{
    return (docType().flags & 0x10014) == 0x10014 && !isForeignDocument();
}
bool ValEngine::isAriaUsed() const
{
    return (docType().flags & kAriaUsed) != 0;
}
bool ValEngine::isAria11Used() const
{
    return (docType().flags & kAria11Used) != 0;
}
bool ValEngine::isAria12Used() const
{
    return (docType().flags & kAria12Used) != 0;
}
bool ValEngine::isForeignDocument() const
{
    return (docType().standaloneRoot & (kSvgDocument | kMathMlDocument)) != 0;
}
bool ValEngine::isSvgDocument() const
{
    return (docType().standaloneRoot & kSvgDocument) != 0;
}
bool ValEngine::isMathMlDocument() const
{
    return (docType().standaloneRoot & kMathMlDocument) != 0;
}

bool ValEngine::hasXmlDeclaration() const
{
    const ResultClass *result = run().context.result;
    return result != nullptr && result->counters.size() > kXmlDeclarationCounter &&
           result->counters.get(kXmlDeclarationCounter) > 0;
}

bool ValEngine::isXmlSyntax() const
{
    return isXmlMode() || hasXmlDeclaration();
}

bool ValEngine::isHttpsPage()
{
    if (run().securePage == -1)
        isHttpsPageTest();
    return run().securePage == 1;
}

void ValEngine::setHttpsPage(int32_t answer)
{
    if (answer >= -1 && answer <= 1)
        run().securePage = answer;
}

bool ValEngine::isInSvg() const
{
    const StructureStore *outline = structure();
    return outline != nullptr && outline->isInSvg();
}

// ---- Run-state and job tests ----

bool ValEngine::isRunFlag1() const
{
    return (run().flags & kRunStandardsCompliant) != 0;
}
bool ValEngine::isRunFlag0x400() const
{
    return (run().flags & runPhpCodeSeen) != 0;
}
bool ValEngine::isWebApp() const
{
    return (run().flags & kRunWebApp) != 0;
}

bool ValEngine::canContinue() const
{
    if (isAborted())
        return false;
    const MsgStore *store = messageStore();
    return store == nullptr || (store->errorLimitReached == 0 && store->warningLimitReached == 0);
}

bool ValEngine::isMessageCombining() const
{
    const MsgStore *store = messageStore();
    return store != nullptr && (store->flags & MsgStore::flagMergeRepeats) != 0;
}

bool ValEngine::isRootJob() const
{
    return !isNestedJob();
}

bool ValEngine::isFullDocument() const
{
    return !isJobFormatFlag(run().context, kFormatPartial);
}
bool ValEngine::isJobFlag0x200() const
{
    return isJobFormatFlag(run().context, kFormatPartial);
}
bool ValEngine::isDocFromDom() const
{
    return isJobFormatFlag(run().context, kFormatFromDom);
}
bool ValEngine::isJobFlag0x40() const
{
    return isJobFormatFlag(run().context, kFormatFlag0x40);
}
int64_t ValEngine::jobHandle() const
{
    return run().context.job != nullptr ? run().context.job->getHandle() : -1;
}

bool ValEngine::isCurrentTagSelfClosed() const
{
    return tagCursor().tag != nullptr && tagCursor().tag->tagDis.isSelfClosingSyntax();
}

// ---- Setters ----

void ValEngine::setRunFlag0x80000()
{
    run().flags |= kRunCheckProgramMark;
}
void ValEngine::markAriaUsed()
{
    docType().flags |= kAriaUsed;
}
void ValEngine::markAria11Used()
{
    docType().flags |= kAriaUsed | kAria11Used;
}
void ValEngine::markAria12Used()
{
    docType().flags |= kAriaUsed | kAria11Used | kAria12Used;
}
void ValEngine::markDpubAriaUsed()
{
    docType().flags |= kAriaUsed | kDocTypeEpub;
}

int ValEngine::assumeHtml5DocType()
{
    if (isHtml5DocType() || !isHtml5OrNoDocType())
        return 0;
    return setDocTypeFlags(docType().flags | kDocTypeHtml5Decl, true);
}

// ---- Text test ----

bool ValEngine::hasServerCodeMarker(const StrStoreBase &text, int mode) const
{
    return findings().serverCodeCount != 0 && findServerCodeMarker(text.getString(), mode);
}

bool ValEngine::hasServerCodeMarkerWcs(const wchar_t *text, int mode) const
{
    return findings().serverCodeCount != 0 && findServerCodeMarker(text, mode);
}

// ---- Message operations ----

int32_t ValEngine::messageIdIfEnabled(int32_t messageId)
{
    return ZEQGetFlag2(EngineFlag::messageIds) > 0 ? messageId : -1;
}

StrStore &ValEngine::appendVocabularyReference(StrStore &text, const StrStore &term, uint32_t flags)
{
    return appendVocabularyLink(text, term.getString(), static_cast<int>(flags & 0x1));
}
