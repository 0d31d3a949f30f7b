// The keywords by which rule programs read the engine: option, document and run-state tests,
// the current tag and attribute, and a few job values. The evaluator hands a keyword's token
// kind here and stores what comes back. Without an engine (the configuration's own programs)
// a test answers 0, a text or node stays undefined, and the few keywords with another
// no-engine answer say so.
#include "api/IntegerValues.h"
#include "api/StringValues.h"
#include "config/TagStore.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/lang/TokenKinds.h"

namespace {

// Program types under which an attribute is current.
constexpr uint32_t kAttributeProgram = 32;
constexpr uint32_t kAttributeValueProgram = 1024;
// Program type of end-tag programs.
constexpr uint32_t kEndTagProgram = 16;

constexpr int32_t kJobModeIndex = 5004;
constexpr int32_t kJobDocumentFlags = 5012;
constexpr int32_t kJobModeName = 8011;

using Test = bool (ValEngine::*)() const;

struct TruthRow {
    int32_t kind;
    Test test;
};

// The keywords that answer one test of the engine as 0 or 1.
const TruthRow kTruthRows[] = {
    {tkHasPHPScript, &ValEngine::isRunFlag0x400},
    {tkIsCustomElementsEnabled, &ValEngine::isCustomElementsChecking},
    {tkHasDocType, &ValEngine::hasDocType},
    {tkHasNoDocType, &ValEngine::hasNoDocType},
    {tkIsAccAndWCAG10Enabled, &ValEngine::isAccessibilityWcag1Checking},
    {tkIsAccAndWCAG20Enabled, &ValEngine::isWcag2AccessibilityChecking},
    {tkIsAccAndWCAG21Enabled, &ValEngine::isAccessibilityWcag2Option512},
    {tkIsAccAndWCAG22Enabled, &ValEngine::isAccessibilityWcag22Checking},
    {tkIsAccEnabled, &ValEngine::isAccessibilityChecking},
    {tkIsAMPHTMLTypeDoc, &ValEngine::isDocTypeFlag0x1000000},
    {tkIsAngularJSEnabled, &ValEngine::isAngularJsChecking},
    {tkIsCFMLTypeDocument, &ValEngine::isServerSideCodeOption},
    {tkIsCLF20Enabled, &ValEngine::isClfChecking},
    {tkIsCSSEnabled, &ValEngine::isCssChecking},
    {tkIsCurrentTagSelfClosed, &ValEngine::isCurrentTagSelfClosed},
    {tkIsDocFromDOM, &ValEngine::isDocFromDom},
    {tkIsEPUBTypeDoc, &ValEngine::isEpubDocType},
    {tkIsExtendedMessagesEnabled, &ValEngine::showMoreInfoLinks},
    {tkIsForeignTypeDoc, &ValEngine::isForeignDocument},
    {tkIsFullDoc, &ValEngine::isFullDocument},
    {tkIsMessageCommentTypeEnabled, &ValEngine::isCommentOutput},
    {tkIsMessageMessageTypeEnabled, &ValEngine::isMessageOutput},
    {tkIsMessageWarningTypeEnabled, &ValEngine::isWarningOutput},
    {tkIsMobileEnabled, &ValEngine::isMobileChecking},
    {tkIsHTMLOrXHTMLTypeDoc, &ValEngine::isHtmlDocType},
    {tkIsHTML5TypeDoc, &ValEngine::isHtml5DocTypeDecl},
    {tkIsHTML51TypeDoc, &ValEngine::isHtml51DocTypeDecl},
    {tkIsHTML52TypeDoc, &ValEngine::isHtml52DocTypeDecl},
    {tkIsHTML53TypeDoc, &ValEngine::isHtml53DocTypeDecl},
    {tkIsHTML5OrHigherTypeDoc, &ValEngine::isHtml5DocType},
    {tkIsHTML51OrHigherTypeDoc, &ValEngine::isHtml51DocType},
    {tkIsHTML52OrHigherTypeDoc, &ValEngine::isHtml52DocType},
    {tkIsHTML53OrHigherTypeDoc, &ValEngine::isHtml53DocType},
    {tkIsHTML5OrHigherTypeDocWithAssume, &ValEngine::isHtml5OrNoDocType},
    {tkIsHTML4TypeDoc, &ValEngine::isHtml40DoctypeVariant},
    {tkIsHTML4OrHigherTypeDocWithAssume, &ValEngine::isHtml4OrHigherAssumed},
    {tkIsInQORMainEditor, &ValEngine::alwaysFalse},
    {tkIsInForeignContent, &ValEngine::isInForeignContent},
    {tkIsInSVG, &ValEngine::isInSvg},
    {tkIsLegacyEnabled, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled18, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled21, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled22, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled23, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled24, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled25, &ValEngine::isOutputFlag0x800},
    {tkIsLegacyEnabled26, &ValEngine::isOutputFlag0x800},
    {tkIsMathMLTypeDoc, &ValEngine::isMathMlDocument},
    {tkIsMessageCombineEnabled, &ValEngine::isMessageCombining},
    {tkIsPartialDoc, &ValEngine::isJobFlag0x200},
    {tkIsPolyglotTypeDoc, &ValEngine::isPolyglotMode},
    {tkIsRootJob, &ValEngine::isRootJob},
    {tkIsSearchEngineEnabled, &ValEngine::isSearchEngineChecking},
    {tkIsSection508Enabled, &ValEngine::isValidatorFlags2Bit22},
    {tkIsSecurityEnabled, &ValEngine::isSecurityChecking},
    {tkIsSpellCheckingEnabled, &ValEngine::isSpellChecking},
    {tkIsStandardsCompliantMode, &ValEngine::isRunFlag1},
    {tkIsSVGTypeDoc, &ValEngine::isSvgDocument},
    {tkIsWCAG10Enabled, &ValEngine::isValidatorFlags2Bit21},
    {tkIsWCAG10P1Enabled, &ValEngine::isWcag1Priority1},
    {tkIsWCAG10P2Enabled, &ValEngine::isWcag1Priority2},
    {tkIsWCAG10P3Enabled, &ValEngine::isWcag1Priority3},
    {tkIsWCAG20Enabled, &ValEngine::isWcag2Checking},
    {tkIsWCAG20AEnabled, &ValEngine::isWcag2LevelA},
    {tkIsWCAG20AAEnabled, &ValEngine::isWcag2LevelAA},
    {tkIsWCAG20AAAEnabled, &ValEngine::isWcag2LevelAAA},
    {tkIsWCAG21Enabled, &ValEngine::isWcag2Option512},
    {tkIsWCAG22Enabled, &ValEngine::isWcag22Checking},
    {tkIsWebApp, &ValEngine::isWebApp},
    {tkIsXHTMLTypeDoc, &ValEngine::isXmlMode},
    {tkIsXHTML10TypeDoc, &ValEngine::isXhtml10DocType},
    {tkIsXHTML11TypeDoc, &ValEngine::isXhtml11DocType},
    {tkIsXMLTypeDoc, &ValEngine::isXmlSyntax},
};

const TruthRow *findTruthRow(int32_t kind)
{
    for (const TruthRow &row : kTruthRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The keywords answered otherwise, each with its own case below.
const int32_t kOtherKinds[] = {
    tkIsWindows,
    tkQORJOBSUBTYPE,
    tkQORJOBSUBTYPESTRING,
    tkCurrentAttHasEqual,
    tkCurrentAttIndex,
    tkCurrentAttName,
    tkCurrentAttValue,
    tkCurrentAttValue2,
    tkCurrentElementNode,
    tkCurrentTagCategory,
    tkCurrentTagFlags,
    tkCurrentTagName,
    tkDocSourceFlags,
    tkDocTypeFlags,
    tkHasHTTPHeaders,
    tkIsHtmxEnabled,
    tkIsAccEnabledMessageFlag,
    tkIsAttributeValueQuoted,
    tkIsBatchWizardJob,
    tkIsHTTPSRequested,
    tkIsLinkCheckProgramTagsNotDefined,
    tkIsLegacyEnabled27,
    tkIsTagExplicit,
    tkIsValidationAborted,
    tkNumAttributes,
};

int64_t jobInteger(const ValEngine &engine, int32_t id, int64_t missing)
{
    int64_t value = missing;
    if (ZEQGetInteger(engine.jobHandle(), id, &value) < 0)
        return missing;
    return value;
}

}  // namespace

bool ValEngine::isEngineKeyword(int32_t kind)
{
    if (findTruthRow(kind) != nullptr)
        return true;
    for (int32_t other : kOtherKinds)
        if (other == kind)
            return true;
    return false;
}

bool ValEngine::answerKeyword(ValEngine *engine, int32_t kind, uint32_t programType, VarStore &result)
{
    if (const TruthRow *row = findTruthRow(kind)) {
        result.setBool(engine != nullptr && (engine->*row->test)());
        return true;
    }
    TagClass *tag = engine != nullptr ? engine->currentTag.get() : nullptr;
    TagDisAtt *attribute = engine != nullptr ? engine->currentAttribute() : nullptr;
    switch (kind) {
    case tkIsWindows:
    case tkIsBatchWizardJob: result.setBool(false); return true;
    case tkIsHtmxEnabled:
    case tkIsLegacyEnabled27: result.setBool(true); return true;
    case tkDocTypeFlags:
        result.setInt(static_cast<int64_t>(engine != nullptr ? engine->getDocTypeFlags() : 0u));
        return true;
    case tkIsAccEnabledMessageFlag:
        result.setInt(
            static_cast<int64_t>(engine != nullptr ? static_cast<uint32_t>(engine->accessibilityMessageFlag()) : 0u));
        return true;
    case tkIsHTTPSRequested: result.setBool(engine != nullptr && engine->isHttpsPage()); return true;
    case tkIsValidationAborted: result.setBool(engine != nullptr && !engine->canContinue()); return true;
    case tkHasHTTPHeaders: result.setBool(engine != nullptr && engine->hasResponseHeaders != 0); return true;
    case tkIsLinkCheckProgramTagsNotDefined:
        result.setBool(engine != nullptr && engine->linkCheckTagNames == nullptr);
        return true;
    case tkQORJOBSUBTYPE:
        result.setInt(engine != nullptr ? jobInteger(*engine, kJobModeIndex, 0) : int64_t{0});
        return true;
    case tkDocSourceFlags:
        result.setInt(engine != nullptr ? jobInteger(*engine, kJobDocumentFlags, -1) : int64_t{-1});
        return true;
    case tkQORJOBSUBTYPESTRING:
        if (engine == nullptr) {
            result.clear();
        } else {
            const wchar_t *name = ZEQGetStringW(engine->jobHandle(), kJobModeName);
            result.setWcs(name != nullptr ? name : L"");
        }
        return true;
    case tkCurrentTagName:
        if (tag == nullptr || tag->tagDis.slotCount() == 0)
            result.clear();
        else
            result.setStrStore(tag->tagDis.getAtt(0)->name());
        return true;
    case tkCurrentTagFlags: result.setInt(static_cast<int64_t>(tag != nullptr ? tag->getSlotInt(1) : 0)); return true;
    case tkCurrentTagCategory: {
        int64_t category = 0;
        if (tag != nullptr) {
            const TagStore *definition = tag->getDefinition(0);
            category = definition != nullptr ? definition->getCategory() : -1;
        }
        result.setInt(category);
        return true;
    }
    case tkCurrentElementNode:
        if (engine == nullptr) {
            result.clear();
        } else {
            const bool endTag = (programType & kEndTagProgram) != 0;
            result.setNodePtr(endTag ? engine->currentNodeLastChild() : engine->currentNode());
        }
        return true;
    case tkCurrentAttIndex: result.setInt(engine != nullptr ? engine->currentEntryIndex : int64_t{0}); return true;
    case tkCurrentAttName:
        if (attribute == nullptr)
            result.clear();
        else
            result.setStrStore(attribute->name());
        return true;
    case tkCurrentAttValue:
    case tkCurrentAttValue2:
        if (attribute == nullptr) {
            result.clear();
        } else {
            result.setStrStore(attribute->resolvedValue());
            if (kind == tkCurrentAttValue2)
                result.trim();
        }
        return true;
    case tkCurrentAttHasEqual:
        result.setInt(static_cast<int64_t>(attribute != nullptr ? attribute->stateByte() : 0));
        return true;
    case tkIsAttributeValueQuoted:
        result.setInt(static_cast<int64_t>((programType & (kAttributeProgram | kAttributeValueProgram)) != 0 &&
                                           attribute != nullptr && attribute->isValueQuoted()));
        return true;
    case tkNumAttributes:
        result.setInt(tag != nullptr ? static_cast<int64_t>(tag->tagDis.lastIndex()) : int64_t{-1});
        return true;
    case tkIsTagExplicit: result.setInt(static_cast<int64_t>(tag != nullptr && tag->isExplicit())); return true;
    default: return false;
    }
}
