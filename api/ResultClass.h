#pragma once
// The result handle a run returns: the report text, the structure-tree text, the run's counters
// and the result flag word. It owns the engine of its last run with that run's message store and
// document outline, and makes the XML report and the CSV list of the messages on request.
#include <cstdint>
#include <memory>

#include "api/MsgStore.h"
#include "api/StructureStore.h"
#include "api/ValidatorBaseClass.h"
#include "core/ErrorStore.h"
#include "core/IntStore.h"
#include "core/StrStore.h"
#include "text/FileStore.h"
#include "text/UrlClass.h"

// Bits of the result flag word.
enum ResultFlagBits : int32_t {
    kResultFailed = 0x1,
    kResultOutputFileFailed = 0x4,
    kResultNoToolOutput = 0x10,       // a document tool made no output file
    kResultSourceUnreadable = 0x20,   // the named source could not be read as a document
    kResultOutOfMemory = 0x40,        // the run ran out of memory; the report says so
    kResultOptionsFileFailed = 0x80,  // the job's options file could not be read or parsed
    kResultSourceTooLarge = 0x100,    // the named source is larger than a document may be
};

class JobClass;
class ValEngine;
class VarStore;
class ZrNodeClass;

class ResultClass : public ValidatorBaseClass {
public:
    ResultClass();
    // Jobs and other results that still point at this result's engine forget it; then the
    // engine and the stores are deleted.
    ~ResultClass() override;

    // Counts of the run's messages; 0 without a message store.
    int64_t errorCount() const { return messages ? messages->counts.errors : 0; }
    int64_t warningCount() const { return messages ? messages->counts.warnings : 0; }

    // Bits of initialize.
    enum : int32_t { initRun = 0x1, initXmlBuffer = 0x2, initWriteXml = 0x4, initDeleteTempFiles = 0x8 };
    static constexpr int kCounterCount = 18;
    static constexpr int kAddToSetCounter = 8;
    static constexpr int32_t kDefaultResolveFlags = 102;

    // 0, 1 when the XML report asked for already exists, -2 a run start without an engine,
    // -3 the outline could not be reset (the reason is in error).
    int32_t initialize(int32_t flags);
    // The CSV list, written on the first call of a run.
    FileStore *initialize_CSV();
    // Line i of the XML report or the CSV list, made on first use; null past the end.
    LineRef getXmlLine(int64_t index);
    LineRef getCsvLine(int64_t index);
    void writeXmlReport();
    // A new "document" element for the job (may be null) with the result's message list.
    static ZrNodeClass *writeXmlDocument(const JobClass *job, const ResultClass *result);
    void finishRepeats();
    int64_t getContextWidth() const;
    void setContextWidth(int32_t width);
    void setBaseUrl(const wchar_t *text);
    void addToSet(const StrStoreBase &text);
    void compact();
    void deleteTempFiles();
    // The job of the engine, null without either.
    JobClass *getEngineJob() const;

    FileStore outputText;
    FileStore structureText;
    IntStore counters;
    ErrorStore error;
    std::unique_ptr<MsgStore> messages;
    int64_t startTime = 0;  // monotonic milliseconds at the start of the run
    double elapsedSeconds = 0;
    ValEngine *engine = nullptr;  // the engine of the last run; owned
    std::unique_ptr<StructureStore> structure;
    std::unique_ptr<FileStore> csvBuffer;
    std::unique_ptr<FileStore> xmlBuffer;
    // Link resolution against the base URL (result strings 9004, 42000 and 42001).
    std::unique_ptr<StrStore> baseUrlText;
    std::unique_ptr<StrStore> mappedBase;  // the mapping's target when the base was mapped
    std::unique_ptr<UrlClass> baseUrl;
    UrlClass linkUrl;
    int32_t resolveFlags = kDefaultResolveFlags;
    int32_t resolveMask = 0;
    uint8_t basePathMapped = 0;
    int32_t resolveStatus = 0;
    // Output files of external checkers; no checker runs here, so nothing names one.
    std::unique_ptr<StrStore> tempFileNames[9];
    StrStore nsgmlsTempName;
    StrStore tidyTempName;
    std::unique_ptr<VarStore> textSet;
    int32_t flags = 0;
};
