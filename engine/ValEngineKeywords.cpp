// The keywords by which rule programs read the engine: option, document and run-state tests,
// the current tag and attribute, and a few job values. The evaluator hands a keyword's token
// kind here and stores what comes back. Without an engine (the configuration's own programs)
// a test answers 0, a text or node stays undefined, and the few keywords with another
// no-engine answer say so.
#include <array>

#include "api/IntegerValues.h"
#include "api/StringValues.h"
#include "config/TagStore.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/RuleKeywords.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"

// The engine goes unnamed because the answer doesn't depend on it. The parameter stays so that the
// function fits the Test pointer type and can sit in kTruthRows beside the real tests.
static bool isSpellChecking(const ValEngine &)
{
    return false;
}
// Fills a row in kTruthRows for a keyword whose answer is fixed at 0, here tkIsInQORMainEditor.
// The row keeps the keyword known to findTruthRow, so a rule program that uses it still gets an
// answer.
static bool alwaysFalse(const ValEngine &)
{
    return false;
}
// Asks the plain HTML5 declaration test, so isHTML51TypeDoc and isHTML5TypeDoc give the same
// answer for the same document. A rule can't use the pair to tell the two versions apart.
static bool isHtml51DocTypeDecl(const ValEngine &engine)
{
    return isHtml5DocTypeDecl(engine);
}
// Takes the HTML5 declaration answer too, which makes isHTML53TypeDoc agree with isHTML5TypeDoc
// and isHTML51TypeDoc.
static bool isHtml53DocTypeDecl(const ValEngine &engine)
{
    return isHtml5DocTypeDecl(engine);
}
// The "or higher" keyword for 5.1 shares the HTML5 test, so a document that passes
// isHTML5OrHigherTypeDoc passes this one as well.
static bool isHtml51DocType(const ValEngine &engine)
{
    return isHtml5DocType(engine);
}
// Same sharing for 5.2: the answer is that of isHtml5DocType, with no look at a minor version.
static bool isHtml52DocType(const ValEngine &engine)
{
    return isHtml5DocType(engine);
}

