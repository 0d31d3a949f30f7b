// The result's XML report and CSV list, each made once per run on first request.
#include <new>

#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ReportText.h"
#include "api/ResultClass.h"
#include "config/ZrNodeClass.h"
#include "core/DateTime.h"
#include "core/Exception.h"

FileStore *ResultClass::initialize_CSV()
{
    if (!csvBuffer) {
        csvBuffer.reset(new (std::nothrow) FileStore());
        if (!csvBuffer)
            throw EOutOfMemoryError(L"ResultClass::initialize_CSV(): csvbuffer is nullptr");
        if (messages)
            messages->writeCsv(*csvBuffer);
    }
    return csvBuffer.get();
}

LineRef ResultClass::getXmlLine(int64_t index)
{
    if (!xmlBuffer)
        initialize(initXmlBuffer | initWriteXml);
    return xmlBuffer ? xmlBuffer->getLine(index) : LineRef();
}

LineRef ResultClass::getCsvLine(int64_t index)
{
    return initialize_CSV()->getLine(index);
}

namespace {

// Stands for the messages while the frame of the report is written; no report element has
// this name.
constexpr const wchar_t *kMessagesMark = L"qm-messages-here";
// The depth of a "message" element: documentlist, document, messagelist, message.
constexpr int32_t kMessageLevel = 3;
// A streamed report goes out in pieces of at least this many lines: a piece of 4096 held about
// 6 MB of a page with a message every few bytes, whose elements have long lines.
constexpr int64_t kStreamedLines = 256;

ZrNodeClass *newDocumentElement(const JobClass *job)
{
    auto *document = new ZrNodeClass();
    document->setTagName(L"document");
    if (job != nullptr) {
        document->addAttribute(L"location", reportSafeText(job->settings.sourceFileName));
        document->addAttribute(L"lines", job->document.getLineCount());
        document->addAttribute(L"bytes", job->document.getTextLength(0));
    }
    return document;
}

// The line of the frame that holds the mark alone (as the writer puts it at the depth of a
// message), or -1.
int64_t markLine(const FileStore &frame)
{
    FileStore alone;
    alone.addLine(L"", FileStore::addLeaveOpen);
    ZrNodeClass element;
    element.setTagName(kMessagesMark);
    element.toXmlText(&alone, kMessageLevel, 0);
    const LineRef mark = alone.getLine(alone.getLineCount() - 1);
    if (alone.getLineCount() != 2 || mark == nullptr)
        return -1;
    for (int64_t i = frame.getLineCount() - 1; i > 0; --i)
        if (const LineRef line = frame.getLine(i); line != nullptr && line->equals(&*mark))
            return i;
    return -1;
}

}  // namespace

ZrNodeClass *ResultClass::writeXmlDocument(const JobClass *job, const ResultClass *result)
{
    ZrNodeClass *document = newDocumentElement(job);
    if (result != nullptr && result->messages)
        result->messages->writeXml(document);
    return document;
}

void ResultClass::writeXmlReport()
{
    if (!xmlBuffer)
        return;
    xmlBuffer->reset(0);
    const auto writeRoot = [](FileStore &out, ZrNodeClass *document) {
        out.addLine(L"<?xml version=\"1.0\"?>", FileStore::addLeaveOpen);
        ZrNodeClass root;
        root.setTagName(L"documentlist");
        root.addAttribute(L"generator", StrStore(L"Quillmark"));
        root.addAttribute(L"generatorversion", StrStore(L"2026"));
        StrStore date;
        root.addAttribute(L"generateddate", formatDate(date, L"yyyy'-'MM'-'dd"));
        StrStore time;
        root.addAttribute(L"generatedtime", formatTime(time, L"HH':'mm':'ss"));
        root.addChild(document);
        root.toXmlText(&out, 0, 0);
    };
    if (!messages || messages->count() == 0) {
        writeRoot(*xmlBuffer, writeXmlDocument(getEngineJob(), this));
        return;
    }
    // The frame is written with a mark where the messages go; each message is then written on
    // its own, so that a page with a million messages never holds a million elements at once.
    FileStore frame;
    ZrNodeClass *document = newDocumentElement(getEngineJob());
    messages->writeXmlList(document)->addChildElement(kMessagesMark, 0);
    writeRoot(frame, document);
    const int64_t mark = markLine(frame);
    if (mark < 0) {
        writeRoot(*xmlBuffer, writeXmlDocument(getEngineJob(), this));
        return;
    }
    const int64_t lines = frame.getLineCount();
    for (int64_t i = 0; i < mark; ++i)
        xmlBuffer->addLine(*frame.getLine(i), 0);
    // Each element is written after an open empty line, which its line break closes; its lines
    // are then whole, and a report the command-line program streams can go out as it is made.
    FileStore piece;
    messages->forEach([&](MessageClass *message) {
        if (message) {
            ZrNodeClass element;
            element.setTagName(L"message");
            message->writeXml(element);
            piece.reset(0);
            piece.addLine(L"", FileStore::addLeaveOpen);
            element.toXmlText(&piece, kMessageLevel, 0);
            for (int64_t i = 1; i < piece.getLineCount(); ++i)
                xmlBuffer->addLine(*piece.getLine(i), 0);
            streamReportLines(*xmlBuffer, kStreamedLines);
        }
        return true;
    });
    const bool lastOpen = frame.getCursorState().lastLineOpen;
    for (int64_t i = mark + 1; i < lines; ++i)
        xmlBuffer->addLine(*frame.getLine(i), i + 1 == lines && lastOpen ? FileStore::addLeaveOpen : 0);
}
