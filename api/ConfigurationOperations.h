#pragma once
// Configuration operations run on a configuration handle's database, selected by flag bits
// (1 load the configuration file named by the general options, 0x400 make the handle the
// engine's working configuration first). Negative results are failures.
#include <cstdint>

using ConfigurationOperationFn = int (*)(void *parent, int64_t handle, uint32_t flags);

int ZEQHTMLConfiguration(void *parent, int64_t handle, uint32_t flags);

// Until the engine's own operations are wired in, ZEQHTMLConfiguration forwards to this hook and
// answers -1 without one. Returns the previous hook.
ConfigurationOperationFn setConfigurationOperationHook(ConfigurationOperationFn hook);
