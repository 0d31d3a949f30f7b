// printError: the error table of the markup checks. The texts, ids and marks are rows of the
// message tables; this file picks the variant a row needs and adds its notes.
#include "api/EngineState.h"
#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/NumberSyntax.h"

namespace {

// Builds one markup error from its row in the message table and hands it to the message store.
// printError asks first whether the message may be reported at all, then makes a new message
// object, puts the text together in the engine's shared text buffer, fills the record and stores
// it. That order matters, because the notes added near the end quote the finished text and use the
// location of the filled record. Style sheet rows leave early and are finished by
// printStyleSheetError. An Exception on the way is thrown again with the message number in front.
constexpr int32_t kDuplicateAttributeNote = MessageId::kDuplicateAttributeNoteId;

// True when no letter from A to Z occurs, so digits, signs, non-ASCII letters and the empty text
// pass as well: "top-2" passes, "Top" does not. The text must not be null, since the loop reads it
// at once.
bool isAsciiLowerCase(const wchar_t *text)
{
    for (; *text; text++)
        if (*text >= L'A' && *text <= L'Z')
            return false;
    return true;
}

// The case hint of 315 and 461: value string 50, else 52, after one space.
void appendCaseHint(ValEngine &engine)
{
    const wchar_t *hint = ruleValueString(engine, 50);
    if (hint[0] == 0)
        hint = ruleValueString(engine, 52);
    // With both strings empty not even the space is added, so the message does not end in a blank.
    if (hint[0] != 0)
        engine.messageTexts().text.appendChar(L' ').append(hint);
}

}  // namespace

