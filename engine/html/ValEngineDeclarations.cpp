// Markup that begins with '!': comments, DOCTYPE declarations and other declarations. They are
// recorded in the outline and counted; the first DOCTYPE sets the DOCTYPE flags, misplaced and
// extra ones are reported; the configuration's DOCTYPE and comment programs and the comment
// events run; and the special comments steer the checker: ignore regions, ignoring the whole
// document, ignore-spelling pairs, IE conditional comments and the CLF page markers.
#include <cwchar>

#include "api/FlagValues.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"

#include "core/MessageIds.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

constexpr int kDocTypeCounter = 0;
constexpr int kDeclarationCounter = 4;
constexpr int kServerTagCounter = 6;

constexpr int kDocTypeSlot = 0;
constexpr int kCommentSlot = 2;
constexpr uint32_t kDocTypeProgram = 64;
constexpr uint32_t kCommentProgram = 2048;

constexpr uint32_t kAmpDocument = 0x1000000;

constexpr int32_t kClfCategory = 22;

// One CLF page marker: the comment, what it says, the variable it sets.
struct ClfMarker {
    const wchar_t *comment;
    const wchar_t *sentence;  // the message's row
    const wchar_t *variable;
};

const ClfMarker kClfPages[] = {
    {L"!--ZEQCLF20_CONTACTUSPAGE--", L"clf-page-contact-us", L"clfcontactuspage"},
    {L"!--ZEQCLF20_CONTENTPAGE--", L"clf-page-content", L"clfcontentpage"},
    {L"!--ZEQCLF20_IMPORTANTNOTICESPAGE--", L"clf-page-important-notices", L"clfimpnoticespage"},
    {L"!--ZEQCLF20_SERVERMESSAGEPAGE--", L"clf-page-server-message", L"clfserverpage"},
    {L"!--ZEQCLF20_WELCOMEPAGE--", L"clf-page-welcome", L"clfwelcomepage"},
    {L"!--ZEQCLF20_1COL--", L"clf-page-one-column", L"clf1column"},
};

const ClfMarker kClfLanguages[] = {
    {L"!--ZEQCLF_ENGLISHLANG--", L"clf-language-english", L"clflangenglish"},
    {L"!--ZEQCLF_FRENCHLANG--", L"clf-language-french", L"clflangfrench"},
};

}  // namespace

int64_t ValEngine::countDocumentElements() const
{
    const StructureStore *outline = structure();
    if (outline == nullptr)
        return 0;
    const ResultClass *result = run().context.result;
    const int64_t serverTags =
        result != nullptr && result->counters.size() > kServerTagCounter ? result->counters.get(kServerTagCounter) : 0;
    return outline->getTypeCounter(StructureItem::kindStartTag) +
           outline->getTypeCounter(StructureItem::kindImpliedStartTag) - serverTags;
}

int ValEngine::processDeclaration()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *p = tag.textPos;
    if (beginsWith(p, L"!--")) {
        if (beginsWith(p + 3, L"zeq") || beginsWith(p + 3, L"qor")) {
            if (const int answer = processDocumentSwitches(); answer != 0)
                return answer;
        } else if (beginsWith(p + 3, L"/zeq") || beginsWith(p + 3, L"/qor")) {
            if (const int answer = processEndSpellingSwitch(); answer != 0)
                return answer;
        }
        p = tag.textPos;
    }
    if (isOptionSet(ValidatorFlag2::clfChecking))
        processClfMarker();
    if (StructureStore *outline = structure()) {
        StructureItem item;
        item.kind = StructureItem::kindDeclaration;
        item.text = &tag.text;
        outline->addItem(&item);
    }
    const LocStore start = places().token.isValid() ? places().token : tag.text.locationAtPtr(p, 0);
    if (beginsWithAsciiNoCase(p, L"!DOCTYPE")) {
        const ResultClass *result = run().context.result;
        const bool first = result == nullptr || result->counters.size() <= kDocTypeCounter ||
                           result->counters.get(kDocTypeCounter) == 0;
        if (first)
            setDocTypeFromText(StrStore(p));
        addDocumentCounter(kDocTypeCounter);
        if (!first)
            interpreter->addErrorEx(1, MessageId::doctypeExtraError, 0,
                                    StrStore(MessageTable::sentence(L"doctype-extra")), &start);
        else if (countDocumentElements() > 0)
            interpreter->addErrorEx(1, MessageId::doctypeMisplacedError, 0,
                                    StrStore(MessageTable::sentence(L"doctype-misplaced")), &start);
        StrStore collapsed(p);
        collapsed.collapseWhitespace(0);
        collapsed.trimRight();
        ruleVariables().setStringValue(L"doctypestring", collapsed);
        interpreter->getStatus().clear();
        interpreter->executeProgram(run().cfg != nullptr ? run().cfg->getProgram(kDocTypeSlot) : nullptr,
                                    kDocTypeProgram);
        if (interpreter->getStatus().isSet()) {
            messageTexts().interpreterError.clear();
            interpreter->getStatus().getText(messageTexts().interpreterError);
            printErrorArgs(EngineError::docTypeProgramFailed, &start, messageTexts().interpreterError.getString());
        }
        return 0;
    }
    if (isOptionSet(ValidatorFlag::strictComments) && !beginsWith(p, L"!--")) {
        const LocStore place = tag.text.stringLocation();
        printErrorArgs(EngineError::badComment, &place);
    }
    addDocumentCounter(kDeclarationCounter);
    scanConditionalComments();
    runCommentPrograms();
    return 0;
}

