#pragma once
// The result handle a run returns: the report text, the structure-tree text, the run's counters
// and the result flag word.
#include <cstdint>
#include <memory>

#include "api/MsgStore.h"
#include "api/ValidatorBaseClass.h"
#include "core/ErrorStore.h"
#include "core/IntStore.h"
#include "text/FileStore.h"

// Bits of the result flag word.
enum ResultFlagBits : int32_t {
    kResultFailed = 0x1,
    kResultOutputFileFailed = 0x4,
    kResultNoToolOutput = 0x10,     // a document tool made no output file
};

class ValEngine;

class ResultClass : public ValidatorBaseClass {
public:
    ResultClass();
    // Jobs and other results that still point at this result's engine forget it; then the
    // engine and the stores are deleted.
    ~ResultClass() override;

    // Counts of the run's messages; 0 without a message store.
    int64_t errorCount() const { return messages ? messages->counts.errors : 0; }
    int64_t warningCount() const { return messages ? messages->counts.warnings : 0; }

    FileStore outputText;
    FileStore structureText;
    IntStore counters;
    ErrorStore error;
    std::unique_ptr<MsgStore> messages;
    int64_t startTime = 0;          // monotonic milliseconds at the start of the run
    double elapsedSeconds = 0;
    ValEngine *engine = nullptr;    // the engine of the last run; owned
    int32_t flags = 0;
};
