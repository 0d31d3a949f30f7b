// Markup that begins with '?': the XML declaration (its place and its encoding), other XML
// processing instructions with their event, PHP blocks (noted once per document); and the run
// of a JavaScript document, whose code this build does not check.
#include <cwchar>

#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"

#include "core/MessageIds.h"
#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/CharsetNames.h"

// Handles each kind of '?' markup by counting it, reporting on it and, where the configuration
// supplies code, running that code. An XML declaration is judged by the counters and elements so
// far, has its encoding compared with the HTTP header, and then runs a configured program; other
// instructions go to a user event. PHP and JavaScript lead to notes governed by bits in the run
// flags, so the order in which those bits are set and tested matters. Data for rule code travels
// through rule variables, which are filled before the program or event starts.
static int notePhpBlock(ValEngine &engine, const wchar_t *afterQuestionMark);

namespace {

// Indexes into the result's counters. The document type counter is only read here; the other three
// are raised.
constexpr int kDocTypeCounter = 0;
constexpr int kXmlDeclarationCounter = 5;
constexpr int kXmlPiCounter = 13;
constexpr int kParsedXmlDeclarationCounter = 17;

constexpr int kXmlDeclarationSlot = 1;
constexpr uint32_t kXmlDeclarationProgram = 128;

constexpr uint32_t kRunJavaScriptDocument = 0x200000;

int32_t counterOf(const ResultClass *result, int index)
{
    // The counter list grows on demand, so an index past its end simply means nothing was counted
    // yet and reads as 0.
    return result != nullptr && result->counters.size() > static_cast<uint64_t>(index) ? result->counters.get(index)
                                                                                       : 0;
}

bool isBlankChar(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

}  // namespace

void processXmlDeclaration(ValEngine &engine)
{
    // Counting comes before the test, so the first declaration sees 1 and the second sees 2, which
    // is why "repeated" means more than 1.
    addDocumentCounter(engine, kXmlDeclarationCounter);
    const ResultClass *result = engine.run().context.result;
    const bool repeated = counterOf(result, kXmlDeclarationCounter) > 1;
    // A declaration is also misplaced when an element or a document type came before it. The last
    // argument of the message tells the cases apart: 1 for repeated, 0 for merely late.
    const bool misplaced = repeated || countDocumentElements(engine) > 0 || counterOf(result, kDocTypeCounter) > 0;
    if (misplaced) {
        const LocStore place =
            engine.places().token.isValid() ? engine.places().token : engine.tagCursor().tag->text.stringLocation();
        printErrorArgs(engine, EngineError::repeatedXmlDeclaration, &place, L"", L"", repeated ? 1 : 0);
    } else {
        // Unlike the counter above, this one leaves out misplaced declarations, whose attributes
        // are not parsed.
        addDocumentCounter(engine, kParsedXmlDeclarationCounter);
        TagDis *dis = parseTag(engine, 2, 0x1);
        if (dis != nullptr) {
            // Entry 0 is passed over. The first encoding attribute with a value ends the search;
            // one with an empty value is skipped and the search goes on.
            for (uint64_t i = 1; i < dis->count; i++) {
                TagDisAtt *entry = dis->getEntry(i);
                if (entry == nullptr || !entry->name().equalsNoCase(L"encoding") || entry->resolvedValue().isEmpty())
                    continue;
                const StrStore &value = entry->resolvedValue();
                // Stored before the checks, so the program run at the end can read the encoding
                // even when its name is unknown.
                ruleVariables(engine).setStringValue(L"xmldeclarationencoding", value);
                const LocStore place = entry->getValueLocation();
                if (!isKnownCharsetName(value.getString())) {
                    StrStore text;
                    MessageTable::compose(text, MessageTable::sentence(L"pi-encoding-unknown"),
                                          {.text1 = entry->name().getString(),
                                           .text2 = value.getString(),
                                           .text1Length = entry->name().length(),
                                           .text2Length = value.length()});
                    addErrorEx(*engine.getInterpreter(), 1, MessageId::processXmlDeclarationError, 0, text, &place);
                }
                if (SymbolValueEntry *header = ruleVariables(engine).find(L"httpheadercharset")) {
                    const StrStore *charset = header->value.getStringIfString();
                    // Letter case does not matter: "UTF-8" in the header agrees with "utf-8" here,
                    // while "iso-8859-1" brings the warning. An absent, empty or non-string header
                    // value is not compared. An unknown name reported above is still compared.
                    if (charset != nullptr && charset->isNotEmpty() && !charset->equalsNoCase(value.getString())) {
                        StrStore text;
                        MessageTable::compose(text, MessageTable::sentence(L"pi-encoding-conflict"),
                                              {.text1 = entry->name().getString(),
                                               .text2 = value.getString(),
                                               .text1Length = entry->name().length(),
                                               .text2Length = value.length()});
                        MessageTable::compose(text, MessageTable::sentence(L"pi-encoding-conflict-header"),
                                              {.text1 = charset->getString(), .text1Length = charset->length()});
                        text.append(ruleValueString(engine, 43));
                        addWarningEx(*engine.getInterpreter(), 1, MessageId::processXmlDeclarationWarning, 0, text,
                                     &place);
                    }
                }
                break;
            }
        }
    }
    // The program runs after misplaced declarations too. The status is cleared first so that
    // nothing left from earlier work is taken for the program's own.
    engine.getInterpreter()->getStatus().clear();
    engine.getInterpreter()->executeProgram(
        engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kXmlDeclarationSlot) : nullptr,
        kXmlDeclarationProgram);
}

