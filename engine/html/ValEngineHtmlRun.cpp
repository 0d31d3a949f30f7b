// The HTML run: pulls tokens from the scanner until the document ends or the run must stop,
// hands each to its handler (tags, declarations and comments, processing instructions and
// server code, character data, the content of ignored elements), then closes what is still
// open, checks the collected styles, raises "onEndingValidation" and ends with the summary.
#include <cwchar>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRuleState.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "rules/interp/InterpreterW.h"

namespace {

// Whether the text, white space around it left out, is "html" in any letter case.
bool namesHtml(const wchar_t *text)
{
    const wchar_t *end = text + std::wcslen(text);
    while (text < end && isWhitespaceChar(*text))
        text++;
    while (end > text && isWhitespaceChar(end[-1]))
        end--;
    return end - text == 4 && caseCompareN(text, L"html", 4) == 0;
}

// Options of the end-of-document summary by how the run ended.
constexpr uint32_t kSummaryStopped = 2;
constexpr uint32_t kSummaryCompleted = 3;
constexpr uint32_t kSummaryNotChecked = 9;

constexpr int kServerCodeCounter = 1;
constexpr int kIgnoredLinesCounter = 2;

bool isXmlNameStart(wchar_t c)
{
    return isAsciiLetter(c) || c == L'_' || c == L':' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool isXmlNameChar(wchar_t c)
{
    return isXmlNameStart(c) || isDigitChar(c) || c == L'-' || c == L'.' || c == 0xB7;
}

// After '?': an XML name followed by XML white space.
bool isXmlProcessingInstruction(const wchar_t *afterQuestionMark)
{
    const wchar_t *p = afterQuestionMark;
    if (!isXmlNameStart(*p))
        return false;
    while (isXmlNameChar(*p))
        p++;
    return isXmlSpaceChar(*p);
}

bool nodeNamed(const ZrNodeClass *node, const wchar_t *name)
{
    const StrStore *tagName = node != nullptr && node->getParent() != nullptr ? node->getTagName() : nullptr;
    return tagName != nullptr && tagName->equalsNoCase(name);
}

}  // namespace

StructureStore *ValEngine::structure() const
{
    return run().context.result != nullptr ? run().context.result->structure.get() : nullptr;
}

void ValEngine::addDocumentCounter(int index, int32_t amount)
{
    ResultClass *result = run().context.result;
    if (result == nullptr || index < 0)
        return;
    if (static_cast<uint64_t>(index) >= result->counters.size())
        result->counters.setAt(static_cast<uint64_t>(index), 0, 0);
    result->counters[static_cast<uint64_t>(index)] += amount;
}

void ValEngine::readHtmlRunOptions()
{
    HtmlRunOptions &o = htmlRun().runOptions;
    o.spacesAroundEqualsAllowed = isOptionSet(ValidatorFlag::spacesAroundEquals);
    o.quotesMaySpanLines = isOptionSet(ValidatorFlag::quotesSpanLines);
    o.serverCode = isOptionSet(ValidatorFlag::serverCode);
    o.highAsciiCheck = isOptionSet(ValidatorFlag::highAscii);
    o.spacesBeforeGreaterAllowed = isOptionSet(ValidatorFlag::spacesBeforeGreater);
    o.selfClosingSyntax = isOptionSet(ValidatorFlag::selfClosingSyntax);
    o.optionalEndTagErrors = isOptionSet(ValidatorFlag::optionalEndTagErrors);
    o.spaceBeforeSlashWarning = isOptionSet(ValidatorFlag::spaceBeforeSlash);
    o.serverCodeInDocument = isOptionSet(ValidatorFlag::serverCodeInDocument);
    o.commentNotes = isOptionSet(OutputFlag::commentNotes);
    o.quotesInTextAllowed = isOptionSet(EntityFlag::quotesInText);
    o.checkReferencesInText = isOptionSet(EntityFlag::referencesInText);
    o.stopAfterHtmlEndTag = isOptionSet(ValidatorFlag2::stopAfterHtmlEndTag);
    o.codePoints128To159Check = isOptionSet(ValidatorFlag2::codePoints128To159);
    o.quoteRecovery = isOptionSet(ValidatorFlag2::quoteRecovery);
    o.cssChecking = isOptionSet(StyleCheckerFlag::cssChecking);
    o.html5CodePointCheck = run().context.job != nullptr && (run().context.job->settings.jobFlags & 0x800000) != 0;
    charRules().entityFlags = run().config != nullptr ? static_cast<uint32_t>(run().config->validator.entityFlags) : 0;
    charRules().entityFlagsRead = true;
}

int ValEngine::validateHtml()
{
    try {
        readHtmlRunOptions();
        if ((run().flags & runNotOwnDocumentType) != 0) {
            phpNote();
            javaScriptNote();
            endOfDocumentSummary(kSummaryNotChecked);
            return 0;
        }
        htmlRun().commentEventIndex = findUserFunction(L"onCommentHTML");
        htmlRun().textEventIndex = htmlRun().cdataEventIndex = -2;
        htmlRun().scan.rewind();
        htmlRun().ignoreState.clear();
        htmlRun().openElements.clear();
        tagRules().startRun();
        tagRules().startPlacement(run().cfg, htmlRun().openElements);
        htmlRun().nodeWithBody = nullptr;
        htmlRun().problemNode = nullptr;

        bool stop = false;
        try {
            while (!stop && canContinue()) {
                if (!getNextToken())
                    break;
                if (!processToken(stop))
                    return -2;
            }
        } catch (const Exception &e) {
            StrStore text(L"2019070501: ");
            text.appendException(e);
            text.appendChar(L' ');
            text.append(MessageTable::sentence(L"internal-error-support"));
            const int32_t id = ZEQGetFlag2(EngineFlag::messageIds) > 0 ? MessageId::validateHtmlId : -1;
            interpreter->addErrorEx(1025, id, 0, text, nullptr);
            setAbortFlag();
        }

        if ((run().modeFlags & 0x4) == 0 && canContinue())
            impliedBodyAtEnd();
        if (!isXmlSyntax() && (docType().flags & 0x100) != 0 && canContinue()) {
            StructureStore *outline = structure();
            if (outline != nullptr && nodeNamed(outline->getCurrentNode(), L"p"))
                impliedEndTag(nullptr, 4);
            for (const wchar_t *name : {L"body", L"html"}) {
                const ZrNodeClass *current = outline != nullptr ? outline->getCurrentNode() : nullptr;
                if (nodeNamed(current, name) && (current->getSecondFlags() & 0x800) == 0)
                    impliedEndTag(nullptr, 4);
            }
        }
        rules().eventPhase = 6;
        interpreter->setEventMode(2);
        if (htmlRun().runOptions.cssChecking)
            if (const StyleCheckerCalls *css = styleCheckerCalls(); css != nullptr && run().styleChecker != nullptr)
                css->checkStyleRules(run().styleChecker);
        if (htmlRun().ignoreState.isActive())
            addDocumentCounter(kIgnoredLinesCounter,
                               static_cast<int32_t>(places().current.getLine() - htmlRun().ignoreState.beginLine));
        if (htmlRun().runOptions.html5CodePointCheck) {
            checkHtml5CodePoints();
        } else {
            if (htmlRun().runOptions.highAsciiCheck)
                checkHighAscii();
            if (htmlRun().runOptions.codePoints128To159Check)
                checkCodePoints128To159();
        }
        if (canContinue())
            checkUnclosedElements();
        validateNestedDocuments();
        raiseEvent(L"onEndingValidation", -1, 5);
        if (!canContinue()) {
            endOfDocumentSummary(kSummaryStopped);
        } else {
            phpNote();
            if (canContinue())
                javaScriptNote();
            endOfDocumentSummary(kSummaryCompleted);
        }
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::validateHtmlFault, e);
    }
}