void printError(ValEngine &engine, ValEngine::printErrorArgsClass &a)
{
    // Asked before anything changes: a refused message leaves the shared text and a.message as
    // they were.
    if (!isMessageAllowedInKind(engine, a))
        return;
    try {
        // The buffer belongs to the engine and still holds what the last message left in it, while
        // the code below only appends.
        engine.messageTexts().text.clear();
        MsgStore *store = messageStore(engine);
        if (store == nullptr)
            throw Exception(MessageTable::sentence(L"internal-no-message-store-error"));
        delete a.message;
        // Null between delete and new, so that a.message does not point to freed memory if making
        // the new object throws.
        a.message = nullptr;
        a.message = new MessageClass(store);
        // A copy by value: the length may be widened further down, and the caller's location must
        // not change with it.
        LocStore noteLocation;
        if (a.location != nullptr)
            noteLocation = *a.location;
        a.message->addFlags(0x1);

        const MessageTable::Row *row = MessageTable::find(MessageTable::tableErrors, a.msgnum);
        // An unknown number still gives a message. The table's text for unknown rows receives the
        // number as its argument, and the message is stored with category 0 and id -1.
        if (row == nullptr) {
            MessageTable::Args args;
            args.number = a.msgnum;
            MessageTable::compose(engine.messageTexts().text, MessageTable::unknownText(MessageTable::tableErrors),
                                  args);
            fillRecordAsError(engine, a);
            storeBuiltMessage(engine, a, 0, -1);
            return;
        }
        if (row->has(MessageTable::markRetired))
            throw Exception(L"printError(ATTNOTFOUND) no good anymore");
        // Everything below, the notes and the forced status included, is skipped for these rows.
        if (row->has(MessageTable::markCss)) {
            printStyleSheetError(engine, a);
            return;
        }

        const bool nested = isNestedJob(engine);
        const bool links = showMoreInfoLinks(engine);
        // Both marks are held in variables because a case of the switch can turn them off for a
        // single message.
        bool wcagNote = row->has(MessageTable::markWcagNote);
        bool xhtmlSentence = row->has(MessageTable::markXhtml);
        int32_t msgId = row->msgId;
        // Such a row leaves the id to the caller: an int1 of 7 becomes id 7, while 0 or a negative
        // value becomes -1.
        if (msgId == MessageTable::idFromInt1)
            msgId = a.int1 >= 1 ? a.int1 : -1;
        // badlyQuotedValue is left out here because only one of its two variants wants the
        // explanation; that branch adds it itself.
        if (row->infoFirst != 0 && a.msgnum != EngineError::badlyQuotedValue)
            addInfoMessage(engine, row->infoFirst);

        switch (a.msgnum) {
        case EngineError::endOfDocumentInTag: {
            // Two yes or no questions pick one of four texts: a nested job with strict comments
            // takes "nested-comments", a document without them takes "document".
            const bool comments = engine.isOptionSet(ValidatorFlag::strictComments);
            appendTableText(engine,
                            row->text(nested ? (comments ? L"nested-comments" : L"nested")
                                             : (comments ? L"document-comments" : L"document")),
                            a);
            break;
        }
        case EngineError::missingEndTag:
            if (equalsAsciiNoCase(a.text1, L"zeqignore")) {
                // The special ignore element: no XHTML sentence and no note.
                appendTableText(engine, row->text(L"ignore"), a);
                wcagNote = xhtmlSentence = false;
            } else {
                appendTableText(engine, row->text(L"text"), a);
            }
            engine.messageTexts().text.appendWord(a.text2);
            break;
        case EngineError::endOfDocumentBeforeEndTag:
        case EngineError::endOfDocumentInCdata:
            appendTableText(engine, row->text(nested ? L"nested" : L"document"), a);
            break;
        case EngineError::endOfDocumentInQuote:
            // The pieces are appended in reading order: the opening for the kind of job, the
            // optional "miva" part, the closing part and last the links.
            appendTableText(engine, row->text(nested ? L"nested" : L"document"), a);
            if (isMivaDocument(engine))
                appendTableText(engine, row->text(L"miva"), a);
            appendTableText(engine, row->text(L"end"), a);
            if (links)
                appendTableText(engine, row->text(L"links"), a, true);
            break;
        case EngineError::badlyQuotedValue:
            // The second character is read only after the first proved to be a backslash, so a
            // one-character value stops at its terminator.
            if (a.text1[0] == L'\\' && (a.text1[1] == L'"' || a.text1[1] == L'\'')) {
                appendTableText(engine, row->text(L"escaped"), a);
                if (links)
                    appendTableText(engine, row->text(L"escaped-links"), a, true);
            } else {
                addInfoMessage(engine, row->infoFirst);
                appendTableText(engine, row->text(L"text"), a);
                engine.messageTexts().text.appendWord(ruleValueString(engine, 45));
            }
            break;
        case EngineError::missingEndTagXhtml:
            // Names on the list keep the row's id. Other names get the shorthand text and an id
            // looked up by name.
            if (row->listHas(L"endtag-names", a.text1)) {
                appendTableText(engine, row->text(L"endtag"), a);
            } else {
                appendTableText(engine, row->text(L"shorthand"), a);
                msgId = row->idFor(a.text1, -1);
            }
            break;
        case EngineError::uppercaseName:
        case EngineError::endTagCaseMismatch:
            appendTableText(engine, row->text(L"text"), a);
            appendCaseHint(engine);
            break;
        case EngineError::repeatedXmlDeclaration:
            appendTableText(engine, row->text(a.int1 == 1 ? L"multiple" : L"misplaced"), a);
            break;
        case EngineError::attributeWithoutValue:
            appendTableText(engine, row->text(L"text"), a);
            // XML mode is tested first, so the valuesRequired option makes no difference for an
            // XML document.
            appendTableText(engine,
                            row->text(engine.docType().xmlMode                            ? L"xml"
                                      : engine.isOptionSet(ValidatorFlag::valuesRequired) ? L"required"
                                                                                          : L"plain"),
                            a);
            if (row->listHas(L"minimized-names", a.text1))
                appendTableText(engine, row->text(L"suggest"), a);
            break;
        case EngineError::colorMissingHash:
            appendTableText(engine, row->text(L"text"), a);
            appendTableText(engine, row->text(checkHexDigits(a.text1, nullptr, nullptr, 11) ? L"hex" : L"other"), a);
            break;
        case EngineError::xhtmlValueCase:
            // The "xhtml" wording needs both an XML document and a text2 without capital letters;
            // in other cases the general text is used.
            appendTableText(engine,
                            row->text(engine.docType().xmlMode && isAsciiLowerCase(a.text2) ? L"xhtml" : L"text"), a);
            break;
        default:
            appendTableText(engine, row->text(L"text"), a);
            // The links text is optional in a row, so its presence is tested with findText before
            // text() is asked for it.
            if (links && row->findText(L"links") != nullptr)
                appendTableText(engine, row->text(L"links"), a, true);
            break;
        }

        if (xhtmlSentence && engine.docType().xmlMode && links)
            engine.messageTexts().text.append(
                MessageTable::sentence(engine.docType().polyglotMode ? L"xhtml-end-tag-polyglot" : L"xhtml-end-tag"));
        fillRecordAsError(engine, a);
        if (wcagNote) {
            // A location of length 0 becomes length 1, while one of length 5 stays as it is.
            if (row->has(MessageTable::markWcagWiden) && noteLocation.getLength() < 1)
                noteLocation.setLength(1);
            addWcagParsingNote(engine, engine.messageTexts().text.getString(), &noteLocation);
        }
        // A repeated attribute gets a second message of its own. Its text quotes the error just
        // built through text1, which is why it can be composed only after the switch.
        if (a.msgnum == EngineError::repeatedAttribute && isWcagParsingNoteWanted(engine)) {
            const MessageTable::Row *note = MessageTable::find(MessageTable::tableNotes, kDuplicateAttributeNote);
            StrStore text;
            MessageTable::Args args;
            args.text1 = engine.messageTexts().text.getString();
            MessageTable::compose(text, note->text(L"text"), args);
            if (links)
                MessageTable::composeWord(text, note->text(L"links"), args);
            MessageTable::compose(text, note->text(L"details"), args);
            const LocStore where = a.message->getLocation();
            addMessage(*engine.getInterpreter(), static_cast<uint32_t>(note->flagsWord), note->msgId,
                       InterpreterW::msgError, note->category, text, &where);
        }
        if (row->has(MessageTable::markForced))
            a.message->status |= MessageClass::statusForced;
        // msgId is passed instead of row->msgId because int1 or the shorthand case may have
        // replaced it.
        storeBuiltMessage(engine, a, row->category, msgId);
    } catch (const Exception &e) {
        // For message 120 the new text contains "(a.msgnum is 120): " followed by the original
        // reason, so the failing row can be found.
        StrStore text(L"2011041168 (a.msgnum is ");
        text.appendLong(a.msgnum).append(L"): ").append(e.getText());
        throw Exception(text.getString());
    }
}