namespace {

// Program types under which an attribute is current.
constexpr uint32_t kAttributeProgram = 32;
// Program types are tested as bits of a mask. Together with kAttributeProgram this makes 32 | 1024
// = 1056, and tkIsAttributeValueQuoted accepts a program that has either bit.
constexpr uint32_t kAttributeValueProgram = 1024;
// Program type of end-tag programs.
constexpr uint32_t kEndTagProgram = 16;

// Id handed to ZEQGetInteger for tkQORJOBSUBTYPE; a failed read answers 0.
constexpr int32_t kJobModeIndex = 5004;
// Id handed to ZEQGetInteger for tkDocSourceFlags; a failed read answers -1, so it can't be
// mistaken for a flags word of 0.
constexpr int32_t kJobDocumentFlags = 5012;
// Id of a text, not a number: it goes to ZEQGetStringW and must not be passed to jobInteger.
constexpr int32_t kJobModeName = 8011;

using Test = bool (*)(const ValEngine &);

// Ties a keyword kind to the function that answers it. A keyword that is a plain yes or no about
// the engine needs just a row of this type; one that yields a number, text or node, or that looks
// at the program type, needs a case in answerKeyword.
struct TruthRow {
    // Token kind of the keyword. It should occur once in the table: with a repeated kind the
    // indexed lookup would yield the last row and the scan the first.
    int32_t kind;
    // Takes the engine by reference, so the caller has to rule out a null engine before calling
    // through it.
    Test test;
};

// The keywords that answer one test of the engine as 0 or 1.
const TruthRow kTruthRows[] = {
    {tkHasPHPScript, &isRunFlag0x400},
    {tkIsCustomElementsEnabled, &isCustomElementsChecking},
    {tkHasDocType, &hasDocType},
    {tkHasNoDocType, &hasNoDocType},
    {tkIsAccAndWCAG10Enabled, &isAccessibilityWcag1Checking},
    {tkIsAccAndWCAG20Enabled, &isWcag2AccessibilityChecking},
    {tkIsAccAndWCAG21Enabled, &isAccessibilityWcag2Option512},
    {tkIsAccAndWCAG22Enabled, &isAccessibilityWcag22Checking},
    {tkIsAccEnabled, &isAccessibilityChecking},
    {tkIsAMPHTMLTypeDoc, &isDocTypeFlag0x1000000},
    {tkIsAngularJSEnabled, &isAngularJsChecking},
    {tkIsCFMLTypeDocument, &isServerSideCodeOption},
    {tkIsCLF20Enabled, &isClfChecking},
    {tkIsCSSEnabled, &isCssChecking},
    {tkIsCurrentTagSelfClosed, &isCurrentTagSelfClosed},
    {tkIsDocFromDOM, &isDocFromDom},
    {tkIsEPUBTypeDoc, &isEpubDocType},
    {tkIsExtendedMessagesEnabled, &showMoreInfoLinks},
    {tkIsForeignTypeDoc, &isForeignDocument},
    {tkIsFullDoc, &isFullDocument},
    {tkIsMessageCommentTypeEnabled, &isCommentOutput},
    {tkIsMessageMessageTypeEnabled, &isMessageOutput},
    {tkIsMessageWarningTypeEnabled, &isWarningOutput},
    {tkIsMobileEnabled, &isMobileChecking},
    {tkIsHTMLOrXHTMLTypeDoc, &isHtmlDocType},
    {tkIsHTML5TypeDoc, &isHtml5DocTypeDecl},
    {tkIsHTML51TypeDoc, &isHtml51DocTypeDecl},
    {tkIsHTML52TypeDoc, &isHtml52DocTypeDecl},
    {tkIsHTML53TypeDoc, &isHtml53DocTypeDecl},
    {tkIsHTML5OrHigherTypeDoc, &isHtml5DocType},
    {tkIsHTML51OrHigherTypeDoc, &isHtml51DocType},
    {tkIsHTML52OrHigherTypeDoc, &isHtml52DocType},
    {tkIsHTML53OrHigherTypeDoc, &isHtml53DocType},
    {tkIsHTML5OrHigherTypeDocWithAssume, &isHtml5OrNoDocType},
    {tkIsHTML4TypeDoc, &isHtml40DoctypeVariant},
    {tkIsHTML4OrHigherTypeDocWithAssume, &isHtml4OrHigherAssumed},
    {tkIsInQORMainEditor, &alwaysFalse},
    {tkIsInForeignContent, &isInForeignContent},
    {tkIsInSVG, &isInSvg},
    {tkIsLegacyEnabled, &isOutputFlag0x800},
    {tkIsLegacyEnabled18, &isOutputFlag0x800},
    {tkIsLegacyEnabled21, &isOutputFlag0x800},
    {tkIsLegacyEnabled22, &isOutputFlag0x800},
    {tkIsLegacyEnabled23, &isOutputFlag0x800},
    {tkIsLegacyEnabled24, &isOutputFlag0x800},
    {tkIsLegacyEnabled25, &isOutputFlag0x800},
    {tkIsLegacyEnabled26, &isOutputFlag0x800},
    {tkIsMathMLTypeDoc, &isMathMlDocument},
    {tkIsMessageCombineEnabled, &isMessageCombining},
    {tkIsPartialDoc, &isJobFlag0x200},
    {tkIsPolyglotTypeDoc, &isPolyglotMode},
    {tkIsRootJob, &isRootJob},
    {tkIsSearchEngineEnabled, &isSearchEngineChecking},
    {tkIsSection508Enabled, &isValidatorFlags2Bit22},
    {tkIsSecurityEnabled, &isSecurityChecking},
    {tkIsSpellCheckingEnabled, &isSpellChecking},
    {tkIsStandardsCompliantMode, &isRunFlag1},
    {tkIsSVGTypeDoc, &isSvgDocument},
    {tkIsWCAG10Enabled, &isValidatorFlags2Bit21},
    {tkIsWCAG10P1Enabled, &isWcag1Priority1},
    {tkIsWCAG10P2Enabled, &isWcag1Priority2},
    {tkIsWCAG10P3Enabled, &isWcag1Priority3},
    {tkIsWCAG20Enabled, &isWcag2Checking},
    {tkIsWCAG20AEnabled, &isWcag2LevelA},
    {tkIsWCAG20AAEnabled, &isWcag2LevelAA},
    {tkIsWCAG20AAAEnabled, &isWcag2LevelAAA},
    {tkIsWCAG21Enabled, &isWcag2Option512},
    {tkIsWCAG22Enabled, &isWcag22Checking},
    {tkIsWebApp, &isWebApp},
    {tkIsXHTMLTypeDoc, &isXmlMode},
    {tkIsXHTML10TypeDoc, &isXhtml10DocType},
    {tkIsXHTML11TypeDoc, &isXhtml11DocType},
    {tkIsXMLTypeDoc, &isXmlSyntax},
};

// Every use of a keyword in a rule program asks here, so the rows of the keyword kinds (from
// 10000 on) are found by kind in a table made once; the few older kinds are scanned for.
constexpr int32_t kFirstKeywordKind = 10000;
// Size of the indexed range, which covers kinds 10000 to 10255. A row with a kind outside it still
// works, because findTruthRow then falls back to the scan; it just costs more on each use.
constexpr int32_t kKeywordKindSpan = 256;

// Returns the row for a kind, or null when the kind isn't a plain truth keyword. Both
// isEngineKeyword and answerKeyword ask here first, so a kind with a row here never reaches the
// switch or kOtherKinds.
const TruthRow *findTruthRow(int32_t kind)
{
    // A function-local static is initialised on the first call, and C++ makes that initialisation
    // thread-safe. The stored pointers stay valid because kTruthRows has static storage.
    static const std::array<const TruthRow *, kKeywordKindSpan> byKind = [] {
        // The empty braces set each slot to null. That matters because kinds in the range without
        // a row must read as "not found" and not as a stray pointer.
        std::array<const TruthRow *, kKeywordKindSpan> table{};
        // Each row lands in the slot given by its kind less 10000, so a kind of 10007 would go to
        // slot 7. Rows outside the span are skipped here, since their index would fall outside the
        // array.
        for (const TruthRow &row : kTruthRows)
            if (row.kind >= kFirstKeywordKind && row.kind - kFirstKeywordKind < kKeywordKindSpan)
                table[static_cast<size_t>(row.kind - kFirstKeywordKind)] = &row;
        return table;
    }();
    // The bounds must match those used when filling the table. The lower bound is tested first, so
    // the index can't be negative. A null slot is the final answer for a kind in this range; no
    // scan follows.
    if (kind >= kFirstKeywordKind && kind - kFirstKeywordKind < kKeywordKindSpan)
        return byKind[static_cast<size_t>(kind - kFirstKeywordKind)];
    // Reached for kinds below 10000 or from 10256 on. The scan covers the whole table, so it finds
    // rows the index left out.
    for (const TruthRow &row : kTruthRows)
        if (row.kind == kind)
            return &row;
    // Null is an ordinary result: it sends the caller on to the keywords with their own cases.
    return nullptr;
}

// The keywords answered otherwise, each with its own case below.
const int32_t kOtherKinds[] = {
    tkQORJOBSUBTYPE,          tkQORJOBSUBTYPESTRING, tkCurrentAttHasEqual,  tkCurrentAttIndex,
    tkCurrentAttName,         tkCurrentAttValue,     tkCurrentAttValue2,    tkCurrentElementNode,
    tkCurrentTagCategory,     tkCurrentTagFlags,     tkCurrentTagName,      tkDocSourceFlags,
    tkDocTypeFlags,           tkHasHTTPHeaders,      tkIsHtmxEnabled,       tkIsAccEnabledMessageFlag,
    tkIsAttributeValueQuoted, tkIsBatchWizardJob,    tkIsHTTPSRequested,    tkIsLinkCheckProgramTagsNotDefined,
    tkIsLegacyEnabled27,      tkIsTagExplicit,       tkIsValidationAborted, tkNumAttributes,
};

// Reads one integer of the engine's job by id. The caller chooses what a failed read looks like,
// since 0 is a fair default for one keyword and would be misleading for another.
int64_t jobInteger(const ValEngine &engine, int32_t id, int64_t missing)
{
    // Starting from the default means that a call which reports success without storing anything
    // still yields the default and not an uninitialised number.
    int64_t value = missing;
    // A negative return counts as failure. The default is then returned afresh, so whatever the
    // call may have left in value is ignored.
    if (ZEQGetInteger(jobHandle(engine), id, &value) < 0)
        return missing;
    return value;
}

}  // namespace

