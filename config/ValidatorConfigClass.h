#pragma once
// The validator's own options: flag words, program flags, limits and the line length.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

// Bits of the output flags word ("outputflags", value identifier 1001).
enum OutputFlag : uint32_t {
    outputSourceLines = 0x1,          // the source line above each message
    outputComments = 0x2,             // comments are shown
    outputWholeSource = 0x4,
    outputWarnings = 0x8,             // warnings are shown
    outputCommentNotes = 0x10,        // notes on what comments hold
    outputTree = 0x40,                // the document outline follows the report
    outputCompactTree = 0x80,
    outputMoreInfo = 0x200,           // reference sentences and second explanations
    outputMessages = 0x400,           // plain messages are shown
    outputFeatureNotes = 0x800,
    outputSummaryCheck64 = 0x200000,  // numbered check 64 runs last in the summary
    outputMessageIdFilters = 0x400000,
    outputErrors = 0x1000000,         // errors are shown
    outputSummaryFlag10 = 0x4000000,
};

class ValidatorConfigClass {
public:
    ValidatorConfigClass();

    // Any of the flags 1, 2 and 4 restores the defaults; the two sound texts are kept.
    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);
    // Numbers 0-180 name the program flags (30 per word), 500-529 the word of the 500s, 600-779
    // the CSS and checker words; any other number answers true.
    bool isProgramFlagSet(uint32_t number) const;

    StrStore errorsOrWarningsSound;
    StrStore noErrorsOrWarningsSound;
    int32_t entityFlags;
    int32_t outputFlags;
    int32_t lineLength;
    int32_t validatorFlags;
    int32_t validatorFlags2;
    int32_t validatorFlags3;
    int32_t styleCheckerFlags;
    int32_t programFlags500;
    int32_t programFlags;
    int32_t programFlags2to6[5];
    int32_t cssCheckerFlags;
    int32_t cssCheckerFlags2;
    int32_t checkerFlags3to6[4];
    int32_t jsonCheckerFlags;
    int32_t html5Doctype;
    int32_t maximumErrors;
    int32_t maximumWarnings;
};
