#pragma once
// Importing a validator-engine-options file into a configuration handle.
#include <cstdint>

#include "core/StrStore.h"

class ConfigClass;

// Results besides 0.
constexpr uint32_t kImportNoRootElement = 253;
constexpr uint32_t kImportUnreadable = 254;
constexpr uint32_t kImportNoConfiguration = 0xFFFFFFFF;

// Flags: 0x10 silent; 0x20 no configuration reload after a file-name change; 4 without 1 leaves
// a message-id set of the file unused. A set that is used is taken into memory and is written
// only by an explicit save; an import never writes a file.
uint32_t importValidatorEngineOptions(void *parent, const StrStore &path, ConfigClass *config, uint32_t flags);