// Tells whether answerKeyword would handle a kind, without needing an engine. The result rests on
// kOtherKinds matching the cases of that switch: a case added there but not listed here would be
// answered and yet denied by this test.
bool isEngineKeyword(int32_t kind)
{
    if (findTruthRow(kind) != nullptr)
        return true;
    // A short linear scan over the kinds that have no truth row.
    for (int32_t other : kOtherKinds)
        if (other == kind)
            return true;
    return false;
}

// Writes the keyword's value into result and returns true, or returns false and leaves result
// untouched for a kind it doesn't know. The engine may be null. The programType bits matter to two
// keywords, tkCurrentElementNode and tkIsAttributeValueQuoted; the rest ignore them.
bool answerKeyword(ValEngine *engine, int32_t kind, uint32_t programType, VarStore &result)
{
    if (const TruthRow *row = findTruthRow(kind)) {
        // The order of the && is what guards the dereference: without an engine the test isn't
        // called at all.
        result.setBool(engine != nullptr && row->test(*engine));
        return true;
    }
    // Fetched once for the cases below, which then need to check just the pointer. Null means
    // either that there is no engine or that the cursor has no tag at the moment, and the cases
    // treat both alike. The pointer is borrowed from the cursor and is not to be kept.
    TagClass *tag = engine != nullptr ? engine->tagCursor().tag.get() : nullptr;
    // Null here likewise covers both a missing engine and a moment when no attribute is current.
    TagDisAtt *attribute = engine != nullptr ? currentAttribute(*engine) : nullptr;
    switch (kind) {
    // A fixed answer that needs no engine.
    case tkIsBatchWizardJob: result.setBool(false); return true;
    // These two answer 1 in all circumstances, even without an engine, unlike the tests in
    // kTruthRows.
    case tkIsHtmxEnabled:
    case tkIsLegacyEnabled27: result.setBool(true); return true;
    case tkDocTypeFlags:
        result.setInt(static_cast<int64_t>(engine != nullptr ? getDocTypeFlags(*engine) : 0u));
        return true;
    case tkIsAccEnabledMessageFlag:
        // The cast to uint32_t comes before the widening so that a flag in the top bit stays
        // positive: 0x80000000 becomes 2147483648 and not -2147483648.
        result.setInt(
            static_cast<int64_t>(engine != nullptr ? static_cast<uint32_t>(accessibilityMessageFlag(*engine)) : 0u));
        return true;
    case tkIsHTTPSRequested: result.setBool(engine != nullptr && isHttpsPage(*engine)); return true;
    // The engine reports whether it can go on, so the answer is negated. The engine check stands
    // outside the negation; having no engine therefore counts as not aborted.
    case tkIsValidationAborted: result.setBool(engine != nullptr && !canContinue(*engine)); return true;
    case tkHasHTTPHeaders: result.setBool(engine != nullptr && engine->run().hasResponseHeaders != 0); return true;
    case tkIsLinkCheckProgramTagsNotDefined:
        // Tests whether the list pointer is set, not what the list holds, so a list that exists
        // but is empty counts as defined.
        result.setBool(engine != nullptr && engine->run().linkCheckTagNames == nullptr);
        return true;
    case tkQORJOBSUBTYPE:
        // int64_t{0} gives both branches of the conditional the same type; 0 stands both for no
        // engine and for a job value that can't be read.
        result.setInt(engine != nullptr ? jobInteger(*engine, kJobModeIndex, 0) : int64_t{0});
        return true;
    case tkDocSourceFlags:
        // Here -1 marks both a missing engine and a failed read, which leaves 0 to mean that the
        // word was read and has no bits set.
        result.setInt(engine != nullptr ? jobInteger(*engine, kJobDocumentFlags, -1) : int64_t{-1});
        return true;
    case tkQORJOBSUBTYPESTRING:
        if (engine == nullptr) {
            result.clear();
        } else {
            // The lookup may yield null, and the next line turns that into an empty text. Rules
            // can thus tell an engine whose job has no name, which gives empty text, from no
            // engine at all, which gives an undefined value.
            const wchar_t *name = ZEQGetStringW(jobHandle(*engine), kJobModeName);
            result.setWcs(name != nullptr ? name : L"");
        }
        return true;
    case tkCurrentTagName:
        // The tag's name is kept as the name of slot 0, so the slot count has to be checked before
        // getAtt(0) is used. A tag without slots is treated like no tag.
        if (tag == nullptr || tag->tagDis.slotCount() == 0)
            result.clear();
        else
            result.setStrStore(tag->tagDis.getAtt(0)->name());
        return true;
    // Slot integer 1 of the tag is passed on as a number; without a tag the answer is 0, which
    // looks the same as a tag whose value is 0.
    case tkCurrentTagFlags: result.setInt(static_cast<int64_t>(tag != nullptr ? tag->getSlotInt(1) : 0)); return true;
    // Three outcomes are kept apart: 0 when there is no current tag, -1 when there is a tag but no
    // definition was found for it, and otherwise the category of its definition.
    case tkCurrentTagCategory: {
        int64_t category = 0;
        if (tag != nullptr) {
            const TagStore *definition = tag->getDefinition(0);
            // A tag can lack a definition, so the null check is needed before asking for the
            // category.
            category = definition != nullptr ? definition->getCategory() : -1;
        }
        result.setInt(category);
        return true;
    }
    case tkCurrentElementNode:
        if (engine == nullptr) {
            result.clear();
        } else {
            // The program type decides which node is meant. It is tested as a bit, so a type of 16
            // selects the last child of the current node, while a type of 32 selects the current
            // node itself.
            const bool endTag = (programType & kEndTagProgram) != 0;
            result.setNodePtr(endTag ? currentNodeLastChild(*engine) : currentNode(*engine));
        }
        return true;
    // The index comes from the cursor without asking whether an attribute is current. A rule that
    // needs to know that should look at CurrentAttName, which is undefined when there is none.
    case tkCurrentAttIndex: result.setInt(engine != nullptr ? engine->tagCursor().entryIndex : int64_t{0}); return true;
    case tkCurrentAttName:
        // No current attribute gives an undefined value, not an empty text.
        if (attribute == nullptr)
            result.clear();
        else
            result.setStrStore(attribute->name());
        return true;
    // Both spellings read the resolved value and differ in one step, so they share a case; a
    // change to how the value is fetched affects both.
    case tkCurrentAttValue:
    case tkCurrentAttValue2:
        if (attribute == nullptr) {
            result.clear();
        } else {
            result.setStrStore(attribute->resolvedValue());
            // Trimming works on the result, so it has to follow the assignment. CurrentAttValue
            // keeps its outer white space and CurrentAttValue2 loses it.
            if (kind == tkCurrentAttValue2)
                result.trim();
        }
        return true;
    case tkCurrentAttHasEqual:
        // The state byte goes out as a number and isn't reduced to 0 or 1, so rules comparing it
        // with 1 depend on the exact value held there.
        result.setInt(static_cast<int64_t>(attribute != nullptr ? attribute->stateByte() : 0));
        return true;
    case tkIsAttributeValueQuoted:
        // All three conditions must hold. An end-tag program has type 16, and 16 & 1056 is 0, so
        // it gets 0 even if an attribute happens to be current. The null check precedes the call
        // on the attribute.
        result.setInt(static_cast<int64_t>((programType & (kAttributeProgram | kAttributeValueProgram)) != 0 &&
                                           attribute != nullptr && attribute->isValueQuoted()));
        return true;
    case tkNumAttributes:
        // Slot 0 belongs to the tag's name, so the last index doubles as the number of attributes:
        // a name in slot 0 and attributes in slots 1 to 3 give 3. A tag without attributes gives
        // 0, which is why no tag at all gives -1.
        result.setInt(tag != nullptr ? static_cast<int64_t>(tag->tagDis.lastIndex()) : int64_t{-1});
        return true;
    case tkIsTagExplicit: result.setInt(static_cast<int64_t>(tag != nullptr && tag->isExplicit())); return true;
    // Result has not been written at this point, so a caller that ignores the return value keeps
    // whatever result held before.
    default: return false;
    }
}