void ValEngine::runCommentPrograms()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *p = tag.textPos;
    const bool marked = beginsWith(p, L"!--ZEQ") || beginsWith(p, L"!--QOR");
    if (marked && htmlRun().qorCommentEventIndex == -2) {
        htmlRun().qorCommentEventIndex = findUserFunction(L"onCommentHTML_QOR");
        htmlRun().zeqCommentEventIndex = findUserFunction(L"onCommentHTML_ZEQ");
    }
    const bool markedEvents = marked && (htmlRun().qorCommentEventIndex >= 0 || htmlRun().zeqCommentEventIndex >= 0);
    ZrProgramStore *program = run().cfg != nullptr ? run().cfg->getProgram(kCommentSlot) : nullptr;
    const bool hasProgram = program != nullptr && program->hasTokens();
    if (htmlRun().commentEventIndex < 0 && !markedEvents && !hasProgram)
        return;
    // Straight into the variable: a comment may be as long as the page, and a copy on the way
    // would be held beside it.
    ruleVariables().setText(L"commentstring", p != nullptr ? p : L"");
    if (hasProgram) {
        interpreter->getStatus().clear();
        interpreter->executeProgram(program, kCommentProgram);
        if (interpreter->getStatus().isSet()) {
            messageTexts().interpreterError.clear();
            interpreter->getStatus().getText(messageTexts().interpreterError);
            printErrorArgs(EngineError::commentProgramFailed, nullptr, messageTexts().interpreterError.getString());
        }
    }
    const uint32_t mode = interpreter->getEventMode();
    interpreter->setEventMode(kCommentProgram);
    if (marked && htmlRun().qorCommentEventIndex >= 0)
        raiseEvent(L"onCommentHTML_QOR", htmlRun().qorCommentEventIndex, 3);
    if (marked && htmlRun().zeqCommentEventIndex >= 0 && beginsWith(p, L"!--ZEQ"))
        raiseEvent(L"onCommentHTML_ZEQ", htmlRun().zeqCommentEventIndex, 3);
    if (htmlRun().commentEventIndex >= 0)
        raiseEvent(L"onCommentHTML", htmlRun().commentEventIndex, 3);
    interpreter->setEventMode(mode);
}

int ValEngine::convertIgnoreComment()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *p = tag.textPos;
    if (p == nullptr)
        return 0;
    const bool start = std::wcscmp(p, L"!--zeqignore--") == 0 || std::wcscmp(p, L"!--qorignore--") == 0;
    const bool end = std::wcscmp(p, L"!--/zeqignore--") == 0 || std::wcscmp(p, L"!--/qorignore--") == 0;
    if (!start && !end)
        return 0;
    const LocStore place = tag.text.locationAtPtr(p + 3, 0);
    setLocatedText(tag.text, start ? L"zeqignore" : L"/zeqignore", place);
    tag.kind = TagClass::kindMarkup;
    tag.marks |= TagClass::markFromComment;
    tag.textPos = tag.text.getString();
    if (end) {
        tag.kindAtDispatch = TagClass::kindMarkup;
        return 2;
    }
    return 1;
}

int ValEngine::processDocumentSwitches()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *rest = tag.textPos + 3;
    if (std::wcscmp(rest, L"zeqignoredoc--") == 0 || std::wcscmp(rest, L"qorignoredoc--") == 0) {
        const LocStore place = tag.text.stringLocation();
        setAbortFlag();
        if (MsgStore *store = messageStore()) {
            store->reset();
            rules().linksTable.clear();
            interpreter->addMessage(1025, MessageId::commentIgnoreDocumentMessage, InterpreterW::msgMessage, 0,
                                    StrStore(MessageTable::sentence(L"comment-ignore-document")), &place);
            store->close();
        }
        return 0;
    }
    if (std::wcscmp(rest, L"zeqignorespelling--") == 0 || std::wcscmp(rest, L"qorignorespelling--") == 0) {
        htmlRun().ignoreState.spellingDepth++;
        return 0;
    }
    if (beginsWith(rest, L"zeqignorewords") || beginsWith(rest, L"qorignorewords"))
        return 0;
    return convertIgnoreComment() == 1 ? 1 : 0;
}

