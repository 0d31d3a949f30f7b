#include "api/ConfigurationOperations.h"

namespace {
ConfigurationOperationFn theHook = nullptr;
}  // namespace

int ZEQHTMLConfiguration(void *parent, int64_t handle, uint32_t flags)
{
    return theHook ? theHook(parent, handle, flags) : -1;
}

ConfigurationOperationFn setConfigurationOperationHook(ConfigurationOperationFn hook)
{
    ConfigurationOperationFn previous = theHook;
    theHook = hook;
    return previous;
}
