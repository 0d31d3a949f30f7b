// printMessage: attribute values that should be integers, quoted strings that span lines,
// names whose case does not match, elements without attributes and CSS shorthand properties
// defined twice. Unlike the error table, each row chooses its type.
#include "api/EngineState.h"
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
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "text/NumberSyntax.h"

namespace {

// Shown up to this many times per document.
constexpr int64_t kSpanningQuoteLimit = 10;
const wchar_t kSpanningQuoteCounter[] = L"EOLBEFOREENDQUOTEmsgcount";

// Whether identifiers go out with the messages that ask here. Without an engine state the answer
// is no, and the callers then use -1.
bool engineIdsOn()
{
    const EngineState *state = EngineState::instance();
    return state != nullptr && (state->engineFlags & 0x2000) != 0;
}

bool isHeightOrWidth(const TagDisAtt *attribute)
{
    return attribute != nullptr && (equalsAsciiNoCase(attribute->name().getString(), L"height") ||
                                    equalsAsciiNoCase(attribute->name().getString(), L"width"));
}

}  // namespace

// Looks the number up in the message table, lets the switch append the row's texts to the engine's
// shared buffer, fills a.message according to the type and hands it to storeBuiltMessage.
// a.message may come in null and is then made here; where the message is dropped or an exception
// is caught, it is deleted and set back to null.
void printMessage(ValEngine &engine, ValEngine::printErrorArgsClass &a)
{
    if (!isMessageAllowedInKind(engine, a))
        return;
    try {
        // The builders share this buffer, so text left by an earlier message would otherwise stand
        // in front of this one.
        engine.messageTexts().text.clear();
        engine.messageTexts().text.reserve(1024);
        MsgStore *store = messageStore(engine);
        if (store == nullptr)
            throw Exception(MessageTable::sentence(L"internal-no-message-store-message"));
        if (a.message == nullptr)
            a.message = new MessageClass(store);

        const MessageTable::Row *row = MessageTable::find(MessageTable::tableMessages, a.msgnum);
        // An unknown number still yields an error message, composed with the number itself, with
        // category 0 and -1 as identifier. Returning here is also what lets the code below use row
        // without testing it.
        if (row == nullptr) {
            MessageTable::Args args;
            args.number = a.msgnum;
            MessageTable::compose(engine.messageTexts().text, MessageTable::unknownText(MessageTable::tableMessages),
                                  args);
            fillRecordAsError(engine, a);
            storeBuiltMessage(engine, a, 0, -1);
            return;
        }
        int32_t type = row->type;
        int32_t msgId = row->msgId;
        switch (a.msgnum) {
        case EngineMessage::noAttributes:
            appendTableText(engine, row->text(L"text"), a);
            msgId = row->idFor(a.text1, -1);
            break;
        case MessageId::printMessageId:
        case MessageId::printMessageId2: {
            // The value is quoted without the white space around it.
            StrStore value(a.text1);
            value.trim();
            // A second argument record leaves a.text1 as the caller gave it. Its text1 points into
            // value, so value has to live until the texts are composed.
            ValEngine::printErrorArgsClass trimmed(a.msgnum);
            trimmed.text1 = value.getString();
            trimmed.text2 = a.text2;
            if (checkNumber(value.getString(), 20, nullptr) != 0) {
                appendTableText(engine, row->text(L"integer"), trimmed);
                break;
            }
            appendTableText(engine, row->text(L"nondigit"), trimmed);
            // For a value that failed the number test: on width, "300px" gets the px text, and
            // "50%" the percent-attribute text with that key's identifier if checkPercentage
            // accepts it. On other attributes "50%" takes the key percent, while "300px" ends at
            // the remove text.
            if (value.endsWithNoCase(L"px") && isHeightOrWidth(a.attribute)) {
                appendTableText(engine, row->text(L"px"), trimmed);
            } else if (value.endsWithChar(L'%') && checkPercentage(value.getString(), nullptr, 1)) {
                const wchar_t *key = isHeightOrWidth(a.attribute) ? L"percent-attribute" : L"percent";
                appendTableText(engine, row->text(key), trimmed);
                msgId = row->idFor(key, -1);
            } else {
                appendTableText(engine, row->text(L"remove"), trimmed);
            }
            break;
        }
        // Strings in foreign content never reach addInfoText because of the short circuit, so they
        // leave its counter alone. An answer of 10 still shows the message, 11 drops it.
        case MessageId::printMessageId3:
            // Quoted text inside math or svg may span lines; elsewhere the note is limited.
            if (isInForeignContent(engine) || addInfoText(engine, kSpanningQuoteCounter) > kSpanningQuoteLimit) {
                delete a.message;
                a.message = nullptr;
                return;
            }
            // Polyglot mode replaces the row's own type with an error and skips the info message.
            if (engine.docType().polyglotMode) {
                appendTableText(engine, row->text(L"polyglot"), a);
                type = MessageClass::typeError;
                msgId = engineIdsOn() ? row->idFor(L"polyglot", -1) : -1;
            } else {
                addInfoMessage(engine, row->infoFirst);
                appendTableText(engine, row->text(showMoreInfoLinks(engine) ? L"links" : L"text"), a);
                msgId = engineIdsOn() ? row->idFor(L"text", -1) : -1;
            }
            engine.messageTexts().text.appendShownTimesNote(kSpanningQuoteLimit);
            break;
        case MessageId::textId:
        case MessageId::textId2:
        case MessageId::textId3:
        case MessageId::textId4:
            appendTableText(engine, row->text(L"text"), a);
            if (const wchar_t *foreign = row->findText(L"foreign"))
                appendTableText(engine, foreign, a, true);
            engine.messageTexts().text.appendWord(ruleValueString(engine, 50));
            break;
        default: appendTableText(engine, row->text(L"text"), a); break;
        }
        if (type == MessageClass::typeWarning)
            fillRecordAsWarning(engine, a);
        else if (type == MessageClass::typeMessage)
            fillRecordAsMessage(engine, a);
        else
            fillRecordAsError(engine, a);
        if (row->has(MessageTable::markCss)) {
            a.message->addFlags(0x2);
            a.message->categories |= MessageClass::categoryCss;
        }
        storeBuiltMessage(engine, a, row->category, msgId);
    } catch (const Exception &e) {
        // The half-built record is dropped, and the exception goes on with a number in front of
        // its text.
        delete a.message;
        a.message = nullptr;
        StrStore text(L"2011041166: ");
        text.append(e.getText());
        throw Exception(text.getString());
    }
}

int32_t msgLimitOrAll(int32_t id)
{
    return engineIdsOn() ? id : -1;
}