void processXmlPi(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    addDocumentCounter(engine, kXmlPiCounter);
    std::unique_ptr<LocStore> &first = engine.places().tokenSlots[HtmlRunState::firstXmlPiSlot];
    // Only the first instruction's place is kept; later ones find the slot filled.
    if (!first)
        first = std::make_unique<LocStore>(tag.text.locationAtPtr(tag.textPos, 2));  // to the end of its line
    // -2 means the function was not looked up yet, so the search is made once. Any negative value
    // after it means there is no such function, and later instructions return early.
    if (engine.htmlRun().xmlPiEventIndex == -2)
        engine.htmlRun().xmlPiEventIndex = findUserFunction(engine, L"onXMLPI_HTML");
    if (engine.htmlRun().xmlPiEventIndex < 0)
        return;
    // The phase and the variable must be in place before the event is raised. The text starts at
    // textPos, so it includes the question mark.
    engine.rules().eventPhase = 8;
    ruleVariables(engine).setText(L"oxmlpi_pi", tag.textPos != nullptr ? tag.textPos : L"");
    raiseEvent(engine, L"onXMLPI_HTML", engine.htmlRun().xmlPiEventIndex, 5);
}

void notePhp(ValEngine &engine, const wchar_t *afterQuestionMark, const wchar_t *)
{
    notePhpBlock(engine, afterQuestionMark);
}

static int notePhpBlock(ValEngine &engine, const wchar_t *afterQuestionMark)
{
    // Once one block is recognised, later blocks return here.
    if ((engine.run().flags & ValEngine::runPhpCodeSeen) != 0 || afterQuestionMark == nullptr)
        return 0;
    const wchar_t *p = afterQuestionMark;
    // The end of the text, a blank, or "php" in any letter case marks PHP: "?", "? echo" and "?PHP
    // echo" all qualify.
    if (*p == 0 || isBlankChar(*p) || beginsWithAsciiNoCase(p, L"php")) {
        // The flag has to be set before the call, because phpNote adds nothing without it.
        engine.run().flags |= ValEngine::runPhpCodeSeen;
        return phpNote(engine);
    }
    return 0;
}

int phpNote(ValEngine &engine)
{
    if ((engine.run().flags & ValEngine::runPhpNoteGiven) != 0)
        return 0;
    // Set before the conditions are tested, so a call that fails them still uses up the note. A
    // call made before runPhpCodeSeen is set would therefore silence the note for PHP found later.
    engine.run().flags |= ValEngine::runPhpNoteGiven;
    if (engine.run().documentKind != ValEngine::kindHtml || isNestedJob(engine) ||
        (engine.run().flags & ValEngine::runPhpCodeSeen) == 0)
        return 0;
    return addCommentEx(*engine.getInterpreter(), 1, MessageId::piPhpNotCheckedId, 0,
                        StrStore(MessageTable::sentence(L"pi-php-not-checked")), nullptr);
}

bool hasUpperCaseOutsideServerCode(ValEngine &engine, const StrStoreBase &text)
{
    try {
        auto upper = [](const StrStoreBase &t) {
            // Only A to Z count; an accented capital such as 0xC9 does not.
            for (const wchar_t *p = t.getString(); *p != 0; p++)
                if (*p >= L'A' && *p <= L'Z')
                    return true;
            return false;
        };
        // Without server code the text is scanned directly, which saves the copy.
        if (engine.findings().serverCodeCount == 0)
            return upper(text);
        // The markers themselves are upper case: the test looks past them.
        StrStoreEx copy(StrStore(text.getString()));
        // Both calls change only the copy, so the caller's text keeps its server code.
        collapseServerCodeIn(engine, copy, true, false);
        removeServerCodeMarkers(engine, copy);
        return upper(copy);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::hasUpperCaseOutsideServerCodeFault, e);
    }
}

void validateJavaScriptDocument(ValEngine &engine)
{
    try {
        // Jobs with this flag get the partial wording; the rest of the method is the same for
        // both.
        if (isJobFlag0x200(engine))
            addInfoMessage(engine, InfoMessage::givenComment, MessageTable::sentence(L"dispatch-javascript-partial"),
                           MessageId::dispatchJavascriptPartialId);
        else
            addInfoMessage(engine, InfoMessage::givenComment, MessageTable::sentence(L"dispatch-javascript"),
                           MessageId::dispatchJavascriptId);
        engine.run().flags |= kRunJavaScriptDocument;
        javaScriptNote(engine);
        // This is the same value that validateHtml uses as kSummaryNotChecked.
        endOfDocumentSummary(engine, 9);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::validateJavaScriptDocumentFault, e);
    }
}

void javaScriptNote(ValEngine &engine)
{
    // Unlike phpNote this keeps no record of having run, so each call adds the note while the flag
    // is set. validateHtml calls it at most once on each of its paths.
    if ((engine.run().flags & ValEngine::runJavaScriptNoteDue) != 0)
        addInfoMessage(engine, InfoMessage::givenComment, MessageTable::sentence(L"pi-javascript-not-checked"),
                       MessageId::piJavascriptNotCheckedId);
}
