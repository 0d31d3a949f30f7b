#pragma once
// Everything a host sets on a job through the value identifiers, with the defaults of a new job.
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

class SymbolValueStore;
class UrlClass;

// Bits of JobSettings::jobFlags.
enum JobFlagBits : uint32_t {
    kJobMachineOutput = 0x1,  // the report in a machine form (JSON or the list), not the text
    kJobSniffContent = 0x2,   // the document's kind from its content, not its name
    kJobWriteOutputFile = 0x8,
    kJobNormalTextOutput = 0x10,
    kJobOwnTextReportChoice = 0x200,  // take kJobTextReportAfterSource, not the configuration
    kJobTextReportAfterSource = 0x400,
    kJobUnicodeCodePage = 0x800000,
    kJobOwnXmlReportChoice = 0x1000000,  // take kJobWriteXmlReport, not the configuration
    kJobWriteXmlReport = 0x2000000,
    kJobStructureText = 0x8000,
    // Nothing reads the text report of the run (the command line writes only the XML report):
    // it is not made at the end of the run, only when asked for.
    kJobTextReportUnread = 0x80000000,
};

// Bits of JobSettings::documentFlags.
enum JobDocumentBits : uint32_t {
    kDocumentUtf8Bom = 0x1,
    kDocumentUtf16BeBom = 0x2,
    kDocumentUtf16LeBom = 0x4,
    kDocumentNoBom = 0x8,
    kDocumentBomBits = kDocumentUtf8Bom | kDocumentUtf16BeBom | kDocumentUtf16LeBom,
};

// Bits of JobSettings::formatFlags.
enum JobFormatBits : uint32_t {
    kFormatToStdout = 0x1,
    kFormatNoMessages = 0x2,
    kFormatExtended = 0x4,
    kFormatJson = 0x8,
    kFormatFlag0x40 = 0x40,
    kFormatListOnly = 0x100,  // only the message lines
    kFormatPartial = 0x200,   // a fragment, not a whole document
    kFormatFromDom = 0x400,
};

class JobSettings {
public:
    JobSettings();
    // Removes the temporary input file this job wrote.
    ~JobSettings();
    JobSettings(const JobSettings &) = delete;
    JobSettings &operator=(const JobSettings &) = delete;

    // Drops the cached extension and URL and recomputes fileKind: 10 no extension, 1 an HTML
    // extension, -1 another (folders and a trailing language suffix are looked through).
    void setSourceFileName(const wchar_t *name);
    // The extension of sourceFileName (the text after its last '.'), computed on first request.
    StrStore *getExtension();
    // sourceFileName parsed as a URL, on first request.
    UrlClass *getSourceUrl();
    // The media type without its parameters: the text is cut at its first ';'.
    void setContentType(const wchar_t *text);
    SymbolValueStore &ensureVariables();

    int32_t jobType = -1;  // -1 not set
    int32_t lineOffset = 0;
    int32_t lineEndStyle = 4;  // 2 CR, 3 LF, 5 as the source document, else CR LF
    uint32_t jobFlags = 0;
    uint32_t formatFlags = 0;
    uint32_t docTypeFlags = 1024;  // 1024: no DOCTYPE seen
    int32_t inputKind = 2;         // 1 load sourceFileName, 2 the document is already there
    StrStore outputFileName;
    StrStore documentName;
    std::unique_ptr<SymbolValueStore> variables;
    int32_t codePage = -1;  // -1 detect
    int32_t loadOptions = 0;
    uint32_t documentFlags = 0;
    int32_t tempFirstLine = -1;  // -1 the whole document
    int32_t tempLastLine = 1;
    StrStoreInline contentType;
    int32_t fileKind = 0;
    int32_t modeIndex = -1;  // -1 the default validation mode
    StrStore tempOutputName;
    StrStore tempInputName;
    StrStore optionsFileName;
    uint32_t scriptMark = 0;
    StrStore xmlReportName;
    ErrorStore error;
    std::mutex lock;  // held while a temporary input file is written
    std::unique_ptr<StrStore> extension;
    std::unique_ptr<UrlClass> sourceUrl;
    StrStore sourceFileName;
    uint32_t state = 0;  // bit 1: tempInputName is a file this job wrote
};
