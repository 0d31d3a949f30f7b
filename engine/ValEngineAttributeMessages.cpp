// printMessage: attribute values that should be integers, quoted strings that span lines,
// names whose case does not match, elements without attributes and CSS shorthand properties
// defined twice. Unlike the error table, each row chooses its type.
#include "api/EngineState.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "engine/EngineMessageRecords.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"

namespace {

// Shown up to this many times per document.
constexpr int64_t kSpanningQuoteLimit = 10;
const wchar_t kSpanningQuoteCounter[] = L"EOLBEFOREENDQUOTEmsgcount";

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

void ValEngine::printMessage(printErrorArgsClass &a)
{
    if (!isMessageAllowedInKind(a))
        return;
    try {
        messageTexts().text.clear();
        messageTexts().text.reserve(1024);
        MsgStore *store = messageStore();
        if (store == nullptr)
            throw Exception(MessageTable::sentence(L"internal-no-message-store-message"));
        if (a.message == nullptr)
            a.message = new MessageClass(store);

        const MessageTable::Row *row = MessageTable::find(MessageTable::tableMessages, a.msgnum);
        if (row == nullptr) {
            MessageTable::Args args;
            args.number = a.msgnum;
            MessageTable::compose(messageTexts().text, MessageTable::unknownText(MessageTable::tableMessages), args);
            fillRecordAsError(a);
            storeBuiltMessage(a, 0, -1);
            return;
        }
        int32_t type = row->type;
        int32_t msgId = row->msgId;
        switch (a.msgnum) {
        case EngineMessage::noAttributes:
            appendTableText(row->text(L"text"), a);
            msgId = row->idFor(a.text1, -1);
            break;
        case MessageId::printMessageId:
        case MessageId::printMessageId2: {
            // The value is quoted without the white space around it.
            StrStore value(a.text1);
            value.trim();
            printErrorArgsClass trimmed(a.msgnum);
            trimmed.text1 = value.getString();
            trimmed.text2 = a.text2;
            if (value.parseNumber(20) != 0) {
                appendTableText(row->text(L"integer"), trimmed);
                break;
            }
            appendTableText(row->text(L"nondigit"), trimmed);
            if (value.endsWithNoCase(L"px") && isHeightOrWidth(a.attribute)) {
                appendTableText(row->text(L"px"), trimmed);
            } else if (value.endsWithChar(L'%') && value.isNumberEx(1)) {
                const wchar_t *key = isHeightOrWidth(a.attribute) ? L"percent-attribute" : L"percent";
                appendTableText(row->text(key), trimmed);
                msgId = row->idFor(key, -1);
            } else {
                appendTableText(row->text(L"remove"), trimmed);
            }
            break;
        }
        case MessageId::printMessageId3:
            // Quoted text inside math or svg may span lines; elsewhere the note is limited.
            if (isInForeignContent() || addInfoText(kSpanningQuoteCounter) > kSpanningQuoteLimit) {
                delete a.message;
                a.message = nullptr;
                return;
            }
            if (docType().polyglotMode) {
                appendTableText(row->text(L"polyglot"), a);
                type = MessageClass::typeError;
                msgId = engineIdsOn() ? row->idFor(L"polyglot", -1) : -1;
            } else {
                addInfoMessage(row->infoFirst);
                appendTableText(row->text(showMoreInfoLinks() ? L"links" : L"text"), a);
                msgId = engineIdsOn() ? row->idFor(L"text", -1) : -1;
            }
            messageTexts().text.appendShownTimesNote(kSpanningQuoteLimit);
            break;
        case MessageId::textId:
        case MessageId::textId2:
        case MessageId::textId3:
        case MessageId::textId4:
            appendTableText(row->text(L"text"), a);
            if (const wchar_t *foreign = row->findText(L"foreign"))
                appendTableText(foreign, a, true);
            messageTexts().text.appendWord(ruleValueString(50));
            break;
        default: appendTableText(row->text(L"text"), a); break;
        }
        if (type == MessageClass::typeWarning)
            fillRecordAsWarning(a);
        else if (type == MessageClass::typeMessage)
            fillRecordAsMessage(a);
        else
            fillRecordAsError(a);
        if (row->has(MessageTable::markCss)) {
            a.message->flags |= 0x2;
            a.message->categories |= MessageClass::categoryCss;
        }
        storeBuiltMessage(a, row->category, msgId);
    } catch (const Exception &e) {
        delete a.message;
        a.message = nullptr;
        StrStore text(L"2011041166: ");
        text.append(e.getText());
        throw Exception(text.getString());
    }
}

int32_t ValEngine::msgLimitOrAll(int32_t id)
{
    return engineIdsOn() ? id : -1;
}
