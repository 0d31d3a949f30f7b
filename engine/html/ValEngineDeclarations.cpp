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
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

// Records markup that starts with an exclamation mark and lets it steer the run.
// processDeclaration is the way in: it tries the special comments first, which may rewrite the tag
// or change the ignore state, and then adds the outline item. There the paths part: a DOCTYPE is
// checked for its number and position and gets its own program, while the rest is searched for
// conditional comment marks and given to the comment program and events. The conditional comment
// counts live in the engine's findings, so a later comment can close what an earlier one opened.
static int processDocumentSwitches(ValEngine &engine);
static int processEndSpellingSwitch(ValEngine &engine);
static void runCommentPrograms(ValEngine &engine);
static void scanConditionalComments(ValEngine &engine);
static void openConditionalComment(ValEngine &engine, const wchar_t *position);
static void closeConditionalComment(ValEngine &engine, const wchar_t *position);
static void reportStrayEndif(ValEngine &engine, const wchar_t *position);
static void processClfMarker(ValEngine &engine);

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

// Tells processDeclaration whether an element came before the DOCTYPE. With 5 start tags, 1
// implied one and a server tag counter of 2 the answer is 4. Without an outline it is 0, and
// without a result nothing is taken off.
int64_t countDocumentElements(const ValEngine &engine)
{
    const StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return 0;
    const ResultClass *result = engine.run().context.result;
    const int64_t serverTags =
        result != nullptr && result->counters.size() > kServerTagCounter ? result->counters.get(kServerTagCounter) : 0;
    return outline->getTypeCounter(StructureItem::kindStartTag) +
           outline->getTypeCounter(StructureItem::kindImpliedStartTag) - serverTags;
}

// A result of 1 means that the comment was rewritten as the start of an ignore region; it is then
// neither recorded nor counted here, and the tag holds the new markup. With 0 the declaration has
// been dealt with.
int processDeclaration(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *p = tag.textPos;
    if (beginsWith(p, L"!--")) {
        if (beginsWith(p + 3, L"zeq") || beginsWith(p + 3, L"qor")) {
            if (const int answer = processDocumentSwitches(engine); answer != 0)
                return answer;
        } else if (beginsWith(p + 3, L"/zeq") || beginsWith(p + 3, L"/qor")) {
            if (const int answer = processEndSpellingSwitch(engine); answer != 0)
                return answer;
        }
        // A closing ignore comment is rewritten too, yet answers 0 and so gets here with a new
        // text. The old pointer would lead into the replaced one.
        p = tag.textPos;
    }
    if (engine.isOptionSet(ValidatorFlag2::clfChecking))
        processClfMarker(engine);
    if (StructureStore *outline = structure(engine)) {
        StructureItem item;
        item.kind = StructureItem::kindDeclaration;
        item.text = &tag.text;
        outline->addItem(&item);
    }
    const LocStore start = engine.places().token.isValid() ? engine.places().token : tag.text.locationAtPtr(p, 0);
    if (beginsWithAsciiNoCase(p, L"!DOCTYPE")) {
        const ResultClass *result = engine.run().context.result;
        // The counter has to be read before it is raised below, or no DOCTYPE would count as the
        // first. Only the first sets the DOCTYPE flags, so an extra one leaves them as they are.
        const bool first = result == nullptr || result->counters.size() <= kDocTypeCounter ||
                           result->counters.get(kDocTypeCounter) == 0;
        if (first)
            setDocTypeFromText(engine, StrStore(p));
        addDocumentCounter(engine, kDocTypeCounter);
        // A DOCTYPE gets at most one of these two errors: an extra one is not called misplaced as
        // well. For the first, a single element before it is enough.
        if (!first)
            addErrorEx(*engine.getInterpreter(), 1, MessageId::doctypeExtraError, 0,
                       StrStore(MessageTable::sentence(L"doctype-extra")), &start);
        else if (countDocumentElements(engine) > 0)
            addErrorEx(*engine.getInterpreter(), 1, MessageId::doctypeMisplacedError, 0,
                       StrStore(MessageTable::sentence(L"doctype-misplaced")), &start);
        StrStore collapsed(p);
        collapsed.collapseWhitespace(0);
        collapsed.trimRight();
        ruleVariables(engine).setStringValue(L"doctypestring", collapsed);
        engine.getInterpreter()->getStatus().clear();
        engine.getInterpreter()->executeProgram(
            engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kDocTypeSlot) : nullptr, kDocTypeProgram);
        if (engine.getInterpreter()->getStatus().isSet()) {
            engine.messageTexts().interpreterError.clear();
            engine.getInterpreter()->getStatus().getText(engine.messageTexts().interpreterError);
            printErrorArgs(engine, EngineError::docTypeProgramFailed, &start,
                           engine.messageTexts().interpreterError.getString());
        }
        // Returning here keeps a DOCTYPE out of the declaration counter, the conditional comment
        // scan and the comment programs.
        return 0;
    }
    if (engine.isOptionSet(ValidatorFlag::strictComments) && !beginsWith(p, L"!--")) {
        const LocStore place = tag.text.stringLocation();
        printErrorArgs(engine, EngineError::badComment, &place);
    }
    addDocumentCounter(engine, kDeclarationCounter);
    scanConditionalComments(engine);
    runCommentPrograms(engine);
    return 0;
}