namespace {

// A keyword takes no arguments: the answer goes straight into the evaluation's result, read
// from the interpreter's engine (none for the configuration's own programs) under the running
// program's type.
int64_t answerEngineKeyword(BuiltinCall &call)
{
    // The returned bool is dropped, because the kind comes from a row of kEngineKeywords. A row
    // added there with neither a truth row nor a case would raise no error; the expression would
    // just keep the result it came in with.
    answerKeyword(call.interpreter.getEngine(), call.entry.kind, call.interpreter.getEventMode(), call.result);
    // The answer already sits in call.result, so this number is the same for each keyword and says
    // nothing about its value.
    return 0;
}

// One row per keyword kind, under its first spelling (QORJOBSUBTYPE also answers to
// ZEQJOBSUBTYPE), sorted by name. isWindows is the evaluator's own.
const BuiltinEntry kEngineKeywords[] = {
    {L"CurrentAttHasEqual", tkCurrentAttHasEqual, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentAttIndex", tkCurrentAttIndex, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentAttName", tkCurrentAttName, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentAttValue", tkCurrentAttValue, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentAttValue2", tkCurrentAttValue2, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentElementNode", tkCurrentElementNode, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentTagCategory", tkCurrentTagCategory, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentTagFlags", tkCurrentTagFlags, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"CurrentTagName", tkCurrentTagName, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"DocSourceFlags", tkDocSourceFlags, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"DocTypeFlags", tkDocTypeFlags, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"QORJOBSUBTYPE", tkQORJOBSUBTYPE, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"QORJOBSUBTYPESTRING", tkQORJOBSUBTYPESTRING, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"hasDocType", tkHasDocType, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"hasHTTPHeaders", tkHasHTTPHeaders, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"hasNoDocType", tkHasNoDocType, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"hasPHPScript", tkHasPHPScript, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAMPHTMLTypeDoc", tkIsAMPHTMLTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAccAndWCAG10Enabled", tkIsAccAndWCAG10Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAccAndWCAG20Enabled", tkIsAccAndWCAG20Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAccAndWCAG21Enabled", tkIsAccAndWCAG21Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAccAndWCAG22Enabled", tkIsAccAndWCAG22Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAccEnabled", tkIsAccEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAccEnabledMessageFlag", tkIsAccEnabledMessageFlag, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAngularJSEnabled", tkIsAngularJSEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isAttributeValueQuoted", tkIsAttributeValueQuoted, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isBatchWizardJob", tkIsBatchWizardJob, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isCFMLTypeDocument", tkIsCFMLTypeDocument, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isCLF20Enabled", tkIsCLF20Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isCSSEnabled", tkIsCSSEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isCurrentTagSelfClosed", tkIsCurrentTagSelfClosed, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isCustomElementsEnabled", tkIsCustomElementsEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isDocFromDOM", tkIsDocFromDOM, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isEPUBTypeDoc", tkIsEPUBTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isExtendedMessagesEnabled", tkIsExtendedMessagesEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isForeignTypeDoc", tkIsForeignTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isFullDoc", tkIsFullDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML4OrHigherTypeDocWithAssume", tkIsHTML4OrHigherTypeDocWithAssume, BuiltinForm::writes, 0, 0,
     answerEngineKeyword},
    {L"isHTML4TypeDoc", tkIsHTML4TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML51OrHigherTypeDoc", tkIsHTML51OrHigherTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML51TypeDoc", tkIsHTML51TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML52OrHigherTypeDoc", tkIsHTML52OrHigherTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML52TypeDoc", tkIsHTML52TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML53OrHigherTypeDoc", tkIsHTML53OrHigherTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML53TypeDoc", tkIsHTML53TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML5OrHigherTypeDoc", tkIsHTML5OrHigherTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTML5OrHigherTypeDocWithAssume", tkIsHTML5OrHigherTypeDocWithAssume, BuiltinForm::writes, 0, 0,
     answerEngineKeyword},
    {L"isHTML5TypeDoc", tkIsHTML5TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTMLOrXHTMLTypeDoc", tkIsHTMLOrXHTMLTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isHTTPSRequested", tkIsHTTPSRequested, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isInForeignContent", tkIsInForeignContent, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isInQORMainEditor", tkIsInQORMainEditor, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isInSVG", tkIsInSVG, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled", tkIsLegacyEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled18", tkIsLegacyEnabled18, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled21", tkIsLegacyEnabled21, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled22", tkIsLegacyEnabled22, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled23", tkIsLegacyEnabled23, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled24", tkIsLegacyEnabled24, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled25", tkIsLegacyEnabled25, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled26", tkIsLegacyEnabled26, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLegacyEnabled27", tkIsLegacyEnabled27, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isLinkCheckProgramTagsNotDefined", tkIsLinkCheckProgramTagsNotDefined, BuiltinForm::writes, 0, 0,
     answerEngineKeyword},
    {L"isMathMLTypeDoc", tkIsMathMLTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isMessageCombineEnabled", tkIsMessageCombineEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isMessageCommentTypeEnabled", tkIsMessageCommentTypeEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isMessageMessageTypeEnabled", tkIsMessageMessageTypeEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isMessageWarningTypeEnabled", tkIsMessageWarningTypeEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isMobileEnabled", tkIsMobileEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isPartialDoc", tkIsPartialDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isPolyglotTypeDoc", tkIsPolyglotTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isRootJob", tkIsRootJob, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isSVGTypeDoc", tkIsSVGTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isSearchEngineEnabled", tkIsSearchEngineEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isSection508Enabled", tkIsSection508Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isSecurityEnabled", tkIsSecurityEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isSpellCheckingEnabled", tkIsSpellCheckingEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isStandardsCompliantMode", tkIsStandardsCompliantMode, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isTagExplicit", tkIsTagExplicit, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isValidationAborted", tkIsValidationAborted, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG10Enabled", tkIsWCAG10Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG10P1Enabled", tkIsWCAG10P1Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG10P2Enabled", tkIsWCAG10P2Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG10P3Enabled", tkIsWCAG10P3Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG20AAAEnabled", tkIsWCAG20AAAEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG20AAEnabled", tkIsWCAG20AAEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG20AEnabled", tkIsWCAG20AEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG20Enabled", tkIsWCAG20Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG21Enabled", tkIsWCAG21Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWCAG22Enabled", tkIsWCAG22Enabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isWebApp", tkIsWebApp, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isXHTML10TypeDoc", tkIsXHTML10TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isXHTML11TypeDoc", tkIsXHTML11TypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isXHTMLTypeDoc", tkIsXHTMLTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"isXMLTypeDoc", tkIsXMLTypeDoc, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"is_htmx_Enabled", tkIsHtmxEnabled, BuiltinForm::writes, 0, 0, answerEngineKeyword},
    {L"numAttributes", tkNumAttributes, BuiltinForm::writes, 0, 0, answerEngineKeyword},
};

}  // namespace

// Hands the name table over for registration. A new keyword needs a row in kEngineKeywords plus
// either a row in kTruthRows or both a case in answerKeyword and an entry in kOtherKinds; with one
// of these left out, the name, the test for a keyword and the answer no longer agree.
void registerKeywordFamily()
{
    // The family record is a temporary, but the table it refers to has static storage and outlives
    // the call. The rows are ordered by character code, capitals before the underscore and that
    // before small letters, so isXMLTypeDoc comes before is_htmx_Enabled; new rows should keep to
    // that order.
    registerBuiltinFamily({L"engine keywords", kEngineKeywords});
}
