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
#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ServerCode.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRuleState.h"
#include "engine/chars/CharacterRules.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/nested/NestedDocuments.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

// Drives one document through a token loop: validateHtml resets the scan, ignore and open-element
// state, then alternates getNextToken with processToken. The current token sits in the tag cursor;
// processToken points its textPos at the first character that is not white space, and the tag and
// markup handlers start from there. The options are copied into runOptions once, before the first
// token. Leaving the loop normally, by stop or by a caught exception leads into the closing checks
// and the summary, while an error in the result makes validateHtml return -2 without them.
static bool checkTagStart(ValEngine &engine);
static void processTag(ValEngine &engine, bool &stop);
static void addServerCodeItem(ValEngine &engine);

namespace {

// Whether the text, HTML white space around it left out, is "html" in any letter case; a wider
// space belongs to the tag name.
bool namesHtml(const wchar_t *text)
{
    // Trims by moving two pointers, so the text stays unchanged: " HTML " shrinks from 6
    // characters to 4 and matches. The length is tested first, which keeps "html5" from passing on
    // its first four letters.
    const wchar_t *end = text + std::wcslen(text);
    while (text < end && isHtmlWhitespace(*text))
        text++;
    while (end > text && isHtmlWhitespace(end[-1]))
        end--;
    return end - text == 4 && caseCompareN(text, L"html", 4) == 0;
}

// Options of the end-of-document summary by how the run ended.
constexpr uint32_t kSummaryStopped = 2;
constexpr uint32_t kSummaryCompleted = 3;
constexpr uint32_t kSummaryNotChecked = 9;

// These are indexes into the result's counters, passed to addDocumentCounter.
constexpr int kServerCodeCounter = 1;
constexpr int kIgnoredLinesCounter = 2;

bool isXmlNameStart(wchar_t c)
{
    // From 0xC0 upward everything counts as a name character except the multiplication sign (0xD7)
    // and the division sign (0xF7).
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
    // "?xml-stylesheet type" passes, as the name runs up to a space. "? echo" fails at once, and
    // "?foo" fails at the end because the terminator is not white space.
    if (!isXmlNameStart(*p))
        return false;
    while (isXmlNameChar(*p))
        p++;
    return isXmlSpaceChar(*p);
}

bool nodeNamed(const ZrNodeClass *node, const wchar_t *name)
{
    // A node without a parent is treated as nameless, so the top of the tree matches no name.
    const StrStore *tagName = node != nullptr && node->getParent() != nullptr ? node->getTagName() : nullptr;
    return tagName != nullptr && tagName->equalsNoCase(name);
}

}  // namespace

StructureStore *structure(const ValEngine &engine)
{
    // The result keeps ownership of the store. Without a result this is null, so callers test it
    // before use.
    return engine.run().context.result != nullptr ? engine.run().context.result->structure.get() : nullptr;
}

void addDocumentCounter(ValEngine &engine, int index, int32_t amount)
{
    ResultClass *result = engine.run().context.result;
    // A negative index must be turned away here, since the casts below would make it a huge
    // unsigned number.
    if (result == nullptr || index < 0)
        return;
    // The counters grow on demand: a zero is written at an index past the end so that the addition
    // below has an element to work on.
    if (static_cast<uint64_t>(index) >= result->counters.size())
        result->counters.setAt(static_cast<uint64_t>(index), 0, 0);
    result->counters[static_cast<uint64_t>(index)] += amount;
}