static void runCommentPrograms(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *p = tag.textPos;
    const bool marked = beginsWith(p, L"!--ZEQ") || beginsWith(p, L"!--QOR");
    // -2 stands for not looked up yet. One test serves both marked events because they are looked
    // up together. The general event is not looked up here, and a negative index leaves it out.
    if (marked && engine.htmlRun().qorCommentEventIndex == -2) {
        engine.htmlRun().qorCommentEventIndex = findUserFunction(engine, L"onCommentHTML_QOR");
        engine.htmlRun().zeqCommentEventIndex = findUserFunction(engine, L"onCommentHTML_ZEQ");
    }
    const bool markedEvents =
        marked && (engine.htmlRun().qorCommentEventIndex >= 0 || engine.htmlRun().zeqCommentEventIndex >= 0);
    ZrProgramStore *program = engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kCommentSlot) : nullptr;
    const bool hasProgram = program != nullptr && program->hasTokens();
    // With no event and no program to read the comment, the function ends before copying it into
    // commentstring.
    if (engine.htmlRun().commentEventIndex < 0 && !markedEvents && !hasProgram)
        return;
    // Straight into the variable: a comment may be as long as the page, and a copy on the way
    // would be held beside it.
    ruleVariables(engine).setText(L"commentstring", p != nullptr ? p : L"");
    if (hasProgram) {
        engine.getInterpreter()->getStatus().clear();
        engine.getInterpreter()->executeProgram(program, kCommentProgram);
        if (engine.getInterpreter()->getStatus().isSet()) {
            engine.messageTexts().interpreterError.clear();
            engine.getInterpreter()->getStatus().getText(engine.messageTexts().interpreterError);
            printErrorArgs(engine, EngineError::commentProgramFailed, nullptr,
                           engine.messageTexts().interpreterError.getString());
        }
    }
    // The comment mode holds for these events only; the earlier mode is put back afterwards for
    // whatever the interpreter runs next.
    const uint32_t mode = engine.getInterpreter()->getEventMode();
    engine.getInterpreter()->setEventMode(kCommentProgram);
    // A comment that begins with !--ZEQ can raise all three events, in this order. One that begins
    // with !--QOR skips the second.
    if (marked && engine.htmlRun().qorCommentEventIndex >= 0)
        raiseEvent(engine, L"onCommentHTML_QOR", engine.htmlRun().qorCommentEventIndex, 3);
    if (marked && engine.htmlRun().zeqCommentEventIndex >= 0 && beginsWith(p, L"!--ZEQ"))
        raiseEvent(engine, L"onCommentHTML_ZEQ", engine.htmlRun().zeqCommentEventIndex, 3);
    if (engine.htmlRun().commentEventIndex >= 0)
        raiseEvent(engine, L"onCommentHTML", engine.htmlRun().commentEventIndex, 3);
    engine.getInterpreter()->setEventMode(mode);
}

