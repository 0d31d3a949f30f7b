// The result's XML report and CSV list, each made once per run on first request.
#include <new>

#include "api/JobClass.h"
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

ZrNodeClass *ResultClass::writeXmlDocument(const JobClass *job, const ResultClass *result)
{
    auto *document = new ZrNodeClass();
    document->setTagName(L"document");
    if (job != nullptr) {
        document->addAttribute(L"location", reportSafeText(job->settings.sourceFileName));
        document->addAttribute(L"lines", job->document.getLineCount());
        document->addAttribute(L"bytes", job->document.getTextLength(0));
    }
    if (result != nullptr && result->messages)
        result->messages->writeXml(document);
    return document;
}

void ResultClass::writeXmlReport()
{
    if (!xmlBuffer)
        return;
    xmlBuffer->reset(0);
    xmlBuffer->addLine(L"<?xml version=\"1.0\"?>", FileStore::addLeaveOpen);
    ZrNodeClass root;
    root.setTagName(L"documentlist");
    root.addAttribute(L"generator", StrStore(L"Quillmark"));
    root.addAttribute(L"generatorversion", StrStore(L"2026"));
    StrStore date;
    root.addAttribute(L"generateddate", formatDate(date, L"yyyy'-'MM'-'dd"));
    StrStore time;
    root.addAttribute(L"generatedtime", formatTime(time, L"HH':'mm':'ss"));
    root.addChild(writeXmlDocument(getEngineJob(), this));
    root.toXmlText(xmlBuffer.get(), 0, 0);
}
