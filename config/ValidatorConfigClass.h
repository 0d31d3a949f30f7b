#pragma once
// The validator's own options: flag words, program flags, limits and the line length.
#include <cstdint>

#include "core/OptionWords.h"
#include "core/StrStore.h"

class ZrNodeClass;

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