int ValEngine::processEndSpellingSwitch()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *rest = tag.textPos + 3;
    if (std::wcscmp(rest, L"/zeqignorespelling--") == 0 || std::wcscmp(rest, L"/qorignorespelling--") == 0) {
        if (htmlRun().ignoreState.spellingDepth > 0) {
            htmlRun().ignoreState.spellingDepth--;
        } else {
            const LocStore place = tag.text.stringLocation();
            interpreter->addWarningEx(1, MessageId::commentSpellingEndUnmatchedWarning, 0,
                                      StrStore(MessageTable::sentence(L"comment-spelling-end-unmatched")), &place);
        }
        return 0;
    }
    return convertIgnoreComment() == 1 ? 1 : 0;
}

// ---- IE conditional comments ----

void ValEngine::scanConditionalComments()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *text = tag.textPos;
    const wchar_t *from = text;
    if (beginsWith(text, L"!--[if ")) {
        openConditionalComment(text);
        from = text + 7;
        // One pass over the rest: opening and closing marks in the order they stand.
        for (const wchar_t *p = std::wcsstr(from, L"<!["); p != nullptr; p = std::wcsstr(p + 3, L"<![")) {
            if (beginsWith(p, L"<![if "))
                openConditionalComment(p);
            else if (beginsWith(p, L"<![endif]"))
                closeConditionalComment(p);
        }
        return;
    }
    if (findings().conditionalCommentCounts[1] == 0)
        return;
    for (const wchar_t *p = std::wcsstr(from, L"<![endif]"); p != nullptr; p = std::wcsstr(p + 9, L"<![endif]"))
        closeConditionalComment(p);
}

void ValEngine::openConditionalComment(const wchar_t *position)
{
    const LocStore place = tagCursor().tag->text.locationAtPtr(position, 0);
    findings().conditionalCommentCounts[0]++;
    findings().conditionalCommentCounts[1]++;
    if ((docType().flags & kAmpDocument) != 0)
        interpreter->addErrorEx(1, MessageId::commentConditionalAmpError, 55,
                                StrStore(MessageTable::sentence(L"comment-conditional-amp")), &place);
    if (findings().conditionalCommentCounts[1] == 1) {
        VarStore &first = ruleVariables().findOrAdd(L"ie_conditional_comment_first_loc")->value;
        if (LocStore *location = first.getLocationPtr())
            *location = place;
    }
    if (findings().conditionalCommentCounts[0] == 1) {
        if (!findings().conditionalCommentLoc)
            findings().conditionalCommentLoc = std::make_unique<LocStore>();
        *findings().conditionalCommentLoc = place;
    }
}

void ValEngine::closeConditionalComment(const wchar_t *position)
{
    if (findings().conditionalCommentCounts[0] > 0)
        findings().conditionalCommentCounts[0]--;
    else
        reportStrayEndif(position);
}

void ValEngine::reportStrayEndif(const wchar_t *position)
{
    LocStore place = tagCursor().tag->text.locationAtPtr(position, 0);
    place.setLength(9);
    interpreter->addErrorEx(1, MessageId::commentConditionalStrayEndifError, 9,
                            StrStore(MessageTable::sentence(L"comment-conditional-stray-endif")), &place);
}

// ---- Common Look and Feel page markers ----

void ValEngine::processClfMarker()
{
    TagClass &tag = *tagCursor().tag;
    const wchar_t *text = tag.textPos;
    if (!beginsWith(text, L"!--ZEQCLF"))
        return;
    const LocStore place = tag.text.locationAtPtr(text, 0);
    SymbolValueStore &variables = ruleVariables();
    for (const ClfMarker &marker : kClfPages) {
        if (std::wcscmp(text, marker.comment) != 0)
            continue;
        const StrStore message(MessageTable::sentence(marker.sentence));
        variables.findOrAdd(marker.variable)->value.setInt(int64_t{1});
        const bool first = addInfoText(L"clfpagetypeset") < 2;
        interpreter->addMessage(1, first ? MessageId::processClfMarkerId : MessageId::processClfMarkerId2,
                                first ? InterpreterW::msgMessage : InterpreterW::msgError, kClfCategory, message,
                                &place);
        return;
    }
    for (const ClfMarker &marker : kClfLanguages) {
        if (std::wcscmp(text, marker.comment) != 0)
            continue;
        const StrStore message(MessageTable::sentence(marker.sentence));
        variables.findOrAdd(marker.variable)->value.setInt(int64_t{1});
        const bool first = addInfoText(L"clflangset") < 2;
        interpreter->addMessage(1, first ? MessageId::processClfMarkerId3 : MessageId::processClfMarkerId4,
                                first ? InterpreterW::msgMessage : InterpreterW::msgError, kClfCategory, message,
                                &place);
        return;
    }
}