void readHtmlRunOptions(ValEngine &engine)
{
    // The flags are copied once per run; a change to an option after this point does not reach
    // code that reads runOptions.
    HtmlRunOptions &o = engine.htmlRun().runOptions;
    o.spacesAroundEqualsAllowed = engine.isOptionSet(ValidatorFlag::spacesAroundEquals);
    o.quotesMaySpanLines = engine.isOptionSet(ValidatorFlag::quotesSpanLines);
    o.serverCode = engine.isOptionSet(ValidatorFlag::serverCode);
    o.highAsciiCheck = engine.isOptionSet(ValidatorFlag::highAscii);
    o.spacesBeforeGreaterAllowed = engine.isOptionSet(ValidatorFlag::spacesBeforeGreater);
    o.selfClosingSyntax = engine.isOptionSet(ValidatorFlag::selfClosingSyntax);
    o.optionalEndTagErrors = engine.isOptionSet(ValidatorFlag::optionalEndTagErrors);
    o.spaceBeforeSlashWarning = engine.isOptionSet(ValidatorFlag::spaceBeforeSlash);
    o.serverCodeInDocument = engine.isOptionSet(ValidatorFlag::serverCodeInDocument);
    o.commentNotes = engine.isOptionSet(OutputFlag::commentNotes);
    o.quotesInTextAllowed = engine.isOptionSet(EntityFlag::quotesInText);
    o.checkReferencesInText = engine.isOptionSet(EntityFlag::referencesInText);
    o.stopAfterHtmlEndTag = engine.isOptionSet(ValidatorFlag2::stopAfterHtmlEndTag);
    o.codePoints128To159Check = engine.isOptionSet(ValidatorFlag2::codePoints128To159);
    o.quoteRecovery = engine.isOptionSet(ValidatorFlag2::quoteRecovery);
    o.cssChecking = engine.isOptionSet(StyleCheckerFlag::cssChecking);
    o.html5CodePointCheck =
        engine.run().context.job != nullptr && (engine.run().context.job->settings.jobFlags & 0x800000) != 0;
    // Without a configuration the flags become 0, and entityFlagsRead is still set, so that 0
    // counts as a value that was read.
    engine.charRules().entityFlags =
        engine.run().config != nullptr ? static_cast<uint32_t>(engine.run().config->validator.entityFlags) : 0;
    engine.charRules().entityFlagsRead = true;
}

