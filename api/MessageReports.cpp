// The message list as XML elements and as CSV lines. Texts pass through reportSafeText, so a
// message that quotes control characters from a document cannot break either report.
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ReportText.h"
#include "config/ZrNodeClass.h"
#include "text/Escapes.h"
#include "text/FileStore.h"

namespace {

// The column order is that of the appends in writeCsv, so a column added or moved here has to
// change there too.
constexpr const wchar_t *kCsvHeader = L"linenum,charnum,charlength,type,group,category,msgid,msgtext";

// A CSV field in double quotes, with every double quote inside doubled.
void appendQuotedField(StrStore &line, const StrStore &text)
{
    StrStore scratch;
    line.appendChar(L'"');
    line.append(*csvQuote(scratch, &text));
    line.appendChar(L'"');
}

// Returns a reference, so the empty text that stands in for a missing category is static and
// outlives the call.
const StrStore &categoryOf(const MessageClass &message)
{
    static const StrStore none;
    return message.getCategory() ? *message.getCategory() : none;
}

}  // namespace

void MessageClass::writeXml(ZrNodeClass &element) const
{
    element.addAttribute(L"type", StrStore(typeNameLower()));
    element.addAttribute(L"category", reportSafeText(categoryOf(*this)));
    element.addAttribute(L"group", StrStore(groupName()));
    element.addAttribute(L"msgid", static_cast<int64_t>(getMsgId()));
    element.addAttribute(L"linenum", getLineNum());
    element.addAttribute(L"charnum", getCharNum());
    element.addAttribute(L"charlength", getCharLength());
    // textIn may answer with a reference into scratch, so scratch has to live until content has
    // been built from it.
    StrStore scratch{0, 0, 0};
    StrStoreEx content(reportSafeText(textIn(scratch)));
    auto *child = new ZrNodeClass();
    child->setText(&content, 0);
    element.addChild(child);
}

// Writes the totals and returns the new list element for writeXml to fill, or null without a
// parent. The totals come from the counters raised in passesTypeGate, not from the list: three
// errors merged into one message still give errors as 3 above a single message element.
ZrNodeClass *MsgStore::writeXmlList(ZrNodeClass *parent) const
{
    if (!parent)
        return nullptr;
    ZrNodeClass *list = parent->addChildElement(L"messagelist", 0);
    list->addAttribute(L"errors", static_cast<int64_t>(counts.errors));
    list->addAttribute(L"warnings", static_cast<int64_t>(counts.warnings));
    list->addAttribute(L"messages", static_cast<int64_t>(counts.messages));
    list->addAttribute(L"comments", static_cast<int64_t>(counts.comments));
    return list;
}

void MsgStore::writeXml(ZrNodeClass *parent) const
{
    ZrNodeClass *list = writeXmlList(parent);
    if (!list)
        return;
    forEach([list](MessageClass *message) {
        if (message)
            message->writeXml(*list->addChildElement(L"message", 0));
        // True keeps the walk going; false would end it at this message.
        return true;
    });
}

// Starts the buffer afresh, then writes the header and one record per message. Category and text
// are quoted because they can hold commas, quotes or line breaks; the numbers and the type and
// group names go in bare.
void MsgStore::writeCsv(FileStore &buffer) const
{
    buffer.reset(0);
    buffer.addLine(kCsvHeader, 0);
    forEach([&buffer](MessageClass *message) {
        if (!message)
            return true;
        StrStore line;
        line.appendLong(message->getLineNum());
        line.appendChar(L',');
        line.appendLong(message->getCharNum());
        line.appendChar(L',');
        line.appendLong(message->getCharLength());
        line.appendChar(L',');
        line.append(message->typeNameLower());
        line.appendChar(L',');
        line.append(message->groupName());
        line.appendChar(L',');
        appendQuotedField(line, reportSafeText(categoryOf(*message)));
        line.appendChar(L',');
        line.appendInt(message->getMsgId());
        line.appendChar(L',');
        StrStore scratch{0, 0, 0};
        appendQuotedField(line, reportSafeText(message->textIn(scratch)));
        // Line breaks inside the text are kept; the field goes on over the next lines.
        buffer.addLine(line, 0);
        return true;
    });
}