bool ValEngine::processToken(bool &stop)
{
    TagClass &tag = *tagCursor().tag;
    for (;;) {
        tag.kindAtDispatch = static_cast<uint32_t>(tag.kind);
        ResultClass *result = run().context.result;
        if (result != nullptr && result->error.isSet()) {
            errorStatus = result->error;
            return false;
        }
        if (tag.kind == TagClass::kindText || tag.kind == TagClass::kindCData) {
            processText();
            return true;
        }
        if (!run().hasResponseHeaders)
            collapseServerCodeMarkers();
        const wchar_t *p = tag.text.getString();
        while (isHtmlWhitespace(*p))
            p++;
        tag.textPos = p;
        if (htmlRun().ignoreState.isActive() && processIgnoredToken())
            return true;
        if (checkTagStart())
            return true;
        p = tag.textPos;
        switch (*p) {
        case L'!':
            if (processDeclaration() == 1)
                continue;  // a comment rewritten into a tag
            return true;
        case L'#':
            if (p[1] == L'#') {
                addServerCodeItem();
                return true;
            }
            break;
        case L'%':
            if (htmlRun().runOptions.serverCode) {
                addDocumentCounter(kServerCodeCounter);
                addServerCodeItem();
                return true;
            }
            break;
        case L'?':
            if (beginsWith(p, L"?xml ")) {
                processXmlDeclaration();
                return true;
            }
            if (!beginsWithAsciiNoCase(p, L"?php") && !beginsWith(p, L"?=")) {
                if (isXmlProcessingInstruction(p + 1)) {
                    processXmlPi();
                    return true;
                }
                notePhpShortTag(0);
            }
            if (beginsWith(p, L"?="))
                notePhpShortTag(1);
            notePhp(p + 1, p + std::wcslen(p));
            addServerCodeItem();
            return true;
        default: break;
        }
        processTag(stop);
        return true;
    }
}

bool ValEngine::checkTagStart()
{
    TagClass &tag = *tagCursor().tag;
    if (!tag.text.hasNonHtmlWhitespace()) {
        printErrorArgs(EngineError::emptyTagBlock, &places().token);
        return true;
    }
    if (isHtmlWhitespace(tag.text.firstChar())) {
        const LocStore place = tag.text.locationAtPtr(tag.textPos, 0);
        printErrorArgs(EngineError::spaceAfterLessThan, &place);
    }
    return false;
}

void ValEngine::processTag(bool &stop)
{
    TagClass &tag = *tagCursor().tag;
    if (isHtmlWhitespace(tag.text.lastChar()) && !htmlRun().runOptions.spacesBeforeGreaterAllowed) {
        LocStore place;
        tag.text.getLocation(place, static_cast<int64_t>(tag.text.length()) - 1, 0);
        place.setLength(1);
        printWarning(0, 76, &place);
    }
    if (*tag.textPos != L'/') {
        validateStartTag();
        return;
    }
    validateEndTag(0);
    if (namesHtml(tag.textPos + 1)) {
        run().flags |= runHtmlEndTagSeen;
        if (htmlRun().runOptions.stopAfterHtmlEndTag)
            stop = true;
    }
}

void ValEngine::addServerCodeItem()
{
    StructureStore *outline = structure();
    if (outline == nullptr)
        return;
    StructureItem item;
    item.kind = StructureItem::kindCharacterData;
    item.textFlags = StructureItem::textPlaceholder;
    outline->addItem(&item);
}
