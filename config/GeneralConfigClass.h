#pragma once
// File names and general flags of a configuration.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class GeneralConfigClass {
public:
    static constexpr uint32_t stateFileNameChanged = 1;

    GeneralConfigClass();

    void resetToDefault(uint32_t flags);
    // Flag 1: the configuration file name, flag 2: the message-id configuration file name.
    void setDefaultFileNames(uint32_t flags);
    // Returns whether a file name changed (then state bit 0 is set as well). The user-function
    // permission word can only lose bits here: granting file and command access is for the
    // command line, never for an options file.
    bool load(const ZrNodeClass &element, bool *changed = nullptr);

    uint32_t stateBits = 0;
    uint32_t flags;
    StrStore configurationFileName;
    StrStore outputViewer;
    StrStore outputFile;
    StrStore spareText;
    StrStore autoloadConfiguration;
    StrStore msgIdConfigurationFileName;
    StrStore spareText2;
    StrStore spareText3;
    StrStore userFunctionsFile1;
    StrStore userFunctionsFile2;
    uint32_t ufSecurityFlags;
};