int validateHtml(ValEngine &engine)
{
    try {
        readHtmlRunOptions(engine);
        // Such a document is not scanned at all: it gets the two notes and a summary, and the
        // return value is the same 0 as for a full run.
        if ((engine.run().flags & ValEngine::runNotOwnDocumentType) != 0) {
            phpNote(engine);
            javaScriptNote(engine);
            endOfDocumentSummary(engine, kSummaryNotChecked);
            return 0;
        }
        engine.htmlRun().commentEventIndex = findUserFunction(engine, L"onCommentHTML");
        // processXmlPi treats -2 in its own index as "not looked up yet". The comment event, by
        // contrast, is looked up right here.
        engine.htmlRun().textEventIndex = engine.htmlRun().cdataEventIndex = -2;
        engine.htmlRun().scan.rewind();
        engine.htmlRun().ignoreState.clear();
        engine.htmlRun().openElements.clear();
        engine.tagRules().startRun();
        // Placement is handed openElements, so that list has to be emptied first.
        engine.tagRules().startPlacement(engine.run().cfg, engine.htmlRun().openElements);
        engine.htmlRun().nodeWithBody = nullptr;
        engine.htmlRun().problemNode = nullptr;

        bool stop = false;
        try {
            // stop becomes true only in processTag, at an html end tag with stopAfterHtmlEndTag
            // on. canContinue is asked before each token.
            while (!stop && canContinue(engine)) {
                if (!getNextToken(engine))
                    break;
                // False means the result already carries an error. Returning here skips the
                // implied end tags, the closing checks, the final event and the summary.
                if (!engine.processToken(stop))
                    return -2;
            }
        } catch (const Exception &e) {
            // A failure inside the loop becomes a message instead of leaving validateHtml. The
            // abort flag is set, yet the code below still runs, so the document gets its summary.
            // The message has its own id only when the messageIds flag is above 0, otherwise -1.
            StrStore text(L"2019070501: ");
            text.appendException(e);
            text.appendChar(L' ');
            text.append(MessageTable::sentence(L"internal-error-support"));
            const int32_t id = ZEQGetFlag2(EngineFlag::messageIds) > 0 ? MessageId::validateHtmlId : -1;
            addErrorEx(*engine.getInterpreter(), 1025, id, 0, text, nullptr);
            engine.setAbortFlag();
        }

        if ((engine.run().modeFlags & 0x4) == 0 && canContinue(engine))
            impliedBodyAtEnd(engine);
        // End tags are implied from the inside out: p, then body, then html. With the current node
        // at a p directly inside body, all three can close in turn; with a div as current node
        // none of the names match, and it stays open for checkUnclosedElements.
        if (!isXmlSyntax(engine) && (engine.docType().flags & 0x100) != 0 && canContinue(engine)) {
            StructureStore *outline = structure(engine);
            if (outline != nullptr && nodeNamed(outline->getCurrentNode(), L"p"))
                impliedEndTag(engine, nullptr, 4);
            for (const wchar_t *name : {L"body", L"html"}) {
                // The current node is read afresh in each pass because impliedEndTag may have
                // moved it to the parent.
                const ZrNodeClass *current = outline != nullptr ? outline->getCurrentNode() : nullptr;
                if (nodeNamed(current, name) && (current->getSecondFlags() & 0x800) == 0)
                    impliedEndTag(engine, nullptr, 4);
            }
        }
        // Phase and event mode are set before the style check, the character checks and the final
        // event, which all come below.
        engine.rules().eventPhase = 6;
        engine.getInterpreter()->setEventMode(2);
        if (engine.htmlRun().runOptions.cssChecking)
            if (const StyleCheckerCalls *css = styleCheckerCalls();
                css != nullptr && engine.run().styleChecker != nullptr)
                css->checkStyleRules(engine.run().styleChecker);
        if (engine.htmlRun().ignoreState.isActive())
            addDocumentCounter(
                engine, kIgnoredLinesCounter,
                static_cast<int32_t>(engine.places().current.getLine() - engine.htmlRun().ignoreState.beginLine));
        // The HTML5 check replaces the other two, even when their own options are on.
        if (engine.htmlRun().runOptions.html5CodePointCheck) {
            checkHtml5CodePoints(engine);
        } else {
            if (engine.htmlRun().runOptions.highAsciiCheck)
                checkHighAscii(engine);
            if (engine.htmlRun().runOptions.codePoints128To159Check)
                checkCodePoints128To159(engine);
        }
        if (canContinue(engine))
            checkUnclosedElements(engine);
        // Nested documents and the final event are handled even after a stopped run. canContinue
        // is asked again afterwards because the event's handler can change the answer, and that
        // answer picks the summary.
        validateNestedDocuments(engine);
        raiseEvent(engine, L"onEndingValidation", -1, 5);
        if (!canContinue(engine)) {
            endOfDocumentSummary(engine, kSummaryStopped);
        } else {
            phpNote(engine);
            if (canContinue(engine))
                javaScriptNote(engine);
            endOfDocumentSummary(engine, kSummaryCompleted);
        }
        return 0;
    } catch (const Exception &e) {
        // Exceptions from outside the token loop arrive here and go on to the caller with this
        // method's code added.
        rethrowWithCode(MessageId::validateHtmlFault, e);
    }
}

