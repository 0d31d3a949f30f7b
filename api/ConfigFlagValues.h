#pragma once
// The flag identifiers of a configuration handle (1000-1045): bits and words of its option
// groups. Used by ZEQGetFlag and ZEQSetFlag once the handle is known to be a configuration.
#include <cstdint>

class ConfigClass;

int32_t getConfigurationFlag(const ConfigClass &config, int32_t id, uint32_t mask);
int32_t setConfigurationFlag(ConfigClass &config, int32_t id, uint32_t mask, int32_t on);
// The word whose bits answer getConfigurationFlag for this identifier and mask, to be read
// live; null for an identifier that is no plain bit word (a program flag by number, the fixed
// bits, a whole word) or that is unknown.
const uint32_t *configurationBitWord(const ConfigClass &config, int32_t id, uint32_t mask);
