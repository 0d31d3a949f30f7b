#pragma once
// The state of one run of the engine's JSON checker over a document (one value, or one per
// line in the JSON Lines and NDJSON modes) or over one text. Callers set it up, run check and
// read the outcome; a quiet state adds no message and only remembers what it found.
#include <cstdint>

#include "core/StrStore.h"

class FileStore;
class ValEngine;

class JsonCheckerClass {
public:
    enum : uint32_t {
        flagError = 0x1,
        flagWarning = 0x2,
        flagNoStructuredData = 0x4,  // no structured-data checks of "@context" objects
        flagStructuredData = 0x8,    // structured data seen
        flagQuiet = 0x10,            // problems only set the error or warning bit
    };
    enum : uint32_t { modeJson = 0, modeJsonLines = 1, modeNdjson = 2 };

    JsonCheckerClass() = default;
    JsonCheckerClass(const JsonCheckerClass &) = delete;
    JsonCheckerClass &operator=(const JsonCheckerClass &) = delete;
    ~JsonCheckerClass() = default;

    void init(ValEngine *engine, uint32_t mode);
    // The text (a located string may be passed) or the document to check; each resets.
    JsonCheckerClass &setText(StrStore *text);
    void setDocument(FileStore *document);
    void reset();
    JsonCheckerClass &setStructuredDataChecks(bool on);
    JsonCheckerClass &setQuiet();
    bool isValid() const { return (flags & flagError) == 0; }
    // Runs the checker; an exception is rethrown with "2023053000: " in front.
    void check();

    ValEngine *engine = nullptr;
    FileStore *document = nullptr;
    StrStore *text = nullptr;
    uint32_t flags = 0;
    StrStore key;
    StrStore stringValue;
    uint32_t mode = modeJson;
};
