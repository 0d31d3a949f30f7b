#pragma once
// The flag identifiers of a configuration handle (1000-1045): bits and words of its option
// groups. Used by ZEQGetFlag and ZEQSetFlag once the handle is known to be a configuration.
#include <cstdint>

class ConfigClass;

int32_t getConfigurationFlag(const ConfigClass &config, int32_t id, uint32_t mask);
int32_t setConfigurationFlag(ConfigClass &config, int32_t id, uint32_t mask, int32_t on);