// Returns 1 for a comment that opens an ignore region, 2 for one that closes it and 0 for others,
// which stay unchanged. The whole text is compared, so an extra blank prevents the conversion.
// Both spellings become zeqignore, so that the rest of the run meets one name.
int convertIgnoreComment(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *p = tag.textPos;
    if (p == nullptr)
        return 0;
    const bool start = std::wcscmp(p, L"!--zeqignore--") == 0 || std::wcscmp(p, L"!--qorignore--") == 0;
    const bool end = std::wcscmp(p, L"!--/zeqignore--") == 0 || std::wcscmp(p, L"!--/qorignore--") == 0;
    if (!start && !end)
        return 0;
    // p + 3 is the first character after the dashes: the z or q, or the slash of a closing
    // comment. The place is read while the old text still stands, and textPos is set afresh once
    // the text has been replaced.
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

static int processDocumentSwitches(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *rest = tag.textPos + 3;
    if (std::wcscmp(rest, L"zeqignoredoc--") == 0 || std::wcscmp(rest, L"qorignoredoc--") == 0) {
        const LocStore place = tag.text.stringLocation();
        engine.setAbortFlag();
        if (MsgStore *store = messageStore(engine)) {
            // The notice is added between reset and close, so that it does not go with the
            // messages collected before it. The answer 0 lets the comment itself still be recorded
            // and counted.
            store->reset();
            engine.rules().linksTable.clear();
            addMessage(*engine.getInterpreter(), 1025, MessageId::commentIgnoreDocumentMessage,
                       InterpreterW::msgMessage, 0, StrStore(MessageTable::sentence(L"comment-ignore-document")),
                       &place);
            store->close();
        }
        return 0;
    }
    if (std::wcscmp(rest, L"zeqignorespelling--") == 0 || std::wcscmp(rest, L"qorignorespelling--") == 0) {
        engine.htmlRun().ignoreState.spellingDepth++;
        return 0;
    }
    if (beginsWith(rest, L"zeqignorewords") || beginsWith(rest, L"qorignorewords"))
        return 0;
    return convertIgnoreComment(engine) == 1 ? 1 : 0;
}

static int processEndSpellingSwitch(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *rest = tag.textPos + 3;
    if (std::wcscmp(rest, L"/zeqignorespelling--") == 0 || std::wcscmp(rest, L"/qorignorespelling--") == 0) {
        // Spelling pairs can nest, each opening comment having raised the depth by 1. At depth 0 a
        // closing comment gives a warning instead, so this step does not take the depth below 0.
        if (engine.htmlRun().ignoreState.spellingDepth > 0) {
            engine.htmlRun().ignoreState.spellingDepth--;
        } else {
            const LocStore place = tag.text.stringLocation();
            addWarningEx(*engine.getInterpreter(), 1, MessageId::commentSpellingEndUnmatchedWarning, 0,
                         StrStore(MessageTable::sentence(L"comment-spelling-end-unmatched")), &place);
        }
        return 0;
    }
    return convertIgnoreComment(engine) == 1 ? 1 : 0;
}

// ---- IE conditional comments ----

static void scanConditionalComments(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *text = tag.textPos;
    const wchar_t *from = text;
    if (beginsWith(text, L"!--[if ")) {
        openConditionalComment(engine, text);
        // The opening mark is 7 characters long and has been handled, so the search begins after
        // it. With one closing mark further on, the open count goes from 0 to 1 and back to 0
        // within this comment.
        from = text + 7;
        // One pass over the rest: opening and closing marks in the order they stand.
        for (const wchar_t *p = std::wcsstr(from, L"<!["); p != nullptr; p = std::wcsstr(p + 3, L"<![")) {
            if (beginsWith(p, L"<![if "))
                openConditionalComment(engine, p);
            else if (beginsWith(p, L"<![endif]"))
                closeConditionalComment(engine, p);
        }
        return;
    }
    // A comment without a condition of its own can hold the closing mark of an earlier one. Until
    // a conditional comment has been opened in the document the search is skipped, and a closing
    // mark goes unreported.
    if (engine.findings().conditionalCommentCounts[1] == 0)
        return;
    for (const wchar_t *p = std::wcsstr(from, L"<![endif]"); p != nullptr; p = std::wcsstr(p + 9, L"<![endif]"))
        closeConditionalComment(engine, p);
}

static void openConditionalComment(ValEngine &engine, const wchar_t *position)
{
    const LocStore place = engine.tagCursor().tag->text.locationAtPtr(position, 0);
    // The first count is of the comments open now and falls again on closing; the second is of
    // those opened so far and is not lowered. Both rise before the tests below, where 1 therefore
    // includes this opening.
    engine.findings().conditionalCommentCounts[0]++;
    engine.findings().conditionalCommentCounts[1]++;
    if ((engine.docType().flags & kAmpDocument) != 0)
        addErrorEx(*engine.getInterpreter(), 1, MessageId::commentConditionalAmpError, 55,
                   StrStore(MessageTable::sentence(L"comment-conditional-amp")), &place);
    if (engine.findings().conditionalCommentCounts[1] == 1) {
        VarStore &first = ruleVariables(engine).findOrAdd(L"ie_conditional_comment_first_loc")->value;
        if (LocStore *location = first.getLocationPtr())
            *location = place;
    }
    // The place is replaced each time a comment opens while no other is open. After two in a row,
    // the rule variable above has the place of the first and this one that of the second.
    if (engine.findings().conditionalCommentCounts[0] == 1) {
        if (!engine.findings().conditionalCommentLoc)
            engine.findings().conditionalCommentLoc = std::make_unique<LocStore>();
        *engine.findings().conditionalCommentLoc = place;
    }
}

static void closeConditionalComment(ValEngine &engine, const wchar_t *position)
{
    // An open count of 0 means that there is nothing to close, so the mark is reported and the
    // count stays at 0.
    if (engine.findings().conditionalCommentCounts[0] > 0)
        engine.findings().conditionalCommentCounts[0]--;
    else
        reportStrayEndif(engine, position);
}

static void reportStrayEndif(ValEngine &engine, const wchar_t *position)
{
    LocStore place = engine.tagCursor().tag->text.locationAtPtr(position, 0);
    place.setLength(9);
    addErrorEx(*engine.getInterpreter(), 1, MessageId::commentConditionalStrayEndifError, 9,
               StrStore(MessageTable::sentence(L"comment-conditional-stray-endif")), &place);
}

// ---- Common Look and Feel page markers ----

static void processClfMarker(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *text = tag.textPos;
    // The comments of both tables begin this way. A comment that does too but stands in neither
    // table gets no message and sets no variable.
    if (!beginsWith(text, L"!--ZEQCLF"))
        return;
    const LocStore place = tag.text.locationAtPtr(text, 0);
    SymbolValueStore &variables = ruleVariables(engine);
    for (const ClfMarker &marker : kClfPages) {
        if (std::wcscmp(text, marker.comment) != 0)
            continue;
        const StrStore message(MessageTable::sentence(marker.sentence));
        variables.findOrAdd(marker.variable)->value.setInt(int64_t{1});
        // The marker's variable is already set, even if another page marker came before. A result
        // below 2 gives a plain message, 2 or more an error. Page and language markers use
        // different keys, so one of each does not clash.
        const bool first = addInfoText(engine, L"clfpagetypeset") < 2;
        addMessage(*engine.getInterpreter(), 1, first ? MessageId::processClfMarkerId : MessageId::processClfMarkerId2,
                   first ? InterpreterW::msgMessage : InterpreterW::msgError, kClfCategory, message, &place);
        return;
    }
    for (const ClfMarker &marker : kClfLanguages) {
        if (std::wcscmp(text, marker.comment) != 0)
            continue;
        const StrStore message(MessageTable::sentence(marker.sentence));
        variables.findOrAdd(marker.variable)->value.setInt(int64_t{1});
        const bool first = addInfoText(engine, L"clflangset") < 2;
        addMessage(*engine.getInterpreter(), 1, first ? MessageId::processClfMarkerId3 : MessageId::processClfMarkerId4,
                   first ? InterpreterW::msgMessage : InterpreterW::msgError, kClfCategory, message, &place);
        return;
    }
}