bool ValEngine::processToken(bool &stop)
{
    TagClass &tag = *tagCursor().tag;
    for (;;) {
        // Set again in each pass, so a comment rewritten into a tag is recorded with its new kind.
        tag.kindAtDispatch = static_cast<uint32_t>(tag.kind);
        ResultClass *result = run().context.result;
        // An error left in the result by earlier work is copied to errorStatus and ends the run
        // before this token is handled.
        if (result != nullptr && result->error.isSet()) {
            errorStatus = result->error;
            return false;
        }
        if (tag.kind == TagClass::kindText || tag.kind == TagClass::kindCData) {
            processText(*this);
            return true;
        }
        // This comes before textPos is set, since a change to the text could leave a pointer into
        // it stale.
        if (!run().hasResponseHeaders)
            collapseServerCodeMarkers(*this);
        const wchar_t *p = tag.text.getString();
        while (isHtmlWhitespace(*p))
            p++;
        tag.textPos = p;
        // Inside an ignore region this handler has first say. When it returns false, the token
        // goes on through the normal path.
        if (htmlRun().ignoreState.isActive() && processIgnoredToken(*this))
            return true;
        if (checkTagStart(*this))
            return true;
        p = tag.textPos;
        switch (*p) {
        case L'!':
            // On 1 the same token goes round the loop again without a new scan, so its kind,
            // leading white space and the ignore state are examined afresh.
            if (processDeclaration(*this) == 1)
                continue;  // a comment rewritten into a tag
            return true;
        case L'#':
            if (p[1] == L'#') {
                addServerCodeItem(*this);
                return true;
            }
            break;
        case L'%':
            // With the serverCode option off, the block falls through to processTag like any other
            // tag. Only '%' blocks raise this counter; "##" and PHP blocks just add an outline
            // item.
            if (htmlRun().runOptions.serverCode) {
                addDocumentCounter(*this, kServerCodeCounter);
                addServerCodeItem(*this);
                return true;
            }
            break;
        case L'?':
            // The match needs the exact case and the space: "?xml version" is a declaration, while
            // "?xml-stylesheet" goes on to the test for other instructions.
            if (beginsWith(p, L"?xml ")) {
                processXmlDeclaration(*this);
                return true;
            }
            // PHP has to be ruled out first, because "?php echo" is also a name followed by white
            // space and would pass as an XML instruction.
            if (!beginsWithAsciiNoCase(p, L"?php") && !beginsWith(p, L"?=")) {
                if (isXmlProcessingInstruction(p + 1)) {
                    processXmlPi(*this);
                    return true;
                }
                notePhpShortTag(*this, 0);
            }
            if (beginsWith(p, L"?="))
                notePhpShortTag(*this, 1);
            notePhp(*this, p + 1, p + std::wcslen(p));
            addServerCodeItem(*this);
            return true;
        default: break;
        }
        processTag(*this, stop);
        return true;
    }
}

static bool checkTagStart(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    // A token such as "< >" has nothing to check, so it is reported and finished here.
    if (!tag.text.hasNonHtmlWhitespace()) {
        printErrorArgs(engine, EngineError::emptyTagBlock, &engine.places().token);
        return true;
    }
    // "< p>" is reported but still processed, starting at the "p". textPos must already be set by
    // processToken.
    if (isHtmlWhitespace(tag.text.firstChar())) {
        const LocStore place = tag.text.locationAtPtr(tag.textPos, 0);
        printErrorArgs(engine, EngineError::spaceAfterLessThan, &place);
    }
    return false;
}

static void processTag(ValEngine &engine, bool &stop)
{
    TagClass &tag = *engine.tagCursor().tag;
    if (isHtmlWhitespace(tag.text.lastChar()) && !engine.htmlRun().runOptions.spacesBeforeGreaterAllowed) {
        LocStore place;
        // For "<p >" the text is "p " with length 2, so the warning points at index 1 and covers
        // one character.
        tag.text.getLocation(place, static_cast<int64_t>(tag.text.length()) - 1, 0);
        place.setLength(1);
        printWarning(engine, 0, 76, &place);
    }
    if (*tag.textPos != L'/') {
        engine.validateStartTag();
        return;
    }
    validateEndTag(engine, 0);
    // The flag is set whatever validateEndTag found. "/HTML " counts, "/html5" does not.
    if (namesHtml(tag.textPos + 1)) {
        engine.run().flags |= ValEngine::runHtmlEndTagSeen;
        if (engine.htmlRun().runOptions.stopAfterHtmlEndTag)
            stop = true;
    }
}

static void addServerCodeItem(ValEngine &engine)
{
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return;
    // The item carries no text, only its kind and the placeholder mark, and so holds the block's
    // place in the outline.
    StructureItem item;
    item.kind = StructureItem::kindCharacterData;
    item.textFlags = StructureItem::textPlaceholder;
    outline->addItem(&item);
}
